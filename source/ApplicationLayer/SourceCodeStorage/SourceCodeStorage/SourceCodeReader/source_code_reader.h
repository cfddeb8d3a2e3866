#pragma once
// Reads one stored document of the source code into memory: the stored text from the storage, its
// check sum and code page verified, parsed into the document whose root element the content readers
// take. The kinds of document differ only in how they reach the storage and their model object,
// which the derived readers supply.

#include "runtime/base/cstring.h"
#include "runtime/system/xml/xml_utility.h"

#include <cstdint>
#include <memory>
#include <string>

class CSourceCodeParser;

namespace TavSourceCodeStorage {

// The source-code status of a stored object: its document was read or written, or it was refused.
inline constexpr int32_t kSourceCodeStatusGood = 1;
inline constexpr int32_t kSourceCodeStatusBad = 2;

class SourceCodeReader {
public:
    SourceCodeReader();
    // Releases the root element, the text and the parser.
    virtual ~SourceCodeReader();
    SourceCodeReader(const SourceCodeReader&) = delete;
    SourceCodeReader& operator=(const SourceCodeReader&) = delete;

    // Read with the object's own save date.
    virtual void ReadSourceCode() = 0;
    virtual void SetSourceCodeStatus(int32_t status) = 0;
    // The storage's read of the object's document: no text, and unchanged set, when the stored save
    // date equals the given one.
    virtual void ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) = 0;
    virtual void GetUnitIdentification(CString& name, CString& location) = 0;

    // Name, " (", location and ")": how messages name the object.
    CString GetUnitDescription();

    // Reads the stored text and verifies it. Every failure leaves the object's status bad: a document
    // the central storage holds as damaged raises ProjectCorruptedError, another storage failure a
    // SourceError with its code; a failed check raises CheckSumCodePageError when the project was
    // closed, else the check's own error.
    void Read(uint64_t saveDate);
    // Parses the text; no text leaves no document. A text the parser refuses makes the status bad
    // and raises the parser's code.
    void Parse();
    // The full read: any save date, parsed, text freed.
    void ReadAndParse();
    // The refresh: with the object's own save date, so that an unchanged document leaves no root.
    void ReadChangedAndParse();
    // The text alone, unparsed.
    void ReadText();
    // Drops the document and the parser.
    void ReleaseDocument();

    // The root element of the parsed document; null when nothing is parsed.
    XMLNode GetRootElement() const { return m_root; }
    bool HasDocument() const { return static_cast<bool>(m_root); }
    const std::u16string& GetText() const { return m_text; }
    // The last read found the stored document unchanged and returned no text.
    bool IsUnchanged() const { return m_unchanged; }

private:
    XMLNode m_root;
    std::u16string m_text;
    bool m_unchanged = false;
    std::unique_ptr<CSourceCodeParser> m_parser;
};

} // namespace TavSourceCodeStorage
