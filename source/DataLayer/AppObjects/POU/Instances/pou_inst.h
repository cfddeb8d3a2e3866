#pragma once
// Instances of POU types: function-block and program instances, control-module and diagram
// instances. They carry an identity of their own and the task they run with; function-block and
// module instances hold their parameter connections.

#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"

class POUInst : public ObjInst {
public:
    ~POUInst() override;

    bool IsPOUInst() const override { return true; }
    bool IsOfInstantiableType() const override;
    void ResetAllocation() override;
    ObjInstCompilerData* CreateCompilerData() override;

    virtual bool IsOfNonInstantiableType() const;
    // The parameter connections and the further members of function-block and module instances.
    virtual void* FirstParAlias() const { return nullptr; }
    virtual void* FirstInstMember() const { return nullptr; }
    // The first of the instance's further members named so: a quoted name must match exactly, any
    // other without regard to case. Null when none.
    ObjInst* FindInListByName(const char* ident) const;

    // The task the instance runs with: its qualifier and name (null when none).
    const char* GetTaskQualifier() const { return taskQualifier_; }
    const char* GetTaskName() const { return taskName_; }
    void SetWithTask(const char* qualifier, const char* name);

    const GUID& GetInstGUID() const { return guid_; }
    void SetInstGUID(const GUID& guid) { guid_ = guid; }
    void NewGUID();
    // Whether the current user may perform the operation on the object of the instance's GUID.
    bool UserAllowed(int32_t operation) const;

    // Three flags (1, 0, 0 when new) and a word kept with the instance. While the second flag is
    // set, binding to a POU type copies bit 1 of the type's POU flags into the first and clears it.
    uint8_t GetInstFlag(int index) const { return flags_[index % 3]; }
    void SetInstFlag(int index, uint8_t value) { flags_[index % 3] = value; }
    uint16_t GetInstWord() const { return word_; }
    void SetInstWord(uint16_t word) { word_ = word; }

protected:
    explicit POUInst(const char* ident);
    // The flags and the word; the task duplicated; a zero identity (the storage gives one).
    POUInst(const POUInst& other);
    void AdjustToType(ObjType* type) override;

private:
    char* taskQualifier_ = nullptr; // identifier elements
    char* taskName_ = nullptr;
    GUID guid_;
    uint8_t flags_[3] = {1, 0, 0};
    uint16_t word_ = 0;
};

// The parameter connections (aliases) and further members of function-block and module instances.
class AliasHolder {
public:
    void* ParAliasList() const { return parAliases_; }
    // The list head itself, for the connection operations that exchange whole lists.
    void** ParAliasSlot() { return &parAliases_; }
    void* InstMemberList() const { return instMembers_; }
    // Links a parameter connection at the end (the list is created on demand).
    void AppendParAlias(void* alias);
    void AppendInstMember(void* member);

protected:
    AliasHolder() = default;
    // The elements are copied one by one through the copy operation.
    AliasHolder(const AliasHolder& other);
    ~AliasHolder();
    AliasHolder& operator=(const AliasHolder&) = delete;

private:
    void* instMembers_ = nullptr;
    void* parAliases_ = nullptr;
};

class FBInst : public POUInst, public AliasHolder {
public:
    MODEL_HEAP_ALLOCATION(vFBInst)
    explicit FBInst(const char* ident) : POUInst(ident) {}

    ObjInst* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsFBInst() const override { return true; }
    int32_t GetIdClass() const override { return 3; }
    void* FirstParAlias() const override;
    void* FirstInstMember() const override;
    ObjInstCompilerData* CreateCompilerData() override;

    bool GetFBFlag() const { return fbFlag_; }
    void SetFBFlag(bool on) { fbFlag_ = on; }

protected:
    FBInst(const FBInst& other) = default;

private:
    bool fbFlag_ = false;
};

class ProgInst final : public FBInst {
public:
    MODEL_HEAP_ALLOCATION(vProgInst)
    explicit ProgInst(const char* ident) : FBInst(ident) {}

    ObjInst* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    // The instance side differs from the type side: program types are function-block types.
    bool IsFBInst() const override { return false; }
    bool IsProgInst() const override { return true; }
    int32_t GetIdClass() const override { return 4; }
    ObjInstCompilerData* CreateCompilerData() override;

private:
    ProgInst(const ProgInst& other) = default;
};

class ModInst : public POUInst, public AliasHolder {
public:
    bool IsModInst() const override { return true; }
    void* FirstParAlias() const override;
    void* FirstInstMember() const override;
    ObjInstCompilerData* CreateCompilerData() override;

protected:
    explicit ModInst(const char* ident) : POUInst(ident) {}
    ModInst(const ModInst& other) = default;
};

class MemberBuilder;
struct StoredCMInstTexts;

class CMInst final : public ModInst {
public:
    MODEL_HEAP_ALLOCATION(vCMInst)
    explicit CMInst(const char* ident) : ModInst(ident) {}
    ~CMInst() override;

    ObjInst* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsCMInst() const override { return true; }
    int32_t GetIdClass() const override { return 1; }

    // The instance's picture, a heap object of the diagram editor that the instance owns.
    void* GetPicture() const { return picture_; }
    void SetPicture(void* picture) { picture_ = picture; }

    // An instance a reader of stored or imported applications made takes its stored texts: the task
    // (when a valid name), the description, the picture (refreshing the holding module type's own),
    // its visibility, the GUID (when its text parses), the option bytes and the levels; the reader's
    // record then builds the connections of this instance.
    void SetFromStoredTexts(const StoredCMInstTexts& texts, MemberBuilder& record);

private:
    CMInst(const CMInst& other);

    void* picture_ = nullptr;
};

class DiagramInst final : public ModInst {
public:
    MODEL_HEAP_ALLOCATION(vDiagramInst)
    explicit DiagramInst(const char* ident) : ModInst(ident) {}

    ObjInst* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsDiagramInst() const override { return true; }
    int32_t GetIdClass() const override { return 2; }

    // The sub-kind of the bound type (0 without type).
    virtual int32_t GetTypeSubKind() const;
    virtual void SetTypeSubKind(int32_t subKind);

    // The batch-object kind of the diagram (0 none, 1 to 10).
    int32_t GetBatchObjectKind() const { return batchKind_; }
    void SetBatchObjectKind(int32_t kind) { batchKind_ = kind; }

private:
    DiagramInst(const DiagramInst& other) = default;

    int32_t batchKind_ = 0;
};
