#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"

#include "runtime/base/heap_types.h"
#include "platform/os/hook_ledger.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/Base/hw_model_objects.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/ControllerConfig/hw_controller_services.h"
#include "source/DataLayer/cc_objects/HWLibrary/copy_routine_functions.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/Safety/safety_object_operations.h"

#include <atomic>

namespace {

std::atomic<StorageTransferQuery> gTransferQuery{nullptr};

bool StorageTransferRunning() {
    const StorageTransferQuery query = gTransferQuery.load();
    return query != nullptr && query();
}

TimeValue UtcNow() {
    TimeValue now;
    UTChandl::Instance()->GetUTCNow(now);
    return now;
}

// The generic delete operation of the object operations.
constexpr int32_t kDeleteOperation = 21;

void HWObjectOperation(void** ref, int32_t operation, uint32_t*, void*) {
    if (operation != kDeleteOperation)
        return;
    delete static_cast<HWObject*>(*ref);
    *ref = nullptr;
}

} // namespace

void InitHWObjects() {
    InitHWModelObjects();
    InitHWLibraryContents();
    InitCopyRoutineFunctions();
    InitSafetyObjectOperations();
    CC_Objects::InitVarConApplicationStamps();
    RegisterControllerConfigServices();
    RegisterHWControllerServices();
    SetObjectOperationHandlers(vHWObject, vHWDFile, HWObjectOperation);
}

void SetStorageTransferQuery(StorageTransferQuery query) {
    NoteHookSlot("SetStorageTransferQuery", query != nullptr);
    gTransferQuery.store(query);
}

// ---- HWFileObject ----

HWFileObject::HWFileObject(const CString& name) : HWObject(name), m_TimeStamp(UtcNow()) {}

void HWFileObject::CopyFrom(const HWFileObject& other) {
    m_TimeStamp = other.m_TimeStamp;
    m_Version = other.m_Version;
    m_Extension = other.m_Extension;
}

CString HWFileObject::GetFileName() const {
    return m_Name + "." + m_Extension;
}

HWLibraryUnit* HWFileObject::GetHWLibrary() const {
    return m_pOwner != nullptr ? m_pOwner->GetHWLibrary() : nullptr;
}

CString HWFileObject::GetFolder() const {
    return m_pOwner != nullptr ? m_pOwner->GetFolder() : CString();
}

CString HWFileObject::GetFolderPath() const {
    return m_pOwner != nullptr ? m_pOwner->GetFolderPath() : CString();
}

GUID HWFileObject::GetOwnerGuid() const {
    return m_pOwner != nullptr ? m_pOwner->GetObjectGuid() : GUID_NULL;
}

CString HWFileObject::GetCompleteFileName() const {
    return FileUtility::mergePaths(GetFolderPath(), GetFileName());
}

void HWFileObject::WriteXML(XMLTextWriter& writer) const {
    writer.StartElement(GetElementName().GetString());
    writer.AddAttribute("Name", m_Name.GetString());
    writer.AddAttribute("Version", m_Version.GetString());
    writer.AddAttributeTime("TimeStamp", m_TimeStamp);
    writer.AddAttribute("Extension", m_Extension.GetString());
    WriteKindXML(writer);
    writer.EndElement();
}

void HWFileObject::DetachFromOwner() {
    if (m_pOwner != nullptr)
        m_pOwner->ForgetFile(this);
    m_pOwner = nullptr;
}

// ---- HWLibraryFile ----

HWLibraryUnit* HWLibraryFile::GetHWLibrary() const {
    return m_pOwner != nullptr ? m_pOwner->GetHWLibrary() : m_pHWLibrary;
}

CString HWLibraryFile::GetFolder() const {
    if (m_pOwner != nullptr)
        return m_pOwner->GetFolder();
    return HWLibraryFolder(m_pHWLibrary);
}

CString HWLibraryFile::GetFolderPath() const {
    if (m_pOwner != nullptr)
        return m_pOwner->GetFolderPath();
    return AbsoluteHWFolder(GetFolder());
}

CString HWLibraryFolder(const HWLibraryUnit* library) {
    if (library == nullptr)
        return CString();
    // While the storage exports or imports, the library's files lie in its own directory.
    const CString root = StorageTransferRunning() ? library->GetDirectory() : CString("HWLibraries:");
    return FileUtility::mergePaths(root, library->GetPrefixedFileName());
}

CString AbsoluteHWFolder(CString folder) {
    FileUtility::substituteLibrariesPath(folder);
    if (FileUtility::isRelativePath(folder))
        folder = FileUtility::mergePaths(FileUtility::getProjectDirectory(), folder);
    return folder;
}

GUID HWLibraryFile::GetOwnerGuid() const {
    if (m_pOwner != nullptr)
        return m_pOwner->GetObjectGuid();
    return m_pHWLibrary != nullptr ? m_pHWLibrary->GetIdentityGUID() : GUID_NULL;
}
