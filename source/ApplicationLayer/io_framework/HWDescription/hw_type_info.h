#pragma once
// The run-time face of one parsed hardware unit type: it owns the parsed record, is tied to the
// hardware library's type object, keeps the hardware units that use the type and the sub-types
// auto-attached to it. Everything outside the hardware definitions reaches a type through IHWTypeInfo;
// the registry creates and deletes the objects, except the simulation clones, which answer every
// question from the type they were cloned from.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"

#include <cstdint>
#include <list>
#include <map>

struct AutoAttachEntry;
struct HWUnitInfo;

using HWTypeInfoList = std::list<IHWTypeInfo*>;
using HWPositionList = std::list<uint16_t>;

// The file objects of a library type object that the file operations select.
enum HWTypeFileKind : int32_t {
    kPHControllerFileKind = 0, // the first controller protocol-handler file
    kPHTavrinFileKind = 1,
    kFWFileKind = 3,
    kUpdateFileKind = 4,
    kHWDFileKind = 6,
};

class IHWTypeInfo {
public:
    virtual ~IHWTypeInfo() = default;

    // The unit identifier's number is -1, that of the built-in undefined type.
    virtual bool IsUndefinedType() = 0;
    // The GUID of the library type object; zero without one.
    virtual void GetHWTypeGUID(GUID& guid) = 0;
    virtual HWUnitInfo* GetHWUnitInfoReference() = 0;
    virtual HWType* GetHWType() = 0;
    virtual HWType* SetHWType(HWType* hwType) = 0;
    // Insertion order, each unit once.
    virtual void AddHWUnitReference(CC_Objects::IHWUnit* unit) = 0;
    virtual void RemoveHWUnitReference(CC_Objects::IHWUnit* unit) = 0;
    // The units of the old type move to this one and rebuild their type data from this record.
    virtual void TakeOverFrom(IHWTypeInfo* pHWTypeInfoOld) = 0;
    // The identity of the hardware library that holds the library type object; zero without one.
    virtual void GetLibraryGUID(GUID& guid) = 0;
    virtual bool HasSameHWTypeGUID(IHWTypeInfo* other) = 0;
    virtual bool HasHWTypeGUID(const GUID& guid) = 0;
    virtual bool IsInLibrary(const GUID& libraryGUID) = 0;
    // Types that may sit under this type (appended; the list is not emptied).
    virtual void GetPossibleSubTypes(HWTypeInfoList& subTypes) = 0;
    virtual void GetPossibleSubTypesAtPosition(HWTypeInfoList& subTypes, uint16_t position) = 0;
    // Positions under the parent where a unit of this type may go.
    virtual void GetPossiblePositions(CC_Objects::IHWUnit* parent, HWPositionList& positions) = 0;
    virtual void GetRedundantPartnerPositions(CC_Objects::IHWUnit* parent, uint16_t position,
                                              HWPositionList& positions) = 0;
    virtual HWUnitReferenceList& GetHWUnitReferences() = 0;
    virtual bool HasHWUnitReferences() = 0;
    virtual bool IsUsedInHWConfiguration(CC_Objects::IHWConfiguration* configuration) = 0;
    // E_FAIL with the text unchanged when the kind selects no file.
    virtual HRESULT GetFileName(int32_t kind, CString& fileName) = 0;
    virtual HRESULT GetFileVersion(int32_t kind, CString& version) = 0;
    // "0.0.0.0" unless a compatible controller protocol-handler file is found; always 0.
    virtual HRESULT GetCompatiblePHControllerFileVersion(uint32_t versionA, uint32_t versionB,
                                                         const CString& buildVersion, CString& version) = 0;
    // 0 when the kind selects no file.
    virtual int64_t GetFileTimeStamp(int32_t kind) = 0;
    virtual int64_t GetCompatiblePHControllerFileTimeStamp(uint32_t versionA, uint32_t versionB,
                                                           const CString& buildVersion) = 0;
    // "0.0.0.0" without a firmware file.
    virtual CString& GetFirmwareBuildVersion(CString& version) = 0;
    virtual bool IsNotInsertable() = 0;
    // Empty without a library.
    virtual CString& GetLibraryName(CString& name) = 0;
    virtual bool IsSimulationClone() = 0;
};

class CHWTypeInfo : public IHWTypeInfo {
public:
    // Takes the record over and points it back at this object; the caller's pointer stays as it is.
    explicit CHWTypeInfo(HWUnitInfo*& record);
    // Units that still use the type fall back to the undefined type; the record is released.
    ~CHWTypeInfo() override;
    CHWTypeInfo(const CHWTypeInfo&) = delete;
    CHWTypeInfo& operator=(const CHWTypeInfo&) = delete;

    // A type without record of its own that answers from the source.
    static CHWTypeInfo* CreateSimulationClone(IHWTypeInfo* source);

    bool IsUndefinedType() override;
    void GetHWTypeGUID(GUID& guid) override;
    HWUnitInfo* GetHWUnitInfoReference() override;
    HWType* GetHWType() override { return m_pHWType; }
    HWType* SetHWType(HWType* hwType) override;
    void AddHWUnitReference(CC_Objects::IHWUnit* unit) override;
    void RemoveHWUnitReference(CC_Objects::IHWUnit* unit) override;
    void TakeOverFrom(IHWTypeInfo* pHWTypeInfoOld) override;
    void GetLibraryGUID(GUID& guid) override;
    bool HasSameHWTypeGUID(IHWTypeInfo* other) override;
    bool HasHWTypeGUID(const GUID& guid) override;
    bool IsInLibrary(const GUID& libraryGUID) override;
    void GetPossibleSubTypes(HWTypeInfoList& subTypes) override;
    void GetPossibleSubTypesAtPosition(HWTypeInfoList& subTypes, uint16_t position) override;
    void GetPossiblePositions(CC_Objects::IHWUnit* parent, HWPositionList& positions) override;
    void GetRedundantPartnerPositions(CC_Objects::IHWUnit* parent, uint16_t position,
                                      HWPositionList& positions) override;
    HWUnitReferenceList& GetHWUnitReferences() override;
    bool HasHWUnitReferences() override;
    bool IsUsedInHWConfiguration(CC_Objects::IHWConfiguration* configuration) override;
    HRESULT GetFileName(int32_t kind, CString& fileName) override;
    HRESULT GetFileVersion(int32_t kind, CString& version) override;
    HRESULT GetCompatiblePHControllerFileVersion(uint32_t versionA, uint32_t versionB,
                                                 const CString& buildVersion, CString& version) override;
    int64_t GetFileTimeStamp(int32_t kind) override;
    int64_t GetCompatiblePHControllerFileTimeStamp(uint32_t versionA, uint32_t versionB,
                                                   const CString& buildVersion) override;
    CString& GetFirmwareBuildVersion(CString& version) override;
    bool IsNotInsertable() override;
    CString& GetLibraryName(CString& name) override;
    bool IsSimulationClone() override { return m_pCloneSource != nullptr; }

    // Enters every candidate whose AutoAttachTo GUID one of this type's auto-attach entries names; the
    // first matching entry stays.
    void BuildAutoAttachedSubTypes(const std::list<CHWTypeInfo*>& candidates);
    void RemoveAutoAttachedSubType(CHWTypeInfo* subType);
    const std::map<CHWTypeInfo*, AutoAttachEntry*>& AutoAttachedSubTypes() const {
        return m_AutoAttachedSubTypes;
    }
    // The auto-attach tests; a clone answers from the type it was made from. Without a position the
    // question is whether the sub-type is auto-attached at all. The sub-type must be auto-attached to
    // this type (a fatal check); IsAutoAttachedSubTypeAt asks that first.
    bool IsAutoAttachPositionAllowed(IHWTypeInfo* subType, const uint16_t* position);
    bool IsAutoAttachedSubTypeAt(IHWTypeInfo* subType, const uint16_t* position);
    // Appends the auto-attached sub-types allowed at the position that the list does not hold yet.
    void CollectAutoAttachedSubTypes(HWTypeInfoList& subTypes, const uint16_t* position);

    // The file object of a kind; null when the kind selects none or there is no library type object.
    HWFileObject* GetFileObject(int32_t kind);
    // The first controller protocol-handler file that loads and fits the controller's versions.
    HWFileObject* FindCompatiblePHControllerFile(uint32_t versionA, uint32_t versionB,
                                                 const CString& buildVersion);

private:
    HWUnitInfo* puHWUnitInfo;
    HWType* m_pHWType;
    HWUnitReferenceList m_HWUnitReferences;
    std::map<CHWTypeInfo*, AutoAttachEntry*> m_AutoAttachedSubTypes;
    CHWTypeInfo* m_pCloneSource;

    // The type whose auto-attach map answers: the clone source for a clone.
    CHWTypeInfo* AutoAttachOwner();
};
