#pragma once
// Turns paths as projects and settings write them into file-system paths, and reads, writes,
// copies and deletes files and folders on them. Stateless: every folder comes from the settings
// at the moment of the call. Opens are retried (40 more times at 50 ms) to ride out files that
// another process holds for a moment.
//
// On this platform "/" is a folder separator as well as "\": a path that starts with "/" is
// absolute, like one with a drive letter, and the last separator of either kind splits a path.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

struct TimeValue;

class FileUtility {
public:
    // The facts of a project-model unit that name its files.
    struct UnitFacts {
        bool isProject = false;
        bool isApplication = false;
        bool isLibrary = false;
        bool isController = false;
        bool isHWLibrary = false;
        CString name;
        int32_t major = 1;
        int32_t minor = 0;
        int32_t build = 0;
    };

    // The open project's own directory, relative to the project folder; the project model sets it.
    using ProjectDirectoryQuery = CString (*)();
    static void SetProjectDirectoryQuery(ProjectDirectoryQuery query);
    // That directory; empty while no project model answers.
    static CString getOpenProjectDirectory();

    // ---- Path rules ----
    static void substituteLibrariesPath(CString& path);
    static void expandEnvironmentReferences(CString& path);
    static CString mergePaths(const CString& folder, const CString& name);
    static bool isRelativePath(const CString& path);
    static bool hasDriveLetter(const CString& path);
    static bool isUncPath(const CString& path);
    static CString getPathRoot(const CString& path);
    static bool isSameFolder(const CString& first, const CString& second);
    static bool isLibrariesPath(const CString& path);
    static bool isHWLibrariesPath(const CString& path);
    static void splitPath(const CString& path, CString& folder, CString& name, CString& extension);
    static CString getVersionedName(const CString& name, int32_t major, int32_t minor, int32_t build);
    static CString getUnitFileName(const UnitFacts* unit, bool withKindPrefix);
    // False (base = name, version 1.0.0) unless the name ends in three "-number" suffixes.
    static bool splitVersionSuffix(const CString& name, CString& base, int32_t& major, int32_t& minor,
                                   int32_t& build);
    static CString getNameWithoutVersion(const CString& name);

    // ---- Folders from the settings ----
    static CString getProjectDirectory();
    static CString getHWLibrariesDirectory();
    static CString getLibrariesDirectory();
    static CString getTemplatesDirectory();
    static CString getDefaultDirectory();
    static CString getCatalogDirectory();
    static CString getHWLibraryRootDirectory();
    static CString getLibraryRootDirectory();

    // ---- Files and folders ----
    static bool exists(const CString& path);
    static bool existsIn(const CString& folder, const CString& name);
    static bool matchExists(const CString& name);
    static bool isDirectoryEmpty(const CString& folder);
    static bool isDirectoryWritable(const CString& folder);
    static HRESULT createDirectory(const CString& path);
    static HRESULT createDirectoryPath(const CString& path);
    static HRESULT deleteDirectory(const CString& folder);
    static HRESULT copyDirectory(const CString& source, const CString& target, bool recurse);
    static HRESULT copyDirectory(const CString& source, const CString& target, bool recurse, CString& error);
    static HRESULT copyFile(const CString& sourceFolder, const CString& targetFolder, const CString& name);
    static HRESULT copyFile(const CString& sourceFolder, const CString& targetFolder, const CString& name,
                            CString& error);
    static HRESULT copyFileCreatingFolder(const CString& sourcePath, const CString& targetPath);
    static HRESULT deleteFile(const CString& path);
    static HRESULT deleteFileInFolder(const CString& folder, const CString& name);
    static HRESULT deleteFileInFolder(const CString& folder, const CString& name, CString& error);
    static HRESULT moveFile(const CString& source, const CString& target);
    static HRESULT moveFile(const CString& source, const CString& target, CString& error);
    static HRESULT renameFile(const CString& folder, const CString& oldName, const CString& newName);
    static HRESULT renameFile(const CString& folder, const CString& oldName, const CString& newName,
                              CString& error);
    // Codes: 0 normal, 1 archive, 2 hidden, 3 read-only.
    static bool setFileAttribute(const CString& folder, const CString& name, int code, bool set);
    static bool setFileAttribute(const CString& path, int code, bool set);
    static bool findFiles(const CString& folder, const CString& pattern, bool includeFolders,
                          bool includeFiles, std::vector<CString>& found);

    // File times: the last-write time as a clock time value, in UTC fields without a zone conversion.
    static bool getFileTime(const CString& folder, const CString& name, TimeValue& time);
    // True when the file's time agrees with time to the minute.
    static bool hasFileTime(const CString& folder, const CString& name, const TimeValue& time);
    // Sets the last-write time. The file systems here keep no settable creation time, so only the
    // last-write time moves.
    static bool setFileTime(const CString& folder, const CString& name, const TimeValue& time,
                            CString& error);

    // Reads plain and gzip-compressed files alike (decompressed); maximum 0 reads one chunk.
    static HRESULT readFile(const CString& folder, const CString& name, std::string& text, uint32_t maximum);
    static HRESULT readFile(const CString& path, std::string& text, uint32_t maximum);
    static HRESULT readTextFile(const CString& folder, const CString& name, std::string& text,
                                uint32_t maximum, bool skipByteOrderMark);
    static HRESULT readTextFile(const CString& folder, const CString& name, std::string& text,
                                uint32_t maximum, bool skipByteOrderMark, CString& error);
    static bool fileContains(const CString& folder, const CString& name, const CString& text,
                             uint32_t maximum);
    static bool fileContains(const CString& folder, const CString& name, const CString& text);

    // Writes gzip-compressed.
    static HRESULT writeFile(const CString& folder, const CString& name, std::string_view data);
    static HRESULT writeFile(const CString& path, std::string_view data);
    // Writes the bytes unchanged; lastWriteTime (may be null) receives the file time in 100 ns
    // units since 1601-01-01.
    static HRESULT writeTextFile(const CString& folder, const CString& name, std::string_view text,
                                 uint64_t* lastWriteTime);
    static HRESULT writeTextFile(const CString& folder, const CString& name, std::string_view text,
                                 uint64_t* lastWriteTime, CString& error);
};

// The HRESULT of a system error code: 0x80070000 with the low 16 bits, 0 staying 0.
HRESULT HResultFromWin32(uint32_t code);

// The part of the path after its last "\" or "/"; the whole path when it has neither.
CString GetFileNameFromPath(const CString& path);
