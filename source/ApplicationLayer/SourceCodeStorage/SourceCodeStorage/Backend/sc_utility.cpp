#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/clock_values.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/string_convert.h"
#include "runtime/base/time_text.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char kCompilerOutputFolder[] = "CompilerOutput";
constexpr uint32_t kIdsHardwareReference = 20221;
constexpr uint32_t kIdsAccessVariableReference = 20439;
constexpr uint32_t kFirstBufferSize = 100000;
constexpr int kQueriesPerProvider = 7;
constexpr char kEntryEnd = static_cast<char>(0xA3);
constexpr char kOwnerEnd = static_cast<char>(0xA4);

std::atomic<LocalNodeIdentifierQuery> gNodeQuery{nullptr};
std::atomic<ReferenceProvider> gHardwareProvider{nullptr};
std::atomic<ReferenceProvider> gAccessVariableProvider{nullptr};

TimeValue ToTime(uint64_t value) {
    return TimeValue{static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}

uint64_t FromTime(const TimeValue& time) {
    return static_cast<uint64_t>(time.ms) << 32 | time.day;
}

// Asks a provider with a growing buffer; the answer up to its first zero byte, or false after the
// provider failed every time.
bool Query(ReferenceProvider provider, const char* name, const char* prefix, int32_t first, int32_t second,
           std::string* answer) {
    // A provider nobody registered knows of no reference.
    if (provider == nullptr) {
        answer->clear();
        return true;
    }
    uint32_t size = kFirstBufferSize;
    for (int attempt = 0; attempt < kQueriesPerProvider; ++attempt, size *= 2) {
        std::vector<char> buffer(size, '\0');
        if (provider(name, prefix, first, second, size - 10, buffer.data())) {
            *answer = std::string(buffer.data(), strnlen(buffer.data(), size));
            return true;
        }
    }
    return false;
}

// The last dotted item removed; empty when there is no dot.
CString WithoutLastItem(const CString& path) {
    int dot = path.ReverseFind('.');
    return dot < 0 ? CString() : path.Left(dot);
}

} // namespace

// ---- Save dates ----

uint64_t CStringToDateAndTime(const CString& text, bool& ok) {
    if (text.IsEmpty()) {
        ok = true;
        return 0;
    }
    pString s = NewStringFromCString(text);
    TimeValue time;
    int32_t status = 0;
    if (DateAndTimeFormatText != nullptr)
        StringToTimeFmt(s, DateAndTimeFormatText, &time, &status);
    else
        StringToTime(s, &time, &status);
    DeleteString(&s);
    ok = status == kTimeTextDone;
    return FromTime(time);
}

CString DateAndTimeToCString(uint64_t value, bool& ok) {
    pString s = __NewString(0, 40);
    int32_t status = 0;
    TimeToString(ToTime(value), s, &status);
    CString text;
    pStringToCString(s, text);
    DeleteString(&s);
    ok = status == kTimeTextDone;
    return text;
}

// ---- Messages ----

void ReportStorageMessage(uint32_t textId, const char* detail) {
    CString text = platform::ui::LoadResourceString(textId);
    CString more = detail ? detail : "";
    if (!more.IsEmpty())
        text += ' ';
    AddStorageOutputPaneMessage(text, more);
}

void ReportStorageMessage(uint32_t textId, const CString& detail) {
    ReportStorageMessage(textId, detail.GetString());
}

// ---- Folders ----

CString GetProjectFullDirectory() {
    return FileUtility::mergePaths(FileUtility::getProjectDirectory(),
                                   FileUtility::getOpenProjectDirectory());
}

CString GetAcofFolder() {
    return FileUtility::mergePaths(GetProjectFullDirectory(), "acof");
}

CString GetUnitFolderName(const UnitFolderFacts& unit, bool useFilePath) {
    if (useFilePath)
        return FileUtility::getUnitFileName(&unit.unit, true);
    const FileUtility::UnitFacts& u = unit.unit;
    const char* prefix = u.isApplication  ? "A_"
                         : u.isController ? "C_"
                         : u.isLibrary    ? "L_"
                         : u.isHWLibrary  ? "H_"
                                          : "";
    return CString(prefix) + u.name;
}

CString GetUnitFolder(const UnitFolderFacts& unit, bool useFilePath) {
    return FileUtility::mergePaths(
        FileUtility::mergePaths(FileUtility::getProjectDirectory(), unit.directory),
        GetUnitFolderName(unit, useFilePath));
}

CString GetCompilerOutputFolder(const UnitFolderFacts& unit, bool useFilePath) {
    return FileUtility::mergePaths(GetUnitFolder(unit, useFilePath), kCompilerOutputFolder);
}

void SetLocalNodeIdentifierQuery(LocalNodeIdentifierQuery query) {
    NoteHookSlot("SetLocalNodeIdentifierQuery", query != nullptr);
    gNodeQuery = query;
}

CString GetWorkplaceFolderName() {
    LocalNodeIdentifierQuery query = gNodeQuery.load();
    CString name = CString("Tav") + (query ? query() : CString());
    name.Replace('.', '_');
    name.Replace(':', '_');
    return name;
}

CString GetWorkplaceOutputFolder(const UnitFolderFacts& unit, bool useFilePath) {
    return FileUtility::mergePaths(GetCompilerOutputFolder(unit, useFilePath), GetWorkplaceFolderName());
}

void GetWorkplaceOutputPath(const UnitFolderFacts& unit, pString& path, bool useFilePath) {
    __CStringTopString(FileUtility::mergePaths(GetWorkplaceOutputFolder(unit, useFilePath), unit.unit.name),
                       &path, 0);
}

// ---- Where a name is referenced ----

void SetReferenceProviders(ReferenceProvider hardwareConnections, ReferenceProvider accessVariables) {
    NoteHookSlot("SetReferenceProviders", hardwareConnections != nullptr && accessVariables != nullptr);
    gHardwareProvider = hardwareConnections;
    gAccessVariableProvider = accessVariables;
}

bool ResolveEncodedReferenceList(const CountedString* name, CString prefix, int32_t first, int32_t second,
                                 std::list<CString>& out, bool withOwners) {
    if (!prefix.IsEmpty() && prefix[prefix.GetLength() - 1] != '.')
        prefix += '.';
    CString nameText;
    if (name != nullptr)
        pStringToCString(name, nameText);

    std::string answer;
    if (!Query(gHardwareProvider.load(), nameText, prefix, first, second, &answer))
        return false;
    CString hardwareLabel = platform::ui::LoadResourceString(kIdsHardwareReference);
    // Text after the last entry end is no entry.
    for (size_t start = 0, end; (end = answer.find(kEntryEnd, start)) != std::string::npos; start = end + 1) {
        std::string entry = answer.substr(start, end - start);
        size_t split = entry.find(kOwnerEnd);
        CString owner = entry.substr(0, split).c_str();
        CString path = split == std::string::npos ? CString() : CString(entry.substr(split + 1).c_str());
        path = WithoutLastItem(path);
        out.push_back(owner + "." + hardwareLabel + "." + path);
        if (withOwners)
            out.push_back(owner);
    }

    if (!Query(gAccessVariableProvider.load(), nameText, prefix, first, second, &answer))
        return false;
    CString accessLabel = platform::ui::LoadResourceString(kIdsAccessVariableReference);
    for (size_t start = 0, end; (end = answer.find(kEntryEnd, start)) != std::string::npos; start = end + 1) {
        CString entry = answer.substr(start, end - start).c_str();
        out.push_back(entry + "." + accessLabel);
        if (withOwners)
            out.push_back(entry);
    }
    out.sort([](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return true;
}
