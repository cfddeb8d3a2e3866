// Spare copies of a unit's stored files, kept in "SpareCopy~" beside them. Restoring replaces the
// unit's document file and its folder of unit files by those of the copy, in stages that are undone in
// reverse when one fails, and the model is refreshed from whichever files remain. Nothing is lost:
// until the restore succeeded, the former files wait under "~" names.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/make_spare_copy_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr char kRestoreMethod[] = "TavSourceCodeStorage::SourceStorageCore::RestoreSpareCopy";
constexpr uint32_t kIdsSpareRenameFailed = 23006;
constexpr uint32_t kIdsSpareCopyFailed = 23038;
constexpr uint32_t kIdsSpareRead = 23125;
constexpr char kSpareFolder[] = "SpareCopy~";

[[noreturn]] void RestoreFailed(HRESULT hr, uint32_t messageId, const CString& subject,
                                const CString& detail) {
    SourceStorageError error(FAILED(hr) ? hr : E_FAIL, messageId, __FILE__, kRestoreMethod, __LINE__, subject,
                             detail);
    error.Report();
    throw error;
}

// The files of the folder go, but the one named kept; its sub-folders stay.
HRESULT EmptyOfFiles(const CString& folder, const CString& kept, CString& error) {
    std::vector<CString> files;
    FileUtility::findFiles(folder, "*", false, true, files);
    for (const CString& name : files) {
        if (name == kept)
            continue;
        const HRESULT hr = FileUtility::deleteFileInFolder(folder, name, error);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

void SourceStorageCore::MakeSpareCopy(FileOrganizationUnit* unit) {
    if (unit == nullptr)
        return;
    MakeSpareCopyVisitor visitor;
    unit->Accept(visitor);
}

void SourceStorageCore::RestoreSpareCopy(FileOrganizationUnit* unit) {
    if (unit == nullptr || unit->IsProject() || !IsStorageOffline())
        return;
    // The document lies where the storage keeps it (in a project folder: inside the unit's folder);
    // the former one waits in the unit's directory, out of reach of the folder's copies.
    const CString directory = unit->GetDirectory();
    const CString documentFolder = DescribeContainer(unit).directory;
    const CString document = unit->GetFileNameWithExtension();
    const CString documentPath = FileUtility::mergePaths(documentFolder, document);
    const CString savedDocument = FileUtility::mergePaths(directory, "~" + document);
    const CString folder = unit->GetSourceCodePath();
    const CString savedFolder = FileUtility::mergePaths(directory, "~" + unit->GetPrefixedFileName());
    const CString spare = FileUtility::mergePaths(directory, kSpareFolder);
    const CString spareFolder = FileUtility::mergePaths(spare, unit->GetPrefixedFileName());
    const bool withSubFolders = unit->IsHWLibraryUnit();

    CString error;
    HRESULT hr = FileUtility::moveFile(documentPath, savedDocument, error);
    if (FAILED(hr))
        RestoreFailed(hr, kIdsSpareRenameFailed, document, error);

    RefreshSourceCodeVisitor refresh;
    refresh.m_pProject = CurrentProject;

    // The stage that failed; the steps done before it are undone in reverse.
    auto undo = [&](int stage) {
        CString ignored;
        if (stage <= 1) {
            EmptyOfFiles(folder, CString(), ignored);
            FileUtility::copyDirectory(savedFolder, folder, withSubFolders, ignored);
        }
        // A copy that failed half way leaves nothing behind either.
        if (stage <= 2)
            FileUtility::deleteFile(documentPath);
        if (FileUtility::exists(savedFolder))
            FileUtility::deleteDirectory(savedFolder);
        FileUtility::moveFile(savedDocument, documentPath, ignored);
    };

    CString subject = folder;
    int stage = 3;
    if (FileUtility::exists(folder))
        hr = FileUtility::copyDirectory(folder, savedFolder, withSubFolders, error);
    else
        hr = FileUtility::createDirectory(savedFolder);
    if (SUCCEEDED(hr)) {
        stage = 2;
        subject = FileUtility::mergePaths(spare, document);
        hr = FileUtility::exists(subject) ? FileUtility::copyFile(spare, documentFolder, document, error)
                                          : HResultFromWin32(2);
        if (FAILED(hr) && error.IsEmpty())
            error = "The spare copy holds no document " + document;
    }
    if (SUCCEEDED(hr)) {
        stage = 1;
        subject = spareFolder;
        if (!FileUtility::exists(folder))
            hr = FileUtility::createDirectory(folder);
        if (SUCCEEDED(hr))
            hr = EmptyOfFiles(folder, documentFolder == folder ? document : CString(), error);
        if (SUCCEEDED(hr) && FileUtility::exists(spareFolder))
            hr = FileUtility::copyDirectory(spareFolder, folder, withSubFolders, error);
    }
    if (FAILED(hr)) {
        undo(stage);
        RestoreFailed(hr, kIdsSpareCopyFailed, subject, error);
    }

    // Stage 0: the model follows the restored files; when it cannot, the former files come back and
    // the model follows them.
    try {
        unit->Accept(refresh);
    } catch (const SourceError&) {
        undo(0);
        RefreshSourceCodeVisitor again;
        again.m_pProject = CurrentProject;
        try {
            unit->Accept(again);
        } catch (const SourceError&) {
        }
        ProjectViewServices().ReportChange(unit);
        return;
    }
    FileUtility::deleteDirectory(savedFolder);
    FileUtility::deleteFile(savedDocument);
    if (unit->IsSourceCodeUnit()) {
        ReportStorageMessage(kIdsSpareRead, unit->GetName());
        ProjectDocumentServices().AfterUnitLoad(static_cast<SourceCodeUnit&>(*unit), true, true);
    }
    ProjectViewServices().ReportChange(unit);
}

} // namespace TavSourceCodeStorage
