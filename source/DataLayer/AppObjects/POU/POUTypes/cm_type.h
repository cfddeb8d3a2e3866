#pragma once
// Control-module types: reusable ones in a unit's type container, and the single module type of one
// control-module instance. A control-module type keeps the single types of its sub-module instances
// in a list of its own, found by GUID, and owns its diagram picture.

#include "source/DataLayer/AppObjects/POU/POUTypes/mod_type.h"

class CMType : public ModType {
public:
    ~CMType() override;

    bool IsCMType() const override { return true; }
    int32_t GetIdClass() const override { return kIdClassCM; }
    void VisitMemberLists(IPOUVisitor& visitor) override;

    // The single module types of the control-module instances.
    void* GetSingleModTypeList() const { return singleModTypes_; }
    ObjType* FindSingleModTypeByGUID(const GUID& guid) const;
    // The picture of the diagram editor, owned.
    void* GetPicture() const { return picture_; }
    void SetPicture(void* picture) { picture_ = picture; }
    bool GetCMFlag() const { return cmFlag_; }
    void SetCMFlag(bool on) { cmFlag_ = on; }

protected:
    CMType(const char* ident, uint32_t lists) : ModType(ident, lists) {}
    // The list of single module types rebuilt from the copied instances, the picture copied and
    // handed to the diagram editor.
    CMType(const CMType& other);
    // A control-module instance brings its single module type into the list.
    void BeforeLinkMember(MemberList list, void* element) override;

private:
    void RegisterSingleModType(ObjInst* instance);

    void* singleModTypes_ = nullptr;
    void* picture_ = nullptr;
    bool cmFlag_ = false;
};

class ReusableModType final : public CMType {
public:
    MODEL_HEAP_ALLOCATION(vReusableModType)
    explicit ReusableModType(const char* ident) : CMType(ident, kModTypeLists) {}

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsReusableModType() const override { return true; }
    const char* GetKindAbbreviation() const override;
    ObjTypeCompilerData* CreateCompilerData() override;

private:
    ReusableModType(const ReusableModType& other) = default;
};

class SingleModType : public CMType {
public:
    MODEL_HEAP_ALLOCATION(vSingleModType)
    explicit SingleModType(const char* ident);
    ~SingleModType() override;

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    void VisitMemberLists(IPOUVisitor& visitor) override;
    bool IsSingleModType() const override { return true; }
    bool IsReusable() const override { return false; }
    bool IsSeparatelyReservable() const override { return false; }
    // "SM_" and the GUID, whatever the instance is called.
    CString GetStorageBaseName() const override;
    const char* GetKindAbbreviation() const override;
    // The protection of the type that holds the instance, when there is one.
    bool IsProtected() const override;
    void SetProtected(bool) override {}
    Reservable* GetReservationOwner() override;
    ObjTypeCompilerData* CreateCompilerData() override;

    virtual void* GetCommunicationVariableList();
    void* GetSignalList() { return ListHead(MemberList::Signals); }

protected:
    SingleModType(const char* ident, uint32_t lists);
    SingleModType(const SingleModType& other);
};
