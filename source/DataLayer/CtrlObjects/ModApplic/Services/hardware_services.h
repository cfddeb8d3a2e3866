#pragma once
// What the project model asks of the hardware configuration model about a controller's configuration,
// its runtime element and hardware units, and about the elements of a hardware library's lists. The
// hardware model registers one implementation at its module set-up; until then every question is
// answered as for a controller without configuration and a library without types.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <vector>

class CCO_ControllerConfig;
class ControlSystem;
class CVersion;
class HWLibraryUnit;

class IHardwareServices {
public:
    virtual ~IHardwareServices() = default;

    // Parts of a controller's configuration object; null when it has none.
    virtual void* GetTaskConf(CCO_ControllerConfig*) { return nullptr; }
    virtual void* GetHWConfiguration(CCO_ControllerConfig*) { return nullptr; }
    virtual void* GetTopHWUnit(CCO_ControllerConfig*) { return nullptr; }
    virtual void* GetHWVarConnections(CCO_ControllerConfig*) { return nullptr; }
    virtual void* GetAccessVariables(CCO_ControllerConfig*) { return nullptr; }
    virtual void* GetExportComConfig(CCO_ControllerConfig*) { return nullptr; }
    // Detaches the hardware configuration from the configuration object and deletes it.
    virtual void DeleteHWConfiguration(CCO_ControllerConfig*) {}
    // The configuration object takes the task control-system object, the access-variable element and
    // the export communication list; it only stores them (whoever replaces one releases the old).
    virtual void SetTaskConf(CCO_ControllerConfig*, void*) {}
    virtual void SetAccessVariables(CCO_ControllerConfig*, void*) {}
    virtual void SetExportComConfig(CCO_ControllerConfig*, void*) {}
    // The data bytes of the record of that kind in the unit's hardware type information; false when it
    // holds none.
    virtual bool GetHWTypeDataRecord(void* /*unit*/, int32_t /*kind*/, std::vector<uint8_t>& /*data*/) {
        return false;
    }
    // The controller hardware type id of a hardware configuration and of a runtime element; 0 none.
    virtual int32_t GetConfigurationHWTypeId(void*) { return 0; }
    virtual int32_t GetRuntimeElementHWTypeId(void*) { return 0; }
    // The firmware system version of the controller's hardware type; false when it has none.
    virtual bool GetFirmwareSystemVersion(ControlSystem&, CVersion&) { return false; }
    // The runtime element learns which controller it belongs to.
    virtual void RegisterControllerWithElement(void*, ControlSystem&) {}
    // The settings object's data buffer is replaced by a copy in a communication element of
    // kSettingsBufferBytes; false (and nothing changed) when its data does not fit.
    virtual bool MoveSettingsBuffer(void*) { return true; }

    // Elements of a hardware library's lists: a hardware type's GUID, the name of a type, a
    // device-import file or an icon file, and whether a hardware type has a unit in a configuration
    // (null for a controller without configuration).
    virtual GUID GetHWTypeGUID(const void*) { return GUID{}; }
    virtual CString GetElementName(const void*) { return CString(); }
    virtual bool IsHWTypeUsedIn(const void*, void*) { return false; }

    // The hardware units of the external-configuration checksum walk.
    virtual void* FirstChildUnit(void*) { return nullptr; }
    virtual void* NextSiblingUnit(void*) { return nullptr; }
    // The unit's own configuration test, and whether it has a hardware type object.
    virtual bool PassesConfigurationTest(void*) { return true; }
    virtual bool HasHWTypeObject(void*) { return false; }
    // Whether the unit's type asks for external configuration data, its type id, and the type id of
    // the unit it is compared with.
    virtual bool AsksForExtConfigData(void*) { return false; }
    virtual int32_t GetUnitTypeId(void*) { return 0; }
    virtual int32_t GetComparedUnitTypeId(void*) { return 0; }
    // The data's 32-bit value through the protocol-handler call-back facade; its result (0 success).
    virtual int32_t QueryExtConfigData(void*, uint32_t* value) {
        *value = 0;
        return -1;
    }
    virtual void StoreExtConfigData(void*, uint32_t) {}
    virtual CString GetUnitAddressText(void*) { return CString(); }

    // A hardware unit reserved by another user; a unit whose hardware type carries the type marker.
    virtual bool IsUnitReservedByOtherUser(void*) { return false; }
    virtual bool HasTypeMarker(void*) { return false; }
    // The state flag of a hardware configuration and of a runtime element.
    virtual int32_t GetConfigurationStateFlag(void*) { return 0; }
    virtual int32_t GetRuntimeElementStateFlag(void*) { return 0; }
    // The controller's system address, handed to its hardware configuration.
    virtual void SetConfigurationAddress(void*, const CString&) {}
    // The protocol-handler walk: the unit is linked to its hardware type; its type category asks for
    // settings updates; its own facade (not the one it shares with its parent) updates its settings
    // (the handler's answer; 0 for a unit without a facade of its own).
    virtual bool IsLinkedToHWType(void*) { return true; }
    virtual bool MarksForSettingsUpdate(void*) { return false; }
    virtual int32_t UpdateHandlerSettings(void*) { return 0; }

    // The controller's hardware configuration connects its hardware units to the library's hardware
    // types; the units it connected are added to the list when one is given.
    virtual void ConnectUnitsToHWTypes(ControlSystem&, HWLibraryUnit&, bool /*flag*/,
                                       std::vector<void*>* /*connected*/) {}

    // The virtual-machine test of a high-integrity controller: the version of the hardware library of
    // the top unit's type (false when it has none), the channels of a unit's hardware type in channel
    // order, the controller's variable connections at a channel, and the unit's per-channel range and
    // inversion.
    virtual bool GetUnitTypeLibraryVersion(void* /*unit*/, CVersion&) { return false; }
    struct Channel {
        int32_t number = 0;
        // 0/1 Boolean, 2/3 integer, 4/5 real, 6 status, 7 task, 8/9 bit string.
        int32_t ioType = 0;
        // The channel's first flag: such channels are left alone.
        bool skip = false;
        CString logicalAddress;
        CString address;
    };
    virtual std::vector<Channel> GetChannels(void* /*unit*/) { return {}; }
    struct VarConnection {
        CString application;
        CString variable;
        bool rangeFlag = false;
        double first = 0.0;
        double second = 0.0;
        int32_t integer = 0;
        CString unitText;
    };
    // The connections the look-up of the channel address finds.
    virtual std::vector<VarConnection> FindVarConnections(ControlSystem&, const CString& /*address*/) {
        return {};
    }
    virtual void DeleteVarConnections(ControlSystem&, const CString& /*logicalAddress*/) {}
    virtual void AddVarConnection(ControlSystem&, const CString& /*address*/, const VarConnection&) {}
    virtual void SetChannelRange(void* /*unit*/, int32_t /*channel*/, double /*high*/, double /*low*/,
                                 const CString& /*unitText*/) {}
    virtual bool IsChannelInverted(void* /*unit*/, int32_t /*channel*/) { return false; }
    // The hardware model's result code; 0 success.
    virtual int32_t SetChannelInverted(void* /*unit*/, int32_t /*channel*/, bool /*inverted*/) { return 0; }
};

inline constexpr int32_t kSettingsBufferBytes = 10000;

// Null restores the answers of an absent hardware model.
void SetHardwareServices(IHardwareServices* services);
IHardwareServices& HardwareServices();
