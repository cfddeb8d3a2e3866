#pragma once
// The base of every type of the model, data type or POU type. A type is a typed-heap element of its
// own class's element type, lives in one list of its owner (a unit's type container, or the list of
// single module types of a control-module type) and is created and destroyed explicitly. It keeps the
// chain of the instances bound to it, but does not own them: destroying a type unbinds them.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"

#include <cstdint>
#include <initializer_list>

class IPOUVisitor;
class ObjInst;
class ProjGenVar;
class SourceCodeUnit;
class ObjTypeCompilerData;
class MemberIndex;
class TypeDefs;

// Id classes of types: which list of a type container a type belongs to.
inline constexpr int32_t kIdClassData = 0;
inline constexpr int32_t kIdClassCM = 1;
inline constexpr int32_t kIdClassDiagram = 2;
inline constexpr int32_t kIdClassFB = 3;
inline constexpr int32_t kIdClassProgram = 4;
inline constexpr int32_t kIdClassFunction = 5;

// Type ids of the built-in types and of the hardware I/O types.
inline constexpr int32_t kFirstBuiltInTypeId = 100000;
inline constexpr int32_t kLastBuiltInTypeId = 100016;
inline constexpr int32_t kFirstIOTypeId = 200000;
inline constexpr int32_t kLastIOTypeId = 200012;

// SIL levels of types and instances.
inline constexpr int32_t kSILNone = 0;
inline constexpr int32_t kSIL2 = 1;
inline constexpr int32_t kSIL3 = 2;

class ObjType : public HeapObj {
public:
    // From a 32-character identifier; a fresh GUID and stamps of the current time.
    explicit ObjType(const char* ident);
    ObjType& operator=(const ObjType&) = delete;
    ~ObjType() override;

    // A new, unlinked object of the same class without instances, messages or compiler data; null
    // when it cannot be made.
    virtual ObjType* Clone() const = 0;
    virtual void* Accept(IPOUVisitor& visitor) = 0;
    // Hands every member of every member list to the visitor, in the class's order.
    virtual void VisitMemberLists(IPOUVisitor& visitor) = 0;

    // Kind tests: each class answers true for its own test and its bases' tests.
    virtual bool IsPOUType() const { return false; }
    virtual bool IsProgType() const { return false; }
    virtual bool IsReusableProgType() const { return false; }
    virtual bool IsSingleProgType() const { return false; }
    virtual bool IsModType() const { return false; }
    virtual bool IsCMType() const { return false; }
    virtual bool IsReusableModType() const { return false; }
    virtual bool IsSingleModType() const { return false; }
    virtual bool IsRootModType() const { return false; }
    virtual bool IsDiagramType() const { return false; }
    virtual bool IsReusableDiagramType() const { return false; }
    virtual bool IsSingleDiagramType() const { return false; }
    virtual bool IsFBType() const { return false; }
    virtual bool IsFuncType() const { return false; }
    virtual bool IsExFuncType() const { return false; }
    virtual bool IsDataType() const { return false; }
    virtual bool IsSimpleType() const { return false; }
    virtual bool IsStructType() const { return false; }
    virtual bool IsArrayType() const { return false; }
    virtual bool IsAliasType() const { return false; }

    virtual int32_t GetSubKind() const { return 0; }
    virtual bool HasSubKind() const { return false; }
    // False for the private types of one instance (single types).
    virtual bool IsReusable() const { return true; }
    virtual bool IsBuiltInType() const;
    virtual int32_t GetIdClass() const = 0;
    virtual bool IsInstantiable() const { return false; }
    virtual bool IsElementary() const { return false; }

    // The unit's qualifier, ".", the name; a single type answers its single instance's full name.
    virtual CString GetQualifiedName() const;
    // The unit's name (empty in the system library or without unit) and the name with the owners of a
    // nested single type in front (CM1.CM2), up to a reusable type or the root module type.
    void GetFullName(CString* unitText, CString* name) const;
    // The full name with the owning unit's name and "." in front, except in the system library and
    // for the root module type; the unit-qualified form keeps the prefix in the system library too.
    CString GetQualifiedFullName() const;
    CString GetUnitQualifiedFullName() const;
    // For a single type, the type that holds its single instance; null for reusable or unbound types.
    ObjType* GetOwnerType() const;
    // The owning unit is the system library; without unit, true only when there is no system library.
    bool IsInSystemLibrary() const;
    // The first part of the description (empty when none).
    void GetDescriptionString(pString text) const;
    virtual void GetNameString(pString text) const;
    virtual const char* GetKindAbbreviation() const = 0;
    virtual CString GetStorageBaseName() const;
    // The storage base name, ".", the kind abbreviation (Motor.dt).
    virtual CString GetStorageName() const;
    virtual CString GetUnitSourceCodePath() const;
    virtual CString GetUnitPrefixedFileName() const;
    virtual int32_t GetTypeCode() const { return 0; }
    virtual bool GetLayoutFlag() { return false; }
    virtual bool IsProtected() const { return protected_; }
    virtual void SetProtected(bool on) { protected_ = on; }
    virtual void GetGUID(GUID& guid) const;

    // The member of that identifier, or null.
    virtual ObjInst* FindMember(const char* ident) const;
    virtual ObjInst* FindMemberByText(const char* text) const;
    // Through the member index when there is one; kind receives the member list's number (4
    // parameter, 5 communication variable, 6 external, 7 global, 8 variable, 10 system-generated, 12
    // extensible parameter; 0 for a structure component). Null for a blank name.
    virtual ObjInst* FindMemberEx(const char* name, int32_t* kind) const;
    // Whether a member's type is the given type or uses it, at any depth; cycles end the walk.
    virtual bool UsesType(const ObjType* type);
    virtual void BuildMemberIndex() {}
    virtual void ClearCache();
    // A change of the type: structural (code 3) or of the revision only (code 4).
    virtual void ReportChange(bool structural);

    // The variables generated for project constants that the type uses.
    ProjGenVar* FirstProjGenVar() const;
    ProjGenVar* LastProjGenVar() const;
    int32_t CountProjGenVars() const;
    void AppendProjGenVar(ProjGenVar* variable);
    void PrependProjGenVar(ProjGenVar* variable);
    void AdoptProjGenVarList(void** list);
    virtual void DeleteProjGenVars() {}

    // Copies the type's messages into the bucket, then drops the level-0 messages there.
    virtual void CollectMessages(MessageBucket& bucket);
    // Binds members that close a cycle of types to the recursive placeholder; the number replaced.
    virtual int32_t ReplaceRecursiveTypes() = 0;
    virtual ObjTypeCompilerData* CreateCompilerData() = 0;

    // Name: the own identifier of a reusable type, the single instance's for a single type.
    CString GetName() const;
    void GetIdent(char* ident) const;
    const char* OwnIdent() const { return name_; }
    void SetIdent(const char* ident);

    // The description, a long text that the type owns.
    const void* GetDescription() const { return description_; }
    void SetDescription(void* text);
    void* DuplicateDescription() const;

    // The unit that holds the type; for a single type the unit found through its single instance.
    SourceCodeUnit* GetOwningUnit() const { return unit_; }
    void SetOwningUnit(SourceCodeUnit* unit) { unit_ = unit; }
    SourceCodeUnit* GetSourceCodeUnit() const;
    // The type container whose lists hold the type (set by the container).
    TypeDefs* GetContainer() const { return container_; }
    void SetContainer(TypeDefs* container) { container_ = container; }

    // The chain of bound instances; a single type's chain holds its single instance.
    ObjInst* FirstInstance() const { return firstInstance_; }
    ObjInst* LastInstance() const { return lastInstance_; }
    int32_t GetInstanceCount() const { return instanceCount_; }
    ObjInst* GetSingleInstance() const { return firstInstance_; }

    int32_t GetSILLevel() const { return silLevel_; }
    void SetSILLevel(int32_t level) { silLevel_ = level; }
    bool IsVisible() const { return public_; }
    void SetVisible(bool on) { public_ = on; }
    bool GetShown() const { return shown_; }
    void SetShown(bool on) { shown_ = on; }
    int32_t GetTypeId() const { return typeId_; }
    void SetTypeId(int32_t id) { typeId_ = id; }
    int32_t GetProductMask() const { return productMask_; }
    void SetProductMask(int32_t mask) { productMask_ = mask; }
    int32_t GetLoadState() const { return loadState_; }
    void SetLoadState(int32_t state) { loadState_ = state; }
    void NewGUID();
    void SetGUID(const GUID& guid) { guid_ = guid; }
    const GUID& GUIDRef() const { return guid_; }

    ChangeStamp& GetDeclarationStamp() { return declarationStamp_; }
    ChangeStamp& GetInterfaceStamp() { return interfaceStamp_; }
    const ChangeStamp& GetDeclarationStamp() const { return declarationStamp_; }
    const ChangeStamp& GetInterfaceStamp() const { return interfaceStamp_; }

    MessageBucket& GetMessages() { return messages_; }
    void ClearMessages() { messages_.Clear(); }
    // A message about the variable table into the type's own bucket, with the unit, POU and table
    // context entries; the two numbers become its decimal parameters.
    void ReportVariableTableMessage(int32_t number, int32_t first, int32_t second);

    // A second text; the type has one when it is present and not blank. Not copied.
    bool HasSecondText() const;
    void SetSecondText(const char* text);

    // The cached compiler-data companion, created on first use.
    ObjTypeCompilerData* GetCompilerData();
    ObjTypeCompilerData* PeekCompilerData() const { return compilerData_; }

    bool HasMemberIndex() const { return memberIndex_ != nullptr; }
    // Enters a member that a compiler added under its name, when the type keeps a member index.
    void AddToMemberIndex(ObjInst* member, int32_t listNumber);

    // Runs ReplaceRecursiveTypes once per pass of the breaker.
    int32_t RunReplaceRecursiveTypesOnce();

    // The "<Undefined>" or "<Recursive>" type of the type's own id class.
    bool IsUndefinedType() const;
    bool IsRecursiveType() const;
    bool IsPlaceholderType() const { return IsUndefinedType() || IsRecursiveType(); }
    // Whether the type may be edited at all (the placeholders always may).
    bool IsEditPermitted() const { return editPermitted_; }
    void SetEditPermitted(bool on) { editPermitted_ = on; }

    // Values kept for the storage and the editors: copied with the type, or zeroed on copy.
    uint8_t GetSpareFlag() const { return spareFlag_; }
    void SetSpareFlag(uint8_t value) { spareFlag_ = value; }
    int32_t GetStorageValue(int index) const { return storageValues_[index & 1]; }
    void SetStorageValue(int index, int32_t value) { storageValues_[index & 1] = value; }
    uint32_t GetAuxWord(int index) const { return auxWords_[index & 1]; }
    void SetAuxWord(int index, uint32_t value) { auxWords_[index & 1] = value; }
    uint32_t GetSpareWord() const { return spareWord_; }
    void SetSpareWord(uint32_t value) { spareWord_ = value; }
    uint8_t GetSpareByte() const { return spareByte_; }
    void SetSpareByte(uint8_t value) { spareByte_ = value; }

    // A text that locks the type against editing while it is not empty; not copied.
    const CString& GetLockText() const { return lockText_; }
    void SetLockText(const CString& text) { lockText_ = text; }

    // What the storage keeps of the type's own document: its save date (0 until it was read) and
    // its source-code status (1 read or written, 2 refused).
    uint64_t GetSaveDate() const { return saveDate_; }
    void SetSaveDate(uint64_t date) { saveDate_ = date; }
    int32_t GetSourceCodeStatus() const { return sourceCodeStatus_; }
    void SetSourceCodeStatus(int32_t status) { sourceCodeStatus_ = status; }
    // The current UTC time (day number, millisecond of the day) into the two storage values; the time
    // service's status, 0 on success (both values 0 on failure). The source-code writer stamps each
    // type it writes.
    int32_t StampWriteTime();

protected:
    // A copy for Clone: the same name, description (duplicated), unit, flags, ids and storage values;
    // everything else starts as at construction.
    ObjType(const ObjType& other);

    // The head of one of the type's member lists; null when the class does not have that list.
    virtual void** ListSlot(MemberList) { return nullptr; }
    // Called before an element is linked into a list of this type.
    virtual void BeforeLinkMember(MemberList, void*) {}

    void* FirstMember(MemberList list) const;
    void* LastMember(MemberList list) const;
    int32_t CountMembers(MemberList list) const;
    void AppendMember(MemberList list, void* element) { LinkMember(list, element, false); }
    void PrependMember(MemberList list, void* element) { LinkMember(list, element, true); }
    // After the predecessor when it is a member of that list; first without one, last with another.
    void LinkMemberAfter(MemberList list, void* element, void* predecessor);
    void AdoptMemberList(MemberList list, void** from);
    // Deletes every element of the lists, in order, through the delete operation and frees the heads.
    void DeleteMembers(std::initializer_list<MemberList> lists);

    // The walk shared by UsesType: true at the first member whose type is t or uses t.
    bool ListUsesType(const void* list, const ObjType* type) const;
    // Enters a list's members into the member index.
    void IndexList(const void* list, int32_t listNumber);
    MemberIndex* EnsureMemberIndex();
    // The walk of ReplaceRecursiveTypes over one list.
    int32_t ReplaceRecursiveInList(const void* list);
    // Sets or clears the walk mark of UsesType; true when it was set already.
    bool MarkVisiting(bool on);
    bool IsVisiting() const { return visiting_; }

    MemberIndex* memberIndex_ = nullptr;

private:
    friend class ObjInst;
    void SetHoldingType(MemberList list, void* element);
    void LinkMember(MemberList list, void* element, bool atFront);
    void ChainAppend(ObjInst* instance);
    void ChainRemove(ObjInst* instance);
    void StartIdentity();

    bool protected_ = false;
    int32_t silLevel_ = kSILNone;
    uint8_t spareFlag_ = 0;
    char name_[kIdentLength];
    void* description_ = nullptr;
    SourceCodeUnit* unit_ = nullptr;
    ObjInst* lastInstance_ = nullptr;
    ObjInst* firstInstance_ = nullptr;
    int32_t instanceCount_ = 0;
    bool public_ = true;
    bool shown_ = true;
    int32_t typeId_ = 0;
    int32_t productMask_ = -1;
    bool visiting_ = false;
    uint32_t auxWords_[2] = {0, 0};
    uint8_t spareByte_ = 0;
    ChangeStamp declarationStamp_;
    ChangeStamp interfaceStamp_;
    MessageBucket messages_;
    uint32_t replacePass_ = 0;
    bool replaceBusy_ = false;
    GUID guid_;
    int32_t storageValues_[2] = {0, 0};
    int32_t loadState_ = 0;
    pString secondText_ = nullptr;
    ObjTypeCompilerData* compilerData_ = nullptr;
    uint32_t spareWord_ = 0;
    TypeDefs* container_ = nullptr;
    bool editPermitted_ = false;
    uint64_t saveDate_ = 0;
    int32_t sourceCodeStatus_ = 0;
    CString lockText_;
};
