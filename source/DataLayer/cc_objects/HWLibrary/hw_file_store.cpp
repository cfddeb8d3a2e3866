#include "source/DataLayer/cc_objects/HWLibrary/hw_file_store.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"

namespace {

class NoHWFileStore : public IHWFileStore {
public:
    HRESULT ExtractFile(const GUID&, const CString&, const CString&) override { return E_NOTIMPL; }
    HRESULT AddFile(const GUID&, const CString&, const CString&) override { return E_NOTIMPL; }
    HRESULT RemoveFile(const GUID&, const CString&) override { return E_NOTIMPL; }
};

NoHWFileStore gNoHWFileStore;
IHWFileStore* gHWFileStore = &gNoHWFileStore;

// Read-only and hidden.
constexpr int kWritableMask = 3;

} // namespace

void SetHWFileStore(IHWFileStore* store) {
    NoteHookSlot("SetHWFileStore", store != nullptr);
    gHWFileStore = store != nullptr ? store : &gNoHWFileStore;
}

IHWFileStore& HWFileStore() {
    return *gHWFileStore;
}

HRESULT HWFileObject::ExtractFileToFolder(const CString& folder) {
    FileUtility::createDirectoryPath(folder);
    const CString name = GetFileName();
    if (FileUtility::existsIn(folder, name))
        FileUtility::setFileAttribute(folder, name, kWritableMask, false);
    const GUID owner = GetOwnerGuid();
    const HRESULT status = HWFileStore().ExtractFile(owner, name, folder);
    if (status < 0)
        mPrint(2, "Error extracting FSDFile from Vorl: %s\\%s (%s). Error code: 0x%x", folder.GetString(),
               name.GetString(), XMLUtility::GuidToUpperString(owner).GetString(),
               static_cast<unsigned>(status));
    return status;
}

HRESULT HWFileObject::UpdateLocalFile() {
    const CString folder = GetFolderPath();
    const CString name = GetFileName();
    if (FileUtility::hasFileTime(folder, name, m_TimeStamp))
        return S_OK;
    const HRESULT status = ExtractFileToFolder(folder);
    if (status < 0)
        return status;
    CString message;
    if (!FileUtility::setFileTime(folder, name, m_TimeStamp, message)) {
        mPrint(2, "Failed to set file time of file %s\\%s. Message: %s", folder.GetString(), name.GetString(),
               message.GetString());
        return E_FAIL;
    }
    return status;
}

HRESULT HWFileObject::StoreInCentralStorage() {
    const CString folder = GetFolderPath();
    const CString name = GetFileName();
    CString message;
    FileUtility::setFileTime(folder, name, m_TimeStamp, message);
    const GUID owner = GetOwnerGuid();
    const HRESULT status = HWFileStore().AddFile(owner, name, folder);
    if (status < 0)
        mPrint(2, "Error writing FSDFile to Vorl: %s (%s). Error code: 0x%x",
               GetCompleteFileName().GetString(), XMLUtility::GuidToUpperString(owner).GetString(),
               static_cast<unsigned>(status));
    return status;
}

HRESULT HWFileObject::RemoveFromCentralStorage() {
    return HWFileStore().RemoveFile(GetOwnerGuid(), GetFileName());
}

bool HWFileObject::FileExists() const {
    return FileUtility::exists(GetCompleteFileName());
}
