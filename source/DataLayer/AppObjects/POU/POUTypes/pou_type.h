#pragma once
// Program organisation unit types: functions, function blocks, programs, control modules and
// diagrams. Each carries the reservation part, its code blocks, the member lists its class has and,
// for single types, the init values of its instance tree. A reusable type lives in a unit's type
// container; a single type is the private type of exactly one instance, whose name, unit, protection
// and reservation it takes.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

class CodeBlockType;
class ISDataCollection;
class ProgInst;
class CMInst;
class DiagramInst;
class FBInst;
class Parameter;
class CommunicationVariable;
class Signal;

// The six operations of one member list: first, last, count, append, prepend and adopt a list.
#define POU_MEMBER_LIST_OPERATIONS(Name, Which, Element)                                                     \
    Element* First##Name() const {                                                                           \
        return static_cast<Element*>(FirstMember(MemberList::Which));                                        \
    }                                                                                                        \
    Element* Last##Name() const {                                                                            \
        return static_cast<Element*>(LastMember(MemberList::Which));                                         \
    }                                                                                                        \
    int32_t Count##Which() const {                                                                           \
        return CountMembers(MemberList::Which);                                                              \
    }                                                                                                        \
    void Append##Name(Element* element) {                                                                    \
        AppendMember(MemberList::Which, element);                                                            \
    }                                                                                                        \
    void Prepend##Name(Element* element) {                                                                   \
        PrependMember(MemberList::Which, element);                                                           \
    }                                                                                                        \
    void Insert##Name##After(Element* element, Element* predecessor) {                                       \
        LinkMemberAfter(MemberList::Which, element, predecessor);                                            \
    }                                                                                                        \
    void Adopt##Name##List(void** list) {                                                                    \
        AdoptMemberList(MemberList::Which, list);                                                            \
    }

class POUType : public ObjType, public Reservable {
public:
    ~POUType() override;

    bool IsPOUType() const override { return true; }
    int32_t GetSubKind() const override { return subKind_; }
    bool HasSubKind() const override { return subKind_ >= 1 && subKind_ <= 4; }
    bool IsInstantiable() const override { return true; }
    void GetGUID(GUID& guid) const override { ObjType::GetGUID(guid); }
    ObjInst* FindMember(const char* ident) const override;
    ObjInst* FindMemberByText(const char* text) const override;
    ObjInst* FindMemberEx(const char* name, int32_t* kind) const override;
    // The system-generated variable whose display name equals the name without regard to case.
    ObjInst* FindSysGenVarByDisplayName(const char* name) const;
    bool UsesType(const ObjType* type) override;
    void BuildMemberIndex() override;
    bool GetLayoutFlag() override;
    void DeleteProjGenVars() override;
    void CollectMessages(MessageBucket& bucket) override;
    int32_t ReplaceRecursiveTypes() override;
    ObjTypeCompilerData* CreateCompilerData() override;

    // The reservation part.
    void GetReservationName(CString& name) const override;
    Reservable* GetReservationOwner() override;
    bool HasPermission(int32_t operation) override;
    bool IsReservable() const override { return true; }
    bool HasOwnReservation() const override;
    // Whether the class can be reserved by itself at all.
    virtual bool IsSeparatelyReservable() const { return true; }

    // The code blocks.
    bool UnresolveCodeBlocks();
    bool ResolveCodeBlocks();
    void ResetCodeBlocks();
    CodeBlockType* FirstCodeBlock() const;
    int32_t CountCodeBlocks() const;
    // Links the block at the end and makes this type its owner.
    void AppendCodeBlock(CodeBlockType* block);
    // Moves every block of the list to the end, each owned by this type; frees the list's head.
    void AdoptCodeBlocks(void** list);

    POU_MEMBER_LIST_OPERATIONS(Program, Programs, ProgInst)
    POU_MEMBER_LIST_OPERATIONS(CMInst, CMInsts, CMInst)
    POU_MEMBER_LIST_OPERATIONS(DiagramInst, DiagramInsts, DiagramInst)
    POU_MEMBER_LIST_OPERATIONS(FBInst, FBInsts, FBInst)
    POU_MEMBER_LIST_OPERATIONS(Parameter, Parameters, Parameter)
    POU_MEMBER_LIST_OPERATIONS(ExternalVariable, ExternalVariables, ObjInst)
    POU_MEMBER_LIST_OPERATIONS(GlobalVariable, GlobalVariables, ObjInst)
    POU_MEMBER_LIST_OPERATIONS(CommunicationVariable, CommunicationVariables, CommunicationVariable)
    POU_MEMBER_LIST_OPERATIONS(Variable, Variables, ObjInst)
    POU_MEMBER_LIST_OPERATIONS(SysGenVar, SysGenVars, ObjInst)
    POU_MEMBER_LIST_OPERATIONS(ExtensibleParameter, ExtensibleParameters, Parameter)
    POU_MEMBER_LIST_OPERATIONS(Signal, Signals, Signal)

    // Deletes every system-generated variable, giving the scheduler a turn for each.
    void DeleteSysGenVars();

    // Forwarded to the compiler data, which is created on demand.
    void* FirstCodeItem();
    void* LastCodeItem();
    uint16_t GetRootWord();
    void SetRootWord(uint16_t word);
    uint16_t GetPOUWord();
    void SetPOUWord(uint16_t word);

    // The SFC references of function-block, program and module types (none in function types).
    void* FirstSeqRef() const;
    void* LastSeqRef() const;
    void AddSeqRef(void* reference);
    void* GetSeqRefList() const { return seqRefs_; }
    void ClearSeqRefs();
    void* FirstAuxItem() const;
    void* LastAuxItem() const;

    // Whether the class keeps that member list at all.
    bool HasMemberList(MemberList list) const { return (listMask_ & ListBit(list)) != 0; }

    virtual bool IsNonInstantiable() const { return false; }
    virtual void SetNonInstantiable(bool) {}
    virtual bool HasExtensibleParameters() const;
    // The function's result type code; 0 for other types.
    virtual int32_t GetResultTypeCode() const { return 0; }

    // Bits 0 to 5 of the POU flags.
    uint32_t GetPOUFlags() const { return pouFlags_; }
    void SetPOUFlags(uint32_t flags) { pouFlags_ = flags & 0x3F; }
    void SetSubKind(int32_t subKind) { subKind_ = subKind; }
    int32_t GetPOUValue(int index) const { return index == 0 ? valueA_ : valueB_; }
    void SetPOUValue(int index, int32_t value) { (index == 0 ? valueA_ : valueB_) = value; }
    // The third text; the setter stores a copy (null clears it).
    const CountedString* GetThirdText() const { return thirdText_; }
    void SetThirdText(const CountedString* text);
    ISDataCollection* GetInitValues() const { return initValues_; }
    void SetInitValues(ISDataCollection* collection);
    bool GetSimulationFlag() const { return simulation_; }
    void SetSimulationFlag(bool on) { simulation_ = on; }
    uint8_t GetPOUSpareFlag() const { return pouSpare_; }
    void SetPOUSpareFlag(uint8_t value) { pouSpare_ = value; }

protected:
    POUType(const char* ident, uint32_t lists);
    // Code blocks copied through the copy operation and owned by the new type; no generated
    // variables for project constants; a fresh reservation part; init values copied.
    POUType(const POUType& other);

    void** ListSlot(MemberList list) override;
    // The head of a list the class has (null while it was never created or when the class lacks it).
    void* ListHead(MemberList list) {
        void** slot = ListSlot(list);
        return slot != nullptr ? *slot : nullptr;
    }
    void AddLists(uint32_t lists) { listMask_ |= lists; }
    void RemoveLists(uint32_t lists) { listMask_ &= ~lists; }
    // Copies the other type's lists through the copy operation and adopts the copies.
    void CopyMembersFrom(const POUType& other, std::initializer_list<MemberList> lists);
    // For the single types: a new, empty init-value collection.
    void CreateInitValues();
    // Whether the class keeps SFC references and the further list.
    bool HasSeqRefList() const { return !IsFuncType(); }
    // The type whose member list holds this single type's instance.
    POUType* HolderOfSingleInstance() const;
    void FreeSeqRefs();
    void* auxItems_ = nullptr;

private:
    void* codeBlocks_ = nullptr;
    void* lists_[kMemberListCount] = {};
    uint32_t listMask_;
    uint32_t pouFlags_ = 0;
    int32_t subKind_ = 0;
    int32_t valueA_ = 0;
    pString thirdText_ = nullptr;
    int32_t valueB_ = 0;
    ISDataCollection* initValues_ = nullptr;
    bool simulation_ = false;
    uint8_t pouSpare_ = 0;
    void* seqRefs_ = nullptr;
};

// The same object seen as a POU type; the caller tests IsPOUType first.
POUType* CastToPOUType(ObjType* type);

// Member lists of the class families.
inline constexpr uint32_t kFBTypeLists =
    ListBit(MemberList::CMInsts) | ListBit(MemberList::FBInsts) | ListBit(MemberList::Parameters) |
    ListBit(MemberList::ExternalVariables) | ListBit(MemberList::Variables) |
    ListBit(MemberList::SysGenVars) | ListBit(MemberList::ExtensibleParameters) |
    ListBit(MemberList::ProjGenVars);
inline constexpr uint32_t kFuncTypeLists = ListBit(MemberList::Parameters) | ListBit(MemberList::ProjGenVars);
inline constexpr uint32_t kModTypeLists =
    ListBit(MemberList::CMInsts) | ListBit(MemberList::FBInsts) | ListBit(MemberList::Parameters) |
    ListBit(MemberList::ExternalVariables) | ListBit(MemberList::Variables) |
    ListBit(MemberList::SysGenVars) | ListBit(MemberList::ProjGenVars);
inline constexpr uint32_t kSingleTypeLists =
    ListBit(MemberList::CommunicationVariables) | ListBit(MemberList::Signals);
