#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_calls.h"



#include "platform/os/hook_ledger.h"

OIStorageCalls::~OIStorageCalls() = default;

namespace {

constexpr char kNoStorageEngine[] = "No source-code storage is registered for this operation.";

class NoStorageEngine final : public OIStorageCalls {
public:
    HRESULT InsertApplication(const CString&, const GUID&, CString& error) override { return Refuse(error); }
    HRESULT InsertController(const CString&, const GUID&, CString& error) override { return Refuse(error); }
    HRESULT InsertLibrary(const CString&, const CString&, const GUID&, const CVersion&, bool,
                          CString& error) override {
        return Refuse(error);
    }
    HRESULT ReadType(ObjType*, CString& error) override { return Refuse(error); }
    HRESULT ReadHWType(HWType*, CString& error) override { return Refuse(error); }
    HRESULT ReadHWUnit(CCO_HWUnit*, CString& error) override { return Refuse(error); }
    HRESULT RefreshStoredInstances(ObjType*, CString& error) override { return Refuse(error); }
    HRESULT ListStoredLibraries(bool, std::vector<CString>& names, std::vector<CString>& guids,
                                CString& error) override {
        names.clear();
        guids.clear();
        return Refuse(error);
    }
    HRESULT DeleteHWLibrary(HWLibraryUnit*, CString& error) override { return Refuse(error); }
    HRESULT DeleteHWType(HWType*, CString& error) override { return Refuse(error); }
    HRESULT DeleteFolder(SimpleFolder*, FileOrganizationUnit*, CString& error) override {
        return Refuse(error);
    }
    HRESULT IsHWTypeUsed(const GUID&, bool& used, CString&) override {
        used = false;
        return S_OK;
    }
    HRESULT WriteController(ControlSystem*, CString& error) override { return Refuse(error); }
    HRESULT WriteHWLibrary(HWLibraryUnit*, CString& error) override { return Refuse(error); }
    HRESULT WriteHWType(HWType*, CString& error) override { return Refuse(error); }
    HRESULT WriteHWTypes(HWLibraryUnit*, CString& error) override { return Refuse(error); }
    HRESULT CopyHWLibrary(HWLibraryUnit*, const CString&, const GUID&, const CVersion&,
                          CString& error) override {
        return Refuse(error);
    }

private:
    static HRESULT Refuse(CString& error) {
        error = kNoStorageEngine;
        return E_NOTIMPL;
    }
};

NoStorageEngine gNoStorageEngine;
OIStorageCalls* gStorageCalls = &gNoStorageEngine;

} // namespace

void SetOIStorageCalls(OIStorageCalls* calls) {
    NoteHookSlot("SetOIStorageCalls", calls != nullptr);
    gStorageCalls = calls != nullptr ? calls : &gNoStorageEngine;
}

OIStorageCalls& GetOIStorageCalls() {
    return *gStorageCalls;
}
