#pragma once
// The registry of every hardware type known to the running program: it creates the type information
// of each accepted unit, finds types by identifier and library or by GUID, replaces and removes them,
// resolves the auto-attach relations after each parsing group and checks the CRC of every registered
// record. It also owns the undefined type, the module's four settings and the module lists.

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

class HWTypeIdentifier;

class IHWTypeInfoHandler {
public:
    virtual ~IHWTypeInfoHandler() = default;

    // The first registered type with the identifier in the library.
    virtual IHWTypeInfo* FindHWTypeInfo(const HWTypeIdentifier& unitID, const GUID& libraryGUID) = 0;
    virtual IHWTypeInfo* LookUpHWTypeInfo(const HWTypeIdentifier& unitID, const GUID& libraryGUID) = 0;
    // By the GUID of the library type object, else by the GUID of the unit identifier.
    virtual IHWTypeInfo* FindHWTypeInfoByGUID(const GUID& guid) = 0;
    virtual IHWTypeInfo* GetUndefinedHWTypeInfo() = 0;
    // Takes the type out of the registry, deletes it and sets the pointer to null.
    virtual void RemoveHWTypeInfo(IHWTypeInfo*& typeInfo) = 0;
    virtual void ResolveAutoAttachedSubTypes() = 0;

    static IHWTypeInfoHandler* GetInterface();
};

class IHWDSafety {
public:
    virtual ~IHWDSafety() = default;

    // 0 when every registered record still has the CRC it was parsed with, else 0x60.
    virtual uint32_t VerifyHWUnitInfoCRCs() = 0;

    static IHWDSafety* GetInterface();
};

inline constexpr uint32_t kHWUnitInfoCRCMismatch = 0x60;

class HWTypeInfoHandler : public IHWTypeInfoHandler, public IHWDSafety {
public:
    static HWTypeInfoHandler* GetInstance();

    IHWTypeInfo* FindHWTypeInfo(const HWTypeIdentifier& unitID, const GUID& libraryGUID) override;
    IHWTypeInfo* LookUpHWTypeInfo(const HWTypeIdentifier& unitID, const GUID& libraryGUID) override;
    IHWTypeInfo* FindHWTypeInfoByGUID(const GUID& guid) override;
    IHWTypeInfo* GetUndefinedHWTypeInfo() override { return m_pUndefinedHWTypeInfo; }
    void RemoveHWTypeInfo(IHWTypeInfo*& typeInfo) override;
    void ResolveAutoAttachedSubTypes() override;
    uint32_t VerifyHWUnitInfoCRCs() override;

    // A type over the record, tied to the library's type object of the same identifier text.
    void CreateHWTypeInfo(HWUnitInfo*& record, HWLibraryUnit* library, CHWTypeInfo*& typeInfo);
    void AddHWTypeInfo(CHWTypeInfo* typeInfo);
    // The registered type with the same library type GUID.
    CHWTypeInfo* FindReplacedHWTypeInfo(CHWTypeInfo* newType);
    void CollectHWTypeInfosByIdentifier(const HWTypeIdentifier& unitID, HWTypeInfoList& typeInfos);
    // The new type takes over the old one's units and library type object; the old one is deleted.
    void ReplaceHWTypeInfo(CHWTypeInfo* newType, IHWTypeInfo*& oldType, bool update);

    // Module start: the settings, the module lists, the supported syntax in the session log.
    static void ReadSettings();
    // Module shut-down: phase 3 frees the module lists and their elements.
    static void ReleaseGlobalLists(int32_t phase);

    // The settings, read at each use; false before they are defined.
    static bool AllowAddClassicHWTypes();
    static bool AllowAddHWTypesFromAllLibraries();
    static bool PrintHWDAlarmsAndEvents();
    static bool HWDShowWarnings();

    const std::list<CHWTypeInfo*>& HWTypeInfos() const { return m_HWTypeInfos; }
    const std::list<CHWTypeInfo*>& AutoAttachingHWTypeInfos() const { return m_AutoAttachingHWTypeInfos; }
    const std::list<CHWTypeInfo*>& AutoAttachableHWTypeInfos() const { return m_AutoAttachableHWTypeInfos; }

private:
    // An identifier as its comparison sees it: the number when it has one, else the GUID.
    struct IdentifierKey {
        uint32_t number;
        GUID guid;
        friend bool operator==(const IdentifierKey&, const IdentifierKey&) = default;
    };
    struct IdentifierKeyHash {
        size_t operator()(const IdentifierKey& key) const;
    };
    static IdentifierKey KeyOf(const HWTypeIdentifier& unitID);

    HWTypeInfoHandler();
    ~HWTypeInfoHandler() override;

    // In registration order; the index below finds them by identifier without walking it.
    std::list<CHWTypeInfo*> m_HWTypeInfos;
    std::unordered_map<IdentifierKey, std::vector<CHWTypeInfo*>, IdentifierKeyHash> m_HWTypeInfosByID;
    std::unordered_map<CHWTypeInfo*, IdentifierKey> m_IdentifierKeys;
    CHWTypeInfo* m_pUndefinedHWTypeInfo;
    std::list<CHWTypeInfo*> m_AutoAttachingHWTypeInfos;
    std::list<CHWTypeInfo*> m_AutoAttachableHWTypeInfos;
};
