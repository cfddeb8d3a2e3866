#pragma once
// The list of the files on disk that make up a project kept in a local folder, for the project backup:
// the project document is followed to every unit document, whose files are collected without building
// the project model. The list is written as a text file, one entry per line, CR LF ended, closed by an
// empty line. Entries are relative to the project's folder unless a unit's FilePath is absolute;
// "<F1.F2>" before an application document names its project-explorer folder, "HWS:" marks a hardware
// library's source files and "HAF:" a file kept in a hardware unit's folder.

#include "platform/xml/xml.h"
#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <map>
#include <set>
#include <vector>

class CSourceCodeParser;
class CVersion;

class CSourceCodeFileCollector {
public:
    static CSourceCodeFileCollector& Instance();

    // Walks the project of the ".prj" file and writes its file list; true only when the whole walk
    // succeeded and the list was written. Every failure is reported in the session log.
    bool CollectProjectFiles(const CString& projectFile, const CString& listFile);

    // Reads, checks and parses one unit document; root receives its root element, null on failure.
    bool LoadDocument(const CString& folder, const CString& name, CSourceCodeParser& parser,
                      platform::xml::Node& root, GUID unitGuid);

    // One error block in the session log: the message, "Error code: %X" and the description.
    static void ReportError(HRESULT code, const CString& message, const CString& description);

    // The entries of the last walk that failed (a successful walk empties them after writing).
    const std::vector<CString>& GetFiles() const { return m_files; }

private:
    CSourceCodeFileCollector() = default;

    bool CollectProjectDocument(const platform::xml::Node& root);

    // Applications and libraries, and the walks they share.
    bool CollectApplicationFiles(const CString& filePath, const CString& name, const CVersion& version,
                                 const CString& folder);
    bool CollectLibraryFiles(const CString& filePath, const CString& name, const CVersion& version);
    bool CollectSourceBlockFiles(const platform::xml::Node& blocks, const CString& unitFolder,
                                 const GUID& unitGuid);
    bool CollectControlModuleFiles(const platform::xml::Node& node, const CString& unitFolder,
                                   const GUID& unitGuid);
    bool CollectControlModuleTypeFiles(const CString& unitFolder, const CString& fileName,
                                       const GUID& unitGuid);
    bool AddCompilerOutputListFile(const CString& fileName, const CString& unitFolder);

    // A library's or hardware library's document, loaded from its folder with the library root
    // substituted. False when it failed (reported); root stays null for an internal library, which
    // lists nothing.
    bool LoadExternalLibrary(const CString& filePath, const CString& documentName, const char* adminNode,
                             CSourceCodeParser& parser, platform::xml::Node& root);

    // Controllers and hardware libraries.
    bool CollectControllerFiles(const CString& filePath, const CString& name, const CVersion& version);
    bool CollectControllerSourceBlockFiles(const platform::xml::Node& blocks, const CString& unitFolder);
    bool CollectHWUnitFiles(const platform::xml::Node& units, const CString& unitFolder,
                            const CString& parentPath);
    bool CollectHWLibraryFiles(const CString& filePath, const CString& name, const CVersion& version);
    void CollectHWLibrarySourceBlockFiles(const platform::xml::Node& blocks, const CString& libraryFolder);
    void CollectHWTypeFiles(const platform::xml::Node& typeRoot, const CString& typeFolder);

    void Add(const CString& entry) { m_files.push_back(entry); }

    CString m_projectFolder;
    std::vector<CString> m_files;
    std::map<CString, CString> m_folderPaths;
    // The control module type documents open on the current branch of the walk: a type whose single
    // control modules lead back to itself would otherwise never end.
    std::set<CString> m_openTypeFiles;
};

// "CompilerOutput": the folder of a unit's compiler outputs.
CString GetCompilerOutputFolderName();

namespace SCUtility {
// The path of a file a hardware library document names: folder, then Name "." Extension.
void GetHWFilePath(const platform::xml::Node& fileElement, const CString& folder, CString& path);
} // namespace SCUtility
