#pragma once
// Stores one document of the source code: the text that a content writer produced in the text
// writer, handed to the storage with the save date the object had when it was read. The kinds of
// document differ only in how they reach the storage and their model object, which the derived
// writers supply.

#include "runtime/base/cstring.h"
#include "runtime/system/xml/xml_text_writer.h"

#include <cstdint>

namespace TavSourceCodeStorage {

class SourceCodeWriter {
public:
    // With its own text writer, in check-sum mode and laid out line by line.
    SourceCodeWriter();
    // Writing into a text writer of the caller's (an enclosing document).
    explicit SourceCodeWriter(XMLTextWriter& outside);
    virtual ~SourceCodeWriter();
    SourceCodeWriter(const SourceCodeWriter&) = delete;
    SourceCodeWriter& operator=(const SourceCodeWriter&) = delete;

    // The storage's write of the object's document; the storage refuses it when the stored one was
    // saved after expectedSaveDate.
    virtual void WriteToStorage(CString& text, uint64_t expectedSaveDate) = 0;
    virtual void GetUnitIdentification(CString& name, CString& location) = 0;
    virtual int32_t GetSourceCodeStatus() = 0;
    virtual void SetSourceCodeStatus(int32_t status) = 0;

    // Name, " (", location and ")".
    CString GetUnitDescription();

    // Stores the text: an object whose stored text was refused is skipped (logged) unless the writer
    // is forced, so that a bad document is not overwritten; an empty text and a refused write raise
    // SourceError. A stored document makes the status good.
    void Write(uint64_t expectedSaveDate);
    // Empties the text writer in use for the next document.
    void Reset();

    XMLTextWriter& GetTextWriter() { return *m_writer; }
    void SetForce(bool force) { m_force = force; }
    bool IsForced() const { return m_force; }

private:
    XMLTextWriter m_ownWriter;
    XMLTextWriter* m_writer;
    bool m_force = false;
};

} // namespace TavSourceCodeStorage
