#pragma once
// What the read family of visitors needs of the layers above the storage: the object XML
// translation's setters of the unit documents (hardware units, types, tasks, access variables), the
// controller's access-variable table, and the hardware side's view of unresolved units. Those layers
// register the implementation; until they do, a document is taken as read without changing the model
// and every hardware type is resolved. The tasks themselves come from the project model's task
// services.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"
#include "runtime/system/xml/xml_utility.h"

#include <cstdint>
#include <string>
#include <vector>

class CCO_HWUnit;
class ControlSystem;
class HWLibraryUnit;
class HWType;
class ObjType;

namespace TavSourceCodeStorage {

class IStoredHWType;

class RefreshModelServices {
public:
    // The setters: each runs in a translation scope of its own with the storage's reading options
    // (reRead: the unit was written and is read back); a negative result leaves the scope's error text
    // in errorText. setter names the type's translation ("SetFunctionBlockType" ...).
    virtual HRESULT SetHardwareUnit(CCO_HWUnit& unit, const XMLNode& root, bool reRead,
                                    CString& errorText) = 0;
    virtual HRESULT SetType(ObjType& type, const char* setter, const std::u16string& text, bool reRead,
                            CString& errorText) = 0;
    // task: a task of the controller's list, as the project model's task services hand it over.
    virtual HRESULT SetTask(void* task, ControlSystem& controller, const std::u16string& text, bool reRead,
                            CString& errorText) = 0;
    virtual HRESULT SetAccessVariables(ControlSystem& controller, const std::u16string& text, bool reRead,
                                       CString& errorText) = 0;

    // The access-variable table's save date and load state (0 never read, 1 loaded, 2 failed).
    virtual uint64_t GetAccessVariablesSaveDate(ControlSystem& controller) = 0;
    virtual int32_t GetAccessVariablesLoadState(ControlSystem& controller) = 0;
    virtual void SetAccessVariablesLoadState(ControlSystem& controller, int32_t state) = 0;
    virtual bool IsHighIntegrityController(ControlSystem& controller) = 0;

    // Hardware units whose type is missing from the loaded hardware libraries.
    virtual bool HasUnresolvedHWType(CCO_HWUnit& unit) = 0;
    virtual void GetUnresolvedHWUnits(std::vector<CCO_HWUnit*>& units) = 0;
    // A stored sub-unit is gone: the editors are told before the unit is deleted.
    virtual void NotifyHWUnitRemoved(CCO_HWUnit& unit) = 0;
    // A unit whose document could not be read: its connections, facades and configuration data go.
    virtual void ClearHWUnitContent(CCO_HWUnit& unit) = 0;

    // ---- Hardware libraries ----
    // The type's stored side (save date, status); null: the type's own document is not read.
    virtual IStoredHWType* GetStoredHWType(HWType& type) = 0;
    virtual HRESULT SetHWType(HWType& type, const std::u16string& text, bool reRead, CString& errorText) = 0;
    // The definition parser is told that a group of definitions begins (start) or ends.
    virtual void NotifyHWDGroupParsing(bool start) = 0;
    // After a definition was parsed: the type's icon names and definition flag from its information.
    virtual void OnHWDefinitionParsed(HWType& type, bool hadTypeInfo) = 0;
    // Every unit of the type lets go of its protocol-handler facades; false with the path of the
    // first unit that cannot.
    virtual bool ReleaseFacadesOfType(HWType& type, CString& unitPath) = 0;
    virtual bool HasFirmwareFiles(HWLibraryUnit& library) = 0;
    virtual HRESULT ExtractFirmwareFunctions(HWLibraryUnit& library) = 0;
    virtual HRESULT ExtractCopyRoutines(HWLibraryUnit& library) = 0;
    virtual HRESULT ParseFirmwareFunctions(HWLibraryUnit& library) = 0;
    virtual HRESULT ParseCopyRoutines(HWLibraryUnit& library) = 0;

protected:
    ~RefreshModelServices() = default;
};

// Until a layer registers its own: every document taken as read without changing the model, every
// hardware type resolved. Tests derive from it to change one answer.
class RefreshModelServicesStandIn : public RefreshModelServices {
public:
    ~RefreshModelServicesStandIn() = default;
    HRESULT SetHardwareUnit(CCO_HWUnit&, const XMLNode&, bool, CString&) override { return S_OK; }
    HRESULT SetType(ObjType&, const char*, const std::u16string&, bool, CString&) override { return S_OK; }
    HRESULT SetTask(void*, ControlSystem&, const std::u16string&, bool, CString&) override { return S_OK; }
    HRESULT SetAccessVariables(ControlSystem&, const std::u16string&, bool, CString&) override {
        return S_OK;
    }
    uint64_t GetAccessVariablesSaveDate(ControlSystem&) override { return 0; }
    int32_t GetAccessVariablesLoadState(ControlSystem&) override { return 0; }
    void SetAccessVariablesLoadState(ControlSystem&, int32_t) override {}
    bool IsHighIntegrityController(ControlSystem&) override { return false; }
    bool HasUnresolvedHWType(CCO_HWUnit&) override { return false; }
    void GetUnresolvedHWUnits(std::vector<CCO_HWUnit*>&) override {}
    void NotifyHWUnitRemoved(CCO_HWUnit&) override {}
    void ClearHWUnitContent(CCO_HWUnit&) override {}
    IStoredHWType* GetStoredHWType(HWType&) override { return nullptr; }
    HRESULT SetHWType(HWType&, const std::u16string&, bool, CString&) override { return S_OK; }
    void NotifyHWDGroupParsing(bool) override {}
    void OnHWDefinitionParsed(HWType&, bool) override {}
    bool ReleaseFacadesOfType(HWType&, CString&) override { return true; }
    bool HasFirmwareFiles(HWLibraryUnit&) override { return false; }
    HRESULT ExtractFirmwareFunctions(HWLibraryUnit&) override { return S_OK; }
    HRESULT ExtractCopyRoutines(HWLibraryUnit&) override { return S_OK; }
    HRESULT ParseFirmwareFunctions(HWLibraryUnit&) override { return S_OK; }
    HRESULT ParseCopyRoutines(HWLibraryUnit&) override { return S_OK; }
};

// Null goes back to the stand-in.
void SetRefreshModelServices(RefreshModelServices* services);
RefreshModelServices& GetRefreshModelServices();

} // namespace TavSourceCodeStorage
