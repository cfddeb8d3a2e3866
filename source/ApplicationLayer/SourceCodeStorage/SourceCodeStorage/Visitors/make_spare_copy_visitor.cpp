#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/make_spare_copy_visitor.h"

#include "platform/os/file_system.h"
#include "runtime/base/hresult.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kSpareCopyMethod[] = "TavSourceCodeStorage::MakeSpareCopyVisitor::VisitEnter";
constexpr uint32_t kIdsSpareCopyNotMade = 23038;
constexpr char kSpareCopyFolder[] = "SpareCopy~";

// The subject is a path, and the detail names paths: both are written as this system writes paths.
[[noreturn]] void SpareCopyFailed(HRESULT hr, const CString& subject, const CString& detail) {
    SourceStorageError error(FAILED(hr) ? hr : E_FAIL, kIdsSpareCopyNotMade, __FILE__, kSpareCopyMethod,
                             __LINE__, CString(platform::os::NativePath(subject.str())),
                             CString(platform::os::NativePath(detail.str())));
    error.Report();
    throw error;
}

// A file or folder gone, whichever it is; true when nothing is left at the path.
bool Clear(const CString& path) {
    if (!FileUtility::exists(path))
        return true;
    FileUtility::deleteDirectory(path);
    FileUtility::deleteFile(path);
    return !FileUtility::exists(path);
}

} // namespace

void MakeSpareCopyVisitor::VisitLibrary(LibraryUnit* library) {
    CopyUnit(library);
}

void MakeSpareCopyVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    CopyUnit(library);
}

void MakeSpareCopyVisitor::VisitApplication(ApplicationUnit* application) {
    CopyUnit(application);
}

void MakeSpareCopyVisitor::VisitControlSystem(ControlSystem* controller) {
    CopyUnit(controller);
}

void MakeSpareCopyVisitor::CopyUnit(FileOrganizationUnit* unit) {
    if (unit == nullptr)
        return;
    const CString document = unit->GetFileNameWithExtension();
    const CString documentFolder = DescribeContainer(unit).directory;
    const CString folder = unit->GetSourceCodePath();
    const CString spare = FileUtility::mergePaths(unit->GetDirectory(), kSpareCopyFolder);
    const CString spareDocument = FileUtility::mergePaths(spare, document);
    const CString spareFolder = FileUtility::mergePaths(spare, unit->GetPrefixedFileName());
    // The new copy is made under "~" names first, so the former one stays until this one is whole.
    const CString stagedDocument = FileUtility::mergePaths(spare, "~" + document);
    const CString stagedFolder = FileUtility::mergePaths(spare, "~" + unit->GetPrefixedFileName());

    CString error;
    if (!FileUtility::existsIn(documentFolder, document))
        SpareCopyFailed(HResultFromWin32(2), document,
                        "The unit's document is not on file: " + documentFolder);
    if (!Clear(stagedDocument) || !Clear(stagedFolder))
        SpareCopyFailed(E_FAIL, stagedFolder, "A spare copy left over could not be removed");
    HRESULT hr = FileUtility::createDirectoryPath(stagedFolder);
    CString subject = stagedFolder;
    if (SUCCEEDED(hr)) {
        subject = FileUtility::mergePaths(documentFolder, document);
        hr = FileUtility::copyFileCreatingFolder(subject, stagedDocument);
        if (FAILED(hr))
            error = "The document could not be copied to " + stagedDocument;
    }
    if (SUCCEEDED(hr) && FileUtility::exists(folder)) {
        subject = folder;
        hr = FileUtility::copyDirectory(folder, stagedFolder, unit->IsHWLibraryUnit(), error);
    }
    if (SUCCEEDED(hr)) {
        subject = spareFolder;
        if (!Clear(spareDocument) || !Clear(spareFolder)) {
            hr = E_FAIL;
            error = "The former spare copy could not be removed";
        }
    }
    if (SUCCEEDED(hr))
        hr = FileUtility::moveFile(stagedFolder, spareFolder, error);
    if (SUCCEEDED(hr))
        hr = FileUtility::moveFile(stagedDocument, spareDocument, error);
    if (FAILED(hr)) {
        Clear(stagedDocument);
        Clear(stagedFolder);
        SpareCopyFailed(hr, subject, error);
    }
}

} // namespace TavSourceCodeStorage
