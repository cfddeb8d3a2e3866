// The operations of the engine whose work is not built yet: each fails with E_NOTIMPL, reported and
// shown like any storage failure, so that a caller learns that nothing was stored or read.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/source_storage_core.h"

#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

namespace TavSourceCodeStorage {

namespace {

[[noreturn]] void NotAvailable(const char* operation, int line) {
    const CString method = CString("TavSourceCodeStorage::SourceStorageCore::") + operation;
    throw SourceError(E_NOTIMPL, 0, __FILE__, method.GetString(), line, CString(),
                      CString("The storage cannot do this yet: ") + operation, true);
}

} // namespace

void SourceStorageCore::NewController(const CString&, const CString&, const GUID&, const CString&,
                                      const CString&, const CString&) {
    NotAvailable("NewController", __LINE__);
}

void SourceStorageCore::RefreshTask(Task*) {
    NotAvailable("RefreshTask", __LINE__);
}

CCO_HWUnit* SourceStorageCore::RefreshAndFindHWUnit(CCO_HWUnit*) {
    NotAvailable("RefreshAndFindHWUnit", __LINE__);
}

CMInst* SourceStorageCore::RefreshAndFindSubModule(CMInst*) {
    NotAvailable("RefreshAndFindSubModule", __LINE__);
}

void SourceStorageCore::RewriteUnit(FileOrganizationUnit*) {
    NotAvailable("RewriteUnit", __LINE__);
}

void SourceStorageCore::InsertLibrary(const CString&, const CString&, const GUID&, const CVersion&) {
    NotAvailable("InsertLibrary", __LINE__);
}

void SourceStorageCore::InsertHWLibrary(const CString&, const CString&, const GUID&, const CVersion&) {
    NotAvailable("InsertHWLibrary", __LINE__);
}

void SourceStorageCore::InsertApplication(const CString&, const CString&, const GUID&) {
    NotAvailable("InsertApplication", __LINE__);
}

void SourceStorageCore::InsertController(const CString&, const CString&, const GUID&) {
    NotAvailable("InsertController", __LINE__);
}

void SourceStorageCore::InsertDataType(const CString&, const CString&, ApplicationUnit*) {
    NotAvailable("InsertDataType", __LINE__);
}

void SourceStorageCore::InsertControlModuleType(const CString&, const CString&, ApplicationUnit*) {
    NotAvailable("InsertControlModuleType", __LINE__);
}

void SourceStorageCore::InsertFunctionBlockType(const CString&, const CString&, ApplicationUnit*) {
    NotAvailable("InsertFunctionBlockType", __LINE__);
}

void SourceStorageCore::InsertDiagramType(const CString&, const CString&, ApplicationUnit*) {
    NotAvailable("InsertDiagramType", __LINE__);
}

void SourceStorageCore::InsertDiagram(const CString&, const CString&, ApplicationUnit*) {
    NotAvailable("InsertDiagram", __LINE__);
}

void SourceStorageCore::InsertProgram(const CString&, const CString&, ApplicationUnit*) {
    NotAvailable("InsertProgram", __LINE__);
}

void SourceStorageCore::Rename(Task*, const CString&) {
    NotAvailable("Rename", __LINE__);
}

void SourceStorageCore::Rename(ObjType*, const CString&) {
    NotAvailable("Rename", __LINE__);
}

void SourceStorageCore::Rename(SimpleFolder*, FileOrganizationUnit*, int32_t) {
    NotAvailable("Rename", __LINE__);
}

void SourceStorageCore::Rename(ControlSystem*, const CString&, const CVersion&) {
    NotAvailable("Rename", __LINE__);
}

void SourceStorageCore::Rename(ApplicationUnit*, const CString&, const CVersion&) {
    NotAvailable("Rename", __LINE__);
}

void SourceStorageCore::Rename(HWLibraryUnit*, const CString&, const CVersion&) {
    NotAvailable("Rename", __LINE__);
}

void SourceStorageCore::Rename(LibraryUnit*, const CString&, const CVersion&) {
    NotAvailable("Rename", __LINE__);
}

void SourceStorageCore::Delete(Task*) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::Delete(CCO_HWUnit*) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::Delete(HWType*) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::Delete(DiagramInst*) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::Delete(ProgInst*) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::Delete(CMInst*, bool) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::Delete(FBInst*) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::Delete(ObjType*) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::Delete(SimpleFolder*, FileOrganizationUnit*) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::DeleteDocuments(ControlSystem*) {
    NotAvailable("DeleteDocuments", __LINE__);
}

void SourceStorageCore::DeleteDocuments(ApplicationUnit*) {
    NotAvailable("DeleteDocuments", __LINE__);
}

void SourceStorageCore::Delete(HWLibraryUnit*) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::Delete(LibraryUnit*) {
    NotAvailable("Delete", __LINE__);
}

void SourceStorageCore::Export(ControlSystem*, const CString&) {
    NotAvailable("Export", __LINE__);
}

void SourceStorageCore::Export(ApplicationUnit*, const CString&) {
    NotAvailable("Export", __LINE__);
}

void SourceStorageCore::Export(LibraryUnit*, const CString&) {
    NotAvailable("Export", __LINE__);
}

void SourceStorageCore::Export(Project*, const CString&) {
    NotAvailable("Export", __LINE__);
}

void SourceStorageCore::ExportLibraries(const CString&) {
    NotAvailable("ExportLibraries", __LINE__);
}

void SourceStorageCore::ExportHWLibraries(const CString&) {
    NotAvailable("ExportHWLibraries", __LINE__);
}

void SourceStorageCore::Import(Project*) {
    NotAvailable("Import", __LINE__);
}

void SourceStorageCore::MakeSpareCopy(FileOrganizationUnit*) {
    NotAvailable("MakeSpareCopy", __LINE__);
}

void SourceStorageCore::MoveFolderItem(FileOrganizationUnit*, int32_t, SimpleFolder*, SimpleFolder*,
                                       const CString&) {
    NotAvailable("MoveFolderItem", __LINE__);
}

void SourceStorageCore::MoveHWUnitToPosition(CCO_HWUnit*, CCO_HWUnit*, uint16_t, bool) {
    NotAvailable("MoveHWUnitToPosition", __LINE__);
}

void SourceStorageCore::PreMoveHardwareUnit(CCO_HWUnit*, CCO_HWUnit*) {
    NotAvailable("PreMoveHardwareUnit", __LINE__);
}

void SourceStorageCore::PostMoveHardwareUnit(CCO_HWUnit*, CCO_HWUnit*) {
    NotAvailable("PostMoveHardwareUnit", __LINE__);
}

} // namespace TavSourceCodeStorage
