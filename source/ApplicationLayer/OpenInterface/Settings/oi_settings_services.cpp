#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"

OISettingsServices::~OISettingsServices() = default;

namespace {

class NoSettingsServices final : public OISettingsServices {
public:
    HRESULT RefreshProject(CString&) override { return S_OK; }
    HRESULT RefreshUnit(FileOrganizationUnit*, CString&) override { return S_OK; }
    HRESULT ExportLibraries(const CString&, bool, CString& error) override { return NoStorage(error); }
    HRESULT ExportHWLibraries(const CString&, bool, bool, CString& error) override {
        return NoStorage(error);
    }
    HRESULT MarkHWLibraryInternal(HWLibraryUnit*, CString& error) override { return NoStorage(error); }
    HRESULT DeleteCentralUnit(const char*, const CString&, CString& error) override {
        return NoStorage(error);
    }
    HRESULT DumpDirtyTable(const CString&, CString& error) override { return NoStorage(error); }
    HRESULT WriteProjectInTransaction(CString& error) override { return NoStorage(error); }
    HRESULT WriteProject(CString& error) override { return NoStorage(error); }
    HRESULT MoveFolderItem(FileOrganizationUnit*, bool, const GUID&, const CString&, const GUID&,
                           CString& error) override {
        return NoStorage(error);
    }
    HRESULT UnitNameStored(const CString&, bool& stored, CString&) override {
        stored = false;
        return S_OK;
    }
    HRESULT NewApplication(const CString&, const CVersion&, const CString&, const GUID&, const CString&,
                           SimpleFolder*, CString& error) override {
        return NoStorage(error);
    }
    void ApplyDownloadConfiguration(const CString&) override {
        mPrint(1, "The download configuration is not available; the document was not read.\n");
    }
    HRESULT DownloadLoopCheckController(ControlSystem*, CString& error) override {
        error = "No distribution is registered; the controller cannot be downloaded.";
        return E_NOTIMPL;
    }
    HRESULT CreateNavigationFile(ControlSystem*, CString& error) override {
        error = "No navigation service is registered; the navigation file cannot be created.";
        return E_NOTIMPL;
    }
    void RecordAuditEvent(int32_t kind, const CString& parameters) override {
        mPrint(1, "Audit event %d: %s\n", kind, parameters.GetString());
    }
    bool IsModalDialogStateActive() override { return false; }
    void MinimizeProjectExplorer() override {}

private:
    static HRESULT NoStorage(CString& error) {
        error = "No source-code storage is registered for this operation.";
        return E_NOTIMPL;
    }
};

NoSettingsServices gNoSettingsServices;
OISettingsServices* gSettingsServices = &gNoSettingsServices;

} // namespace

OISettingsServices& BuiltInOISettingsServices() {
    return gNoSettingsServices;
}

void SetOISettingsServices(OISettingsServices* services) {
    NoteHookSlot("SetOISettingsServices", services != nullptr);
    gSettingsServices = services != nullptr ? services : &gNoSettingsServices;
}

OISettingsServices& GetOISettingsServices() {
    return *gSettingsServices;
}
