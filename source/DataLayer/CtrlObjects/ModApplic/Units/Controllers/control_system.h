#pragma once
// Controllers: the units that run applications on hardware. A controller keeps the references to the
// applications it runs and to the hardware libraries it uses (both sorted), its configuration object
// from the hardware model, and the objects that the build, the distribution and the controller
// settings keep with it.

#include "runtime/base/byte_sequence.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/download_parts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

#include <vector>

class ApplicationUnit;
class CCO_ControllerConfig;
class CCO_HWConfiguration;
class FOURef;
class HWLibraryRef;
class HWLibraryUnit;
class IControllerHWVisitor;
class LibraryUnit;

// The units a new high-integrity controller brings into the project and that are stored with it.
struct SafetyDefaults {
    // The library of the self-test software, when the controller's defaults brought it.
    LibraryUnit* library = nullptr;
    // The compiler-test application, when the project had none of the controller's kind.
    ApplicationUnit* application = nullptr;
};

class ControlSystem final : public FileOrganizationUnit {
public:
    MODEL_HEAP_ALLOCATION(vControlSystem)
    ControlSystem(const char* name, const char* folder);
    // A copy must make its own configuration object and references; until it does, none is made.
    ControlSystem(const ControlSystem&) = delete;
    ~ControlSystem() override;

    bool IsControlSystemUnit() const override { return true; }
    bool IsControlSystem() const override { return true; }
    bool IsContentLoaded() const override;
    CString GetFileExtension() const override;
    CString GetPrefixedFileName() const override { return "C_" + GetFileName(); }
    // The access state must be Open and the password text empty, whatever the flags say.
    bool CanModify(int32_t flags) override;
    ChangeStamp& GetChangeStamp() override { return stamps_[0]; }
    void Accept(IFOUVisitor& visitor) override;
    void AcceptHWObjectVisitor(IControllerHWVisitor& visitor);
    // Access lists, applications' back references and the hardware lists follow the new name
    // (unit_rename.cpp).
    void Rename(const CString& newName, bool& cancelled) override;
    // The user's rename: questions, affected units reserved, model and storage renamed
    // (unit_change_name.cpp).
    void ChangeName(const CString& newName, bool& cancelled) override;
    // The controller is written under the new name with new identities and then restored
    // (unit_copy.cpp).
    void SaveCopy(const CString& newName, const CString& folder, bool& failed) override;
    // The reference bound to the application goes with the task bindings and the application's back
    // reference; the hardware application list forgets the application (reference_maintenance.cpp).
    void DropApplication(ApplicationUnit& application);
    // Swaps a connected hardware library in the hardware tree and the references (unit_copy.cpp).
    void ReplaceHWLibrary(HWLibraryUnit& oldLib, HWLibraryUnit& newLib, int32_t first, int32_t second,
                          int32_t third);
    // The hardware configuration's follow-up after the storage replaced a connected hardware library.
    int32_t PostReplaceConnectedHardwareLibrary();

    // The system address (the network identity); an empty text takes the default of the controller's
    // type. The checked form refuses a text of the wrong syntax when asked to validate
    // (Controllers/controller_address.cpp).
    void SetSystemAddress(const CString& text);
    bool SetSystemAddressChecked(const CString& text, bool validate);
    // Every protocol handler of the hardware tree updates its settings, children first; 0 when all
    // succeeded, else the failing code (with message 9092 in the bucket).
    int32_t UpdateProtocolHandlerSettings(MessageBucket& bucket);

    // The parts the last download handed over, and the controller as it was last downloaded
    // (Controllers/distributed_copy.cpp). A restore takes the unpacked parts over into a new copy; a
    // save gives a new copy duplicates of the controller's hardware data, variable access, further
    // part, task configuration and common settings. The build puts the CRC records in, releasing the
    // old ones.
    DownloadParts& GetDownloadParts() { return downloadParts_; }
    ControlSystem* GetDistributedCopy() const { return distributedCopy_; }
    void RestoreDistributedCopy(UnpackedDownloadParts& data);
    void SaveDistributedCopy();
    void PutCRCRecords(void* crcRecord, void* runtimeCRCConfiguration);

    // Tests and keys (Controllers/controller_keys.cpp): the controller or a unit of its hardware tree
    // is reserved by another user; a unit's hardware type carries the marker; the code of the system
    // address; the hardware configuration's state flag; the key of the resolved applications.
    bool IsReservedByOtherUser();
    bool HasMarkedHWType() const;
    uint32_t GetAddressCode() const;
    int32_t GetHWConfigStateFlag() const;
    uint32_t GetApplicationsKey() const;
    // The key as the code of a change record whose other fields are 0 (the code folded into the
    // date-code range as every change record's code is).
    void GetApplicationsHash(ChangeStamp& record) const;
    // The compiler-test application of the controller's kind, for a high-integrity controller.
    ApplicationUnit* FindCTAApplication() const;
    // Hardware type ids 0x0F500000, 0x0F700000 and 0x0F800000.
    bool IsHighIntegrityController() const;
    // For a high-integrity controller: what a new one needs in the project
    // (Controllers/controller_safety_defaults.cpp). Its messages stay in bucket 0; nothing for others.
    SafetyDefaults CreateSafetyDefaults();
    // The first resolved application of the references whose stored type is 2.
    ApplicationUnit* FirstApplicationOfType2();

    // Test applications of a high-integrity controller (test_applications.cpp): the compiler-test
    // application of the controller's kind is made from its template when missing, checked and
    // repaired before a download, and retired when no other controller needs it.
    void AddCompilerTestApplication();
    void CheckCompilerTestApplication(bool& repaired);
    // A hardware message with the controller's name, an empty hardware address and up to three
    // parameters.
    void AddTestMessage(int32_t id, const CString& first = CString(), const CString& second = CString(),
                        const CString& third = CString());
    void ReleaseCompilerTestApplication(bool countSelf);
    void RemoveVMTTest(bool countSelf);
    // The virtual-machine test (UnitOperations/vmt_test.cpp): its task, application, program binding
    // and I/O channel connections made or set back; renewed keeping the application's identity; checked
    // and renewed on any fault before a download.
    void AddVMTTest();
    void RenewVMTTest();
    void CheckVMTTest(bool& repaired);

    CCO_ControllerConfig* GetControllerConfig() const { return config_; }
    const CString& GetHardwareText() const { return hardwareText_; }
    // The controller's system build version, "6.1.1000.69" for a new one.
    const CString& GetSystemBuildVersionText() const { return buildVersionText_; }
    void SetSystemBuildVersionText(const CString& text) { buildVersionText_ = text; }
    const GUID& GetSecondaryGUID() const { return secondaryGuid_; }
    void SetSecondaryGUID(const GUID& guid) { secondaryGuid_ = guid; }
    void NewSecondaryGUID();
    const TimeValue& GetConstructionTime() const { return constructionTime_; }
    // Stamp 0 is the unit's own; stamp 6 starts at the construction time.
    ChangeStamp& GetStamp(int index) { return stamps_[static_cast<unsigned>(index) % 7]; }
    MessageBucket& GetMessages(int index) { return messages_[static_cast<unsigned>(index) % 3]; }
    // The controller's network identity (an IPv4 address text), the identity of its access-variable
    // document, and the application-list stamp its document was read with.
    const CString& GetSystemIdentity() const { return systemIdentity_; }
    void SetSystemIdentity(const CString& identity) { systemIdentity_ = identity; }
    const GUID& GetAccessVariablesGuid() const { return accessVariablesGuid_; }
    void SetAccessVariablesGuid(const GUID& guid) { accessVariablesGuid_ = guid; }
    const ChangeStamp::ChangeTime& GetStoredApplicationListStamp() const { return applicationListStamp_; }
    void SetApplicationListStamp(const ChangeStamp::ChangeTime& time) { applicationListStamp_ = time; }
    bool GetOnlineSelected() const { return onlineSelected_ != 0; }
    void SetOnlineSelected(bool on) { onlineSelected_ = on ? 1 : 0; }

    // Objects of other subsystems kept with the controller (released through the controller
    // services when it is destroyed).
    void* GetRuntimeHWControlSysElement() const { return runtimeElement_; }
    void SetRuntimeHWControlSysElement(void* element) { runtimeElement_ = element; }
    // The hardware configuration attached to the controller (not owned here), or null.
    CCO_HWConfiguration* GetHWConfiguration() const { return hwConfiguration_; }
    void SetHWConfiguration(CCO_HWConfiguration* configuration) { hwConfiguration_ = configuration; }
    void* GetTaskControlSys() const { return taskControlSys_; }
    void SetTaskControlSys(void* object) { taskControlSys_ = object; }
    // The configuration object's access-variable element, export-communication configuration and
    // task object as the build last fetched them (controller_config_objects.cpp); all null without a
    // configuration object. The controller owns none of them.
    void FetchConfigObjects();
    void* GetFetchedAccessVariables() const { return fetched_.accessVariables; }
    void* GetFetchedExportComConfig() const { return fetched_.exportComConfig; }
    void* GetFetchedTaskObject() const { return fetched_.taskObject; }
    // The hardware configuration leaves the configuration object and is deleted.
    void DeleteHWConfiguration();
    // A controller the storage made gets its task control-system object and its access-variable element,
    // both handed to the configuration object; a name that has an element already gets none.
    void CreateTaskAndAccessObjects();
    // The configuration object's export communication list is replaced by a new, empty one owned by the
    // controller, which is returned (null without a configuration object).
    void* RecreateExportComConfig();
    // The task configuration, variable access and export communication list of the last download go.
    void ReleaseConfigObjects();
    // The common controller settings and the hardware record go, and the checksum made from them.
    void ClearBuildObjects();
    // The type data (records of kind 1) of the linked hardware units, a unit before its children.
    void CollectHWTypeData(std::vector<uint8_t>& data) const;
    void* GetCommonControllerSettings() const { return commonSettings_; }
    void SetCommonControllerSettings(void* settings) { commonSettings_ = settings; }
    // The element of the common controller settings (the controller settings' own type), owned here and
    // freed through the releaser its subsystem registers.
    void* GetControllerConfigItem() const { return configItem_; }
    void SetControllerConfigItem(void* item) { configItem_ = item; }
    static void SetControllerConfigItemReleaser(void (*release)(void* item));
    // The hardware record the runtime data came with, and the last external-configuration checksum.
    void* GetHWRecord() const { return hwRecord_; }
    void SetHWRecord(void* record) { hwRecord_ = record; }
    uint16_t GetExtConfigCRC() const { return extConfigCrc_; }
    void SetExtConfigCRC(uint16_t crc) { extConfigCrc_ = crc; }
    // The test-application predicates of high-integrity controllers.
    void* GetVMTTest() const { return vmtTest_; }
    void* GetCTATest() const { return ctaTest_; }
    void SetTestPredicates(void* vmtTest, void* ctaTest);
    // The distribution's eleven byte sequences; released with the controller.
    pByteSeq& DistributionSequence(int index) { return sequences_[static_cast<unsigned>(index) % 11]; }

    // Application references, sorted by natural name order.
    void* GetApplicationRefList() const { return applicationRefs_; }
    FOURef* FirstApplicationRef() const;
    // A reference bound to the application, with the application's back reference.
    FOURef* ConnectApplication(ApplicationUnit* application);
    // A reference to the application of that name with the highest version; without one, an unbound
    // reference with version 1.0-0 fixed and no back reference.
    FOURef* AddApplicationByName(const char* name);
    // Inserts an existing reference, resolves it when unbound and makes the back reference.
    void AddApplicationRef(FOURef* reference);
    void InsertApplicationRef(FOURef* reference);
    FOURef* FindApplicationRef(const ApplicationUnit* application) const;
    FOURef* FindApplicationRefByGUID(const GUID& guid) const;
    FOURef* FindApplicationRefByName(const char* name) const;
    FOURef* FindApplicationRefByNameAndVersion(const char* name, const CVersion& version) const;
    // The applications of the references in order, resolving unresolved references on the way
    // (references that stay unresolved are skipped); Next continues after the application's reference.
    ApplicationUnit* FirstApplication();
    ApplicationUnit* NextApplication(const ApplicationUnit* current);
    // Deletes the controller's reference to the application and the application's back reference.
    void DisconnectApplication(ApplicationUnit* application);
    void RemoveApplicationRef(FOURef* reference);
    void RemoveAllApplicationRefs();

    // Hardware-library references, sorted by natural name order and ascending version.
    void* GetHWLibraryRefList() const { return hwLibraryRefs_; }
    HWLibraryRef* FirstHWLibraryRef() const;
    HWLibraryRef* AddHWLibraryReference(HWLibraryUnit* library);
    // Connects the hardware units to the library's types and references the library; false, with
    // nothing changed, when a reference of that name and version exists. The connected units go to
    // the list when one is given.
    bool ConnectHWLibrary(HWLibraryUnit& library, bool flag, std::vector<void*>* connected = nullptr);
    void InsertHWLibraryRef(HWLibraryRef* reference);
    HWLibraryRef* FindHWLibraryRef(const char* name, const CVersion& version) const;
    HWLibraryRef* FindHWLibraryRef(const char* name) const;
    HWLibraryRef* FindHWLibraryRefByGUID(const GUID& guid) const;
    // The resolved hardware library of a reference by name (and version).
    HWLibraryUnit* FindHWLibrary(const char* name) const;
    HWLibraryUnit* FindHWLibraryByNameAndVersion(const char* name, const CVersion& version) const;
    // The first resolved hardware library marked as the basic library of the controller family.
    HWLibraryUnit* GetBasicHWLibrary() const;
    bool DeleteHWLibraryRef(const char* name);
    bool DeleteHWLibraryRef(const HWLibraryUnit* library);

private:
    // Deletes the application's back reference to this controller.
    void DeleteBackReference(ApplicationUnit* application);
    // The back reference from the application, unless it has one with this name and version.
    void EnsureBackReference(ApplicationUnit* application);
    // A new distributed copy named after the controller, with its address; the old one destroyed.
    ControlSystem* NewDistributedCopy();
    void DestroyDistributedCopy();
    void ReleaseDownloadParts();

    CCO_ControllerConfig* config_ = nullptr;
    pByteSeq sequences_[11] = {};
    CString buildVersionText_ = "6.1.1000.69";
    void* runtimeElement_ = nullptr;
    CCO_HWConfiguration* hwConfiguration_ = nullptr;
    void* taskControlSys_ = nullptr;
    struct FetchedConfigObjects {
        void* accessVariables = nullptr;
        void* exportComConfig = nullptr;
        void* taskObject = nullptr;
    } fetched_;
    void* commonSettings_ = nullptr;
    void* configItem_ = nullptr;
    void* applicationRefs_ = nullptr;
    CString hardwareText_;
    GUID secondaryGuid_;
    TimeValue constructionTime_{};
    void* vmtTest_ = nullptr;
    void* ctaTest_ = nullptr;
    void* hwLibraryRefs_ = nullptr;
    ChangeStamp stamps_[7];
    MessageBucket messages_[3];
    uint8_t onlineSelected_ = 1;
    void* hwRecord_ = nullptr;
    uint16_t extConfigCrc_ = 0;
    CString systemIdentity_ = "172.16.0.0";
    GUID accessVariablesGuid_{};
    ChangeStamp::ChangeTime applicationListStamp_{0, 0};
    DownloadParts downloadParts_;
    ControlSystem* distributedCopy_ = nullptr;
};
