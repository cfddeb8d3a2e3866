// The open interface's calls to the storage engine over its raw interface, which lets the engine's
// failures pass: each becomes the failure's code and text.

#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_calls.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_engine_call.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_raw_impl.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"

#include <exception>
#include <utility>

namespace TavSourceCodeStorage {

namespace {

// A query's own code; the storage's last error text on failure.
HRESULT QueryResult(HRESULT result, CString& error) {
    if (FAILED(result))
        error = SourceStorageServices::GetStorageLastError();
    return result;
}

class EngineCalls final : public OIStorageCalls {
public:
    HRESULT InsertApplication(const CString& folder, const GUID& guid, CString& error) override {
        return CallEngine(error,
                          [&](ISourceStorageRaw& raw) { raw.InsertApplication(CString(), folder, guid); });
    }
    HRESULT InsertController(const CString& folder, const GUID& guid, CString& error) override {
        return CallEngine(error,
                          [&](ISourceStorageRaw& raw) { raw.InsertController(CString(), folder, guid); });
    }
    HRESULT InsertLibrary(const CString& name, const CString& folder, const GUID& guid,
                          const CVersion& version, bool hardware, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) {
            if (hardware)
                raw.InsertHWLibrary(name, folder, guid, version);
            else
                raw.InsertLibrary(name, folder, guid, version);
        });
    }
    HRESULT ReadType(ObjType* type, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.ReadType(type, false); });
    }
    HRESULT ReadHWType(HWType* type, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.ReadHWType(type); });
    }
    HRESULT ReadHWUnit(CCO_HWUnit* unit, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.ReadHardwareUnit(unit); });
    }
    HRESULT RefreshStoredInstances(ObjType* parent, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.RefreshType(parent); });
    }
    HRESULT ListStoredLibraries(bool hardware, std::vector<CString>& names, std::vector<CString>& guids,
                                CString& error) override {
        names.clear();
        guids.clear();
        try {
            const HRESULT result = hardware ? SourceStorageServices::ListStorageHWLibraries(guids, names)
                                            : SourceStorageServices::ListStorageLibraries(guids, names);
            return QueryResult(result, error);
        } catch (const std::exception& failure) {
            error = failure.what();
            return E_FAIL;
        }
    }
    HRESULT DeleteHWLibrary(HWLibraryUnit* library, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.DeleteHWLibrary(library); });
    }
    HRESULT DeleteHWType(HWType* type, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.DeleteHWType(type); });
    }
    HRESULT DeleteFolder(SimpleFolder* folder, FileOrganizationUnit* unit, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.DeleteFolder(folder, unit); });
    }
    HRESULT IsHWTypeUsed(const GUID& type, bool& used, CString& error) override {
        used = false;
        try {
            return SourceStorageServices::IsHardwareTypeUsed(type, used, error);
        } catch (const std::exception& failure) {
            error = failure.what();
            return E_FAIL;
        }
    }
    HRESULT WriteController(ControlSystem* controller, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.WriteController(controller, false); });
    }
    HRESULT WriteHWLibrary(HWLibraryUnit* library, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.WriteHWLibrary(library, false); });
    }
    HRESULT WriteHWType(HWType* type, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.WriteHWType(type); });
    }
    HRESULT WriteHWTypes(HWLibraryUnit* library, CString& error) override {
        return CallEngine(error, [&](ISourceStorageRaw& raw) { raw.WriteHWTypes(library, false); });
    }
    HRESULT CopyHWLibrary(HWLibraryUnit* library, const CString& name, const GUID& guid,
                          const CVersion& version, CString& error) override {
        return CallEngine(error,
                          [&](ISourceStorageRaw& raw) { raw.CopyHWLibrary(library, name, guid, version); });
    }
};

} // namespace

void RegisterOpenInterfaceStorageCalls() {
    static EngineCalls calls;
    SetOIStorageCalls(&calls);
}

} // namespace TavSourceCodeStorage
