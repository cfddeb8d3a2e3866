#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/latest_markers.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"

#include <atomic>
#include <string>

namespace {

constexpr char kLatestBUM[] = "LatestBUM.ip";
constexpr char kLatestColdRetain[] = "LatestColdRetain.ip";
constexpr char kLatestCompiler[] = "LatestCompiler.ip";
constexpr uint32_t kWholeFile = 0x7FFFFFFF;

std::atomic<DomainFileNamer> gNamer{nullptr};

bool ReadMarker(const CString& folder, const char* marker, CString& workplace) {
    std::string text;
    if (FAILED(FileUtility::readTextFile(folder, marker, text, kWholeFile, false)))
        return false;
    workplace = CString(std::move(text));
    return true;
}

bool WriteMarker(const CString& folder, const char* marker) {
    FileUtility::createDirectoryPath(folder);
    return SUCCEEDED(FileUtility::writeTextFile(folder, marker, GetWorkplaceFolderName().str(), nullptr));
}

// Which marker tells the workplace of a kind's latest file.
const char* MarkerOf(int32_t kind) {
    if (kind == 4 || kind == 5)
        return kLatestColdRetain;
    if (kind == 10 || kind == 11 || kind == 12)
        return kLatestBUM;
    return kLatestCompiler;
}

} // namespace

bool ReadLatestBUM(const CString& folder, CString& workplace) {
    return ReadMarker(folder, kLatestBUM, workplace);
}
bool ReadLatestColdRetain(const CString& folder, CString& workplace) {
    return ReadMarker(folder, kLatestColdRetain, workplace);
}
bool ReadLatestCompiler(const CString& folder, CString& workplace) {
    return ReadMarker(folder, kLatestCompiler, workplace);
}

bool WriteLatestBUM(const UnitFolderFacts& unit, bool useFilePath) {
    return WriteMarker(GetCompilerOutputFolder(unit, useFilePath), kLatestBUM);
}
bool WriteLatestColdRetain(const UnitFolderFacts& unit, bool useFilePath) {
    return WriteMarker(GetCompilerOutputFolder(unit, useFilePath), kLatestColdRetain);
}
bool WriteLatestCompiler(const UnitFolderFacts& unit, bool useFilePath) {
    return WriteMarker(GetCompilerOutputFolder(unit, useFilePath), kLatestCompiler);
}
bool WriteLatestColdRetain(const CString& relativeFolder) {
    return WriteMarker(FileUtility::mergePaths(FileUtility::getProjectDirectory(), relativeFolder),
                       kLatestColdRetain);
}
bool WriteLatestCompiler(const CString& relativeFolder) {
    return WriteMarker(FileUtility::mergePaths(FileUtility::getProjectDirectory(), relativeFolder),
                       kLatestCompiler);
}

void SetDomainFileNamer(DomainFileNamer namer) {
    NoteHookSlot("SetDomainFileNamer", namer != nullptr);
    gNamer = namer;
}

bool CopyLatestDomainFile(const CString& source, const CString& sourceFolder, const CString& targetFolder,
                          const CString& ownWorkplace, int32_t kind) {
    if (kind == 8 || kind == 9) {
        mPrint(2, "Def file no longer exist\n");
        return false;
    }
    if (kind < 0 || kind > 12) {
        mPrint(2, "There is no domain file of kind %d.", kind);
        return false;
    }
    DomainFileNamer namer = gNamer.load();
    CString file = namer ? namer(source, kind, false) : CString();
    CString workplace;
    if (file.IsEmpty() || !ReadMarker(sourceFolder, MarkerOf(kind), workplace))
        return false;
    workplace.Trim();
    if (workplace.IsEmpty() || workplace.Compare(ownWorkplace) == 0)
        return false;
    // A marker names a workplace folder beside the others, nothing elsewhere.
    if (workplace.FindOneOf("/\\") >= 0 || workplace.Compare("..") == 0 || workplace.Compare(".") == 0) {
        mPrint(1, "The marker in %s names no workplace folder: %s", sourceFolder.GetString(),
               workplace.GetString());
        return false;
    }
    CString from = FileUtility::mergePaths(sourceFolder, workplace);
    bool copied = SUCCEEDED(FileUtility::copyFile(from, targetFolder, file));
    if (copied && kind <= 2) {
        CString companion = namer(source, kind, true);
        if (!companion.IsEmpty())
            FileUtility::copyFile(from, targetFolder, companion);
    }
    return copied;
}

bool CopyLatestDomainFile(const CString& path, int32_t kind) {
    CString folder, name, extension;
    FileUtility::splitPath(path, folder, name, extension);
    if (!extension.IsEmpty())
        name += "." + extension;
    return CopyLatestDomainFile(name, folder, folder, GetWorkplaceFolderName(), kind);
}

bool CopyLatestDomainFile(const UnitFolderFacts& unit, int32_t kind, bool useFilePath) {
    return CopyLatestDomainFile(unit.unit.name, GetCompilerOutputFolder(unit, useFilePath),
                                GetWorkplaceOutputFolder(unit, useFilePath), GetWorkplaceFolderName(), kind);
}
