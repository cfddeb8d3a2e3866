#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

namespace {

constexpr char kNoUnitStorage[] = "No source-code storage is registered for writing units.";

class NoUnitStorage final : public OIUnitStorage {
public:
    HRESULT LibraryNameExists(const CString&, bool& exists, CString&) override {
        exists = false;
        return S_OK;
    }
    HRESULT LibraryNameAndVersionExists(const CString&, const CVersion&, bool& exists, CString&) override {
        exists = false;
        return S_OK;
    }
    HRESULT HasSeveralVersions(const CString&, bool, bool& several, CString&) override {
        several = false;
        return S_OK;
    }
    HRESULT TypesInUse(FileOrganizationUnit*, bool& inUse, CString&) override {
        inUse = false;
        return S_OK;
    }
    HRESULT ListLibraries(std::vector<OIStoredLibrary>& libraries, CString&) override {
        libraries.clear();
        return S_OK;
    }
    bool IsWithoutTransactions() override { return true; }
    HRESULT CreateLibrary(const CString&, const CString&, const GUID&, const CVersion&, bool,
                          CString& error) override {
        return Refuse(error);
    }
    HRESULT RenameUnitDocuments(FileOrganizationUnit*, const CString&, const CVersion&,
                                CString& error) override {
        return Refuse(error);
    }
    HRESULT WriteUnitState(FileOrganizationUnit*, CString& error) override { return Refuse(error); }
    HRESULT WriteUnit(FileOrganizationUnit*, CString& error) override { return Refuse(error); }
    HRESULT WriteRedefinedHWUnits(ControlSystem*, CString& error) override { return Refuse(error); }

private:
    static HRESULT Refuse(CString& error) {
        error = kNoUnitStorage;
        return E_NOTIMPL;
    }
};

NoUnitStorage gNoUnitStorage;
OIUnitStorage* gUnitStorage = nullptr;
OIUnitChangeHooks gHooks;

} // namespace

OIUnitStorage::~OIUnitStorage() = default;

HRESULT OIUnitStorage::ListHWLibraries(std::vector<OIStoredLibrary>& libraries, CString& /*error*/) {
    libraries.clear();
    return S_OK;
}

HRESULT OIUnitStorage::CreateController(const CString&, const CString&, const GUID&, HWType*, HWType*,
                                        CString& error) {
    error = kNoUnitStorage;
    return E_NOTIMPL;
}

HRESULT OIUnitStorage::PasteController(const CString&, const GUID&, HWType*, CString& error) {
    error = kNoUnitStorage;
    return E_NOTIMPL;
}

void SetOIUnitStorage(OIUnitStorage* storage) {
    NoteHookSlot("SetOIUnitStorage", storage != nullptr);
    gUnitStorage = storage;
}

OIUnitStorage& GetOIUnitStorage() {
    return gUnitStorage != nullptr ? *gUnitStorage : gNoUnitStorage;
}

void SetOIUnitChangeHooks(const OIUnitChangeHooks& hooks) {
    NoteHookSlot("SetOIUnitChangeHooks", true);
    gHooks = hooks;
}

void ReportOIUnitChange(FileOrganizationUnit* unit) {
    ProjectViewServices().ReportChange(unit);
}

void CheckOIUnitPOUTypes(FileOrganizationUnit* unit) {
    if (gHooks.checkPOUTypes != nullptr)
        gHooks.checkPOUTypes(unit);
}
