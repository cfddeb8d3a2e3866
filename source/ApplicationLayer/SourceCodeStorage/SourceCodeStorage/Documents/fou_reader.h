#pragma once
// The base of every container reader (project, application, controller, library, hardware library).
// A visitor builds one on the unit, opens the document, lets the reader walk it into the model unless
// the stored document is unchanged, and closes it. The container supplies its root element's name,
// its XML data provider and the walk of its data director.

#include "runtime/base/cstring.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/fou_source_code_reader.h"

#include <cstdint>

class FileOrganizationUnit;

namespace TavSourceCodeStorage {

class FOUReader {
public:
    explicit FOUReader(FileOrganizationUnit* unit);
    virtual ~FOUReader();
    FOUReader(const FOUReader&) = delete;
    FOUReader& operator=(const FOUReader&) = delete;

    // The full read: the document opened when it is not yet, the container's data provider made on its
    // root, the walk run, the unit's status good.
    virtual void ReadContent();
    // Reads and parses the stored text in full; a refresher reads only what changed.
    virtual void ReadDocument();
    // Deletes the data provider ReadContent made.
    virtual void ReleaseDataProvider() = 0;
    virtual const char* GetRootNodeName() = 0;
    // The unit's name, for messages.
    virtual CString GetUnitName() = 0;
    virtual uint32_t GetCurrentSyntaxVersion() const;

    // ReadDocument, the root element's name checked, and the build version unless that check is off.
    void OpenDocument();
    // A parsed root of another name leaves the status bad and raises SourceError.
    void VerifyRootNodeName();
    bool IsSyntaxVersionCurrent() const { return m_syntaxVersion <= GetCurrentSyntaxVersion(); }
    // An upgrade reader's unknown syntax version becomes that of the document's build version.
    void DeriveSyntaxVersion();
    void CloseDocument();
    // An upgrade reads documents of older builds with the plain readers too.
    void SetCheckBuildVersion(bool check) { m_checkBuildVersion = check; }

    FOUSourceCodeReader& GetSourceCodeReader() { return m_reader; }
    bool HasDocument() const { return m_reader.HasDocument(); }
    bool IsUnchanged() const { return m_reader.IsUnchanged(); }
    bool IsRewriteNeeded() const { return m_rewriteNeeded; }
    uint32_t GetSyntaxVersion() const { return m_syntaxVersion; }

protected:
    // The container's part of ReadContent: its XML data provider on the root, and its director's walk.
    virtual void CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) = 0;
    virtual void Direct() = 0;

    FOUSourceCodeReader m_reader;
    uint8_t m_checkBuildVersion = true;
    uint8_t m_rewriteNeeded = false;
    uint32_t m_syntaxVersion = 0;
};

} // namespace TavSourceCodeStorage
