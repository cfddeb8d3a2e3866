#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/workspace_file.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/base/time_text.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/files/file_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"
#include "source/DataLayer/AppObjects/POU/Base/model_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/common_file.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <string>

namespace {

IWorkspaceLayoutServices gNoWorkspaceLayout;
IWorkspaceLayoutServices* gWorkspaceLayout = &gNoWorkspaceLayout;

// A workspace file is small; anything larger is not one.
constexpr uint32_t kWorkspaceFileMaximum = 16 * 1024 * 1024;

CString NowText() {
    TimeValue now{};
    UTChandl::Instance()->GetUTCNow(now);
    pString s = __NewString(0, 40);
    int32_t status = 0;
    TimeToString(now, s, &status);
    CString text(StringTextPtr(s), StringLength(s));
    DeleteString(&s);
    return text;
}

void PutItem(IModelTextWriter& writer, const char* keyword, const CString& text) {
    writer.PutSeparator();
    writer.PutText(keyword);
    writer.PutBlank();
    writer.PutStringLiteral(text);
}

bool SameWord(const std::string& token, const char* word) {
    return CString(token.c_str()).CompareNoCase(word) == 0;
}

} // namespace

void IWorkspaceLayoutServices::RestoreScreen(ModelScan& scan) {
    scan.SkipItem();
}

void IWorkspaceLayoutServices::RestoreWindows(ModelScan& scan) {
    scan.SkipItem();
}

void IWorkspaceLayoutServices::RestorePOUEditorsOnline(ModelScan& scan) {
    scan.SkipItem();
}

void SetWorkspaceLayoutServices(IWorkspaceLayoutServices* services) {
    NoteHookSlot("SetWorkspaceLayoutServices", services != nullptr);
    gWorkspaceLayout = services != nullptr ? services : &gNoWorkspaceLayout;
}

void WriteWorkspaceUnitList(IModelTextWriter& writer, const char* kind, const void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        PutItem(writer, kind, static_cast<FileOrganizationUnit*>(static_cast<HeapObj*>(e))->GetName());
}

void WriteWorkspaceDescription(IModelTextWriter& writer) {
    const CString name = CurrentProject != nullptr ? CurrentProject->GetName() : CString();
    // Without a name the key would be a lone backslash, which could reach other projects' sections.
    if (!name.IsEmpty())
        gWorkspaceLayout->DeleteLayoutSections(name + "\\");

    const ProjectVersionPair version = GetProjectVersionPair();
    writer.PutText("Header");
    writer.PutBlockBegin();
    PutItem(writer, "SyntaxVersion",
            CString((std::to_string(version.major) + "." + std::to_string(version.minor)).c_str()));
    PutItem(writer, "SavedDate", NowText());
    PutItem(writer, "FileName", name);
    writer.PutBlockEnd();
    writer.PutSeparator();

    writer.PutText("FileUnits");
    writer.PutBlockBegin();
    if (CurrentProject != nullptr) {
        WriteWorkspaceUnitList(writer, "Application", CurrentProject->GetApplicationList());
        WriteWorkspaceUnitList(writer, "Library", CurrentProject->GetLibraryList());
        WriteWorkspaceUnitList(writer, "ControlSystem", CurrentProject->GetControlSystemList());
    }
    writer.PutBlockEnd();
    writer.PutSeparator();

    gWorkspaceLayout->WriteScreen(writer);
    writer.PutSeparator();
    if (gWorkspaceLayout->WriteWindows(writer))
        writer.PutSeparator();
    gWorkspaceLayout->WritePOUEditorsOnline(writer);
}

bool IsNewerThanCurrentVersion(int32_t major, int32_t minor) {
    const ProjectVersionPair current = GetProjectVersionPair();
    major = major == -1 ? 3 : major;
    minor = minor == -1 ? 3 : minor;
    return major > current.major || (major == current.major && minor > current.minor);
}

CString GetWorkspaceFilePath() {
    CommonFile* unit = GetCommonFile();
    if (unit == nullptr || unit->GetName().IsEmpty())
        return CString();
    return FileUtility::mergePaths(unit->GetDirectory(), unit->GetName()) + "." + unit->GetFileExtension();
}

bool WriteWorkspaceFile() {
    IModelTextWriter* writer = GetModelTextWriter();
    const CString path = GetWorkspaceFilePath();
    if (writer == nullptr || path.IsEmpty() || !writer->OpenFile(path))
        return false;
    WriteWorkspaceDescription(*writer);
    writer->CloseFile();
    return true;
}

void RestoreWorkspaceText(const std::string& text) {
    ModelScan scan(ModelScannerKind::kMain, text);
    while (!scan.AtEnd() && scan.Symbol() != model_symbol::kBlockClose) {
        if (scan.Symbol() != model_symbol::kIdentifier) {
            scan.SkipItem();
            continue;
        }
        const std::string word = scan.TokenText();
        scan.Next();
        if (SameWord(word, "Screen"))
            gWorkspaceLayout->RestoreScreen(scan);
        else if (SameWord(word, "Windows"))
            gWorkspaceLayout->RestoreWindows(scan);
        else if (SameWord(word, "POUEditorsOnline"))
            gWorkspaceLayout->RestorePOUEditorsOnline(scan);
        else if (!scan.AtEnd() && scan.Symbol() != model_symbol::kBlockClose)
            scan.SkipItem();
    }
}

void ReadWorkspaceFile() {
    CommonFile* unit = GetCommonFile();
    if (unit == nullptr || CurrentProject == nullptr)
        return;
    const CString name = CurrentProject->GetName();
    const CString folder = FileUtility::mergePaths(
        FileUtility::mergePaths(FileUtility::getDefaultDirectory(), "Projects"), name);
    if (!FileUtility::exists(folder))
        FileUtility::createDirectory(folder);
    const std::string path = FileUtility::mergePaths(folder, name).str();
    const size_t separator = path.find_last_of("\\/");
    unit->SetDirectory(CString(separator == std::string::npos ? std::string() : path.substr(0, separator)));
    unit->SetName(CString(separator == std::string::npos ? path : path.substr(separator + 1)));

    std::string text;
    if (FAILED(FileUtility::readFile(GetWorkspaceFilePath(), text, kWorkspaceFileMaximum)))
        return;
    RestoreWorkspaceText(text);
}

void ProjectOpened(bool noLayout) {
    gWorkspaceLayout->RefreshExplorer();
    if (!noLayout && !gWorkspaceLayout->IsUpgradingProject())
        ReadWorkspaceFile();
    gWorkspaceLayout->RefreshWindows();
    gWorkspaceLayout->UpdateMainWindowTitle();
}

void Project::CloseProject() {
    gWorkspaceLayout->EndObjectEditing();
    Clear();
    if (CommonFile* unit = GetCommonFile()) {
        if (unit->GetName().IsEmpty()) {
            unit->SetName(GetName());
            unit->SetDirectory(GetDirectory());
        }
        if (!unit->GetName().IsEmpty() && !WriteWorkspaceFile())
            mPrint(2, "The workspace file %s could not be written", GetWorkspaceFilePath().GetString());
        unit->SetName(CString());
        unit->SetDirectory(CString());
    }
    gWorkspaceLayout->ResetBuildEntries();
    gWorkspaceLayout->RefreshExplorer();
    gWorkspaceLayout->UpdateMainWindowTitle();
}
