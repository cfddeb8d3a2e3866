#pragma once
// The SFC structure of a sequence block: element lists (the root block among them) holding steps,
// transitions, simultaneous and selection branch groups (each branch an element list), subsequences
// and empty elements. Every walk over it is a visitor that the nodes call while they accept it. The
// compiler adds what it compiles from the structure; the structure itself is the model's.

#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/sequence_node.h"

#include <cstdint>
#include <memory>
#include <vector>

class CodeBlockType;
class ObjInst;
class SeqAlternative;
class SeqBlock;
class SeqElem;
class SeqList;
class SeqMacro;
class SeqParallel;
class SeqStep;
class SeqTrans;

// Callbacks in the order the nodes call them; every callback a visitor does not name does nothing.
class SeqNodeVisitor {
public:
    virtual ~SeqNodeVisitor() = default;
    virtual bool Proceed() { return true; }
    virtual void BeginList(SeqList&) {}
    virtual void EndList(SeqList&) {}
    virtual void BeginBlock(SeqBlock&) {}
    virtual void EndBlock(SeqBlock&) {}
    virtual void VisitStep(SeqStep&) {}
    virtual void VisitTransition(SeqTrans&) {}
    virtual void BeginSimultaneous(SeqParallel&) {}
    virtual void EndSimultaneous(SeqParallel&) {}
    virtual void BeginSimultaneousBranch(SeqList&) {}
    virtual void EndSimultaneousBranch(SeqList&) {}
    virtual void BeginSelection(SeqAlternative&) {}
    virtual void EndSelection(SeqAlternative&) {}
    virtual void BeginSelectionBranch(SeqList&) {}
    virtual void EndSelectionBranch(SeqList&) {}
    virtual void BeginSubSequence(SeqMacro&) {}
    virtual void EndSubSequence(SeqMacro&) {}
};

enum class SeqNodeKind : uint8_t {
    List,
    Block,
    Step,
    Transition,
    Simultaneous,
    Selection,
    SubSequence,
    Empty
};

class SeqNode : public virtual SeqNodeBase {
public:
    SeqNode(const SeqNode&) = delete;
    SeqNode& operator=(const SeqNode&) = delete;

    SeqNodeKind Kind() const { return kind_; }
    bool IsList() const { return kind_ == SeqNodeKind::List || kind_ == SeqNodeKind::Block; }
    bool IsBlock() const { return kind_ == SeqNodeKind::Block; }
    bool IsElem() const { return !IsList(); }
    bool IsStepNode() const override { return kind_ == SeqNodeKind::Step; }
    bool IsTransitionNode() const override { return kind_ == SeqNodeKind::Transition; }
    bool IsSimultaneous() const { return kind_ == SeqNodeKind::Simultaneous; }
    bool IsSelection() const { return kind_ == SeqNodeKind::Selection; }
    bool IsSubSequence() const { return kind_ == SeqNodeKind::SubSequence; }

    SeqNode* GetParent() const { return parent_; }
    void SetParent(SeqNode* parent) { parent_ = parent; }
    // The root block through the parents; null for a node outside a block.
    SeqBlock* GetRootBlock() const;
    POUType* GetOwnerPOU() const override;

    void GetNodeName(char* ident) const override { CopyIdent(name_, ident); }
    const char* NameIdent() const { return name_; }
    CString GetNameText() const;
    void SetName(const char* ident) { CopyIdent(ident, name_); }

    virtual void Accept(SeqNodeVisitor& visitor) = 0;

    // The editors' layout: three pairs of words, and a flag byte with a saved copy.
    void GetLayout(int32_t words[6]) const;
    void SetLayout(const int32_t words[6]);
    uint8_t GetFlag() const { return flag_; }
    void SetFlag(uint8_t value) { flag_ = value; }
    uint8_t GetSavedFlag() const { return savedFlag_; }
    void SetSavedFlag(uint8_t value) { savedFlag_ = value; }
    // The instance of the generated state record of the node (sequence, step or transition record).
    ObjInst* GetGeneratedVariable() const { return generated_; }
    void SetGeneratedVariable(ObjInst* instance) { generated_ = instance; }

protected:
    explicit SeqNode(SeqNodeKind kind);
    // Name, layout and flag of the other node; no parent, no generated variable.
    void CopyNodeData(const SeqNode& other);

private:
    SeqNodeKind kind_;
    SeqNode* parent_ = nullptr;
    char name_[kIdentLength];
    int32_t layout_[6] = {0, 0, 0, 0, 0, 0};
    uint8_t flag_ = 0;
    uint8_t savedFlag_ = 0;
    ObjInst* generated_ = nullptr;
};

// Where the SFC viewer places the elements of a list: channel range, horizontal range and rows.
struct SeqViewerLayout {
    int32_t channel = 1;
    int32_t channelCount = 1;
    int32_t position = 1;
    int32_t extent = 1;
    int32_t firstRow = 1;
    int32_t currentRow = 1;
};

class SeqList : public SeqNode {
public:
    SeqList() : SeqNode(SeqNodeKind::List) {}

    void Accept(SeqNodeVisitor& visitor) override;
    // Takes the element and makes this list its parent.
    template <class T> T* Append(std::unique_ptr<T> element) {
        T* raw = element.get();
        AppendElement(std::move(element));
        return raw;
    }
    size_t Count() const { return elements_.size(); }
    SeqElem* At(size_t index) const { return elements_[index].get(); }
    SeqElem* FirstElement() const { return elements_.empty() ? nullptr : elements_.front().get(); }
    SeqElem* LastElement() const { return elements_.empty() ? nullptr : elements_.back().get(); }
    // The list that holds the node as an element (or as a group's branch or a body, one level up).
    static SeqList* FindEnclosingList(const SeqNode& node);
    // The group or subsequence that holds the list; null for the root block.
    SeqNode* FindHoldingNode() const { return GetParent(); }
    bool IsRoot() const { return IsBlock(); }
    // A selection branch's priority code (0 default, 1 lowest ... 5 highest).
    int32_t GetPriority() const { return priority_; }
    void SetPriority(int32_t code) { priority_ = code; }
    SeqViewerLayout& ViewerLayout() { return viewer_; }
    // A copy of the elements (and their code) into this empty list.
    void CopyElementsFrom(const SeqList& other);

protected:
    explicit SeqList(SeqNodeKind kind) : SeqNode(kind) {}
    void AcceptElements(SeqNodeVisitor& visitor);

private:
    void AppendElement(std::unique_ptr<SeqElem> element);

    std::vector<std::unique_ptr<SeqElem>> elements_;
    int32_t priority_ = 0;
    SeqViewerLayout viewer_;
};

// The root of a sequence: its owner POU type, the sequence flags and the viewer aspect.
class SeqBlock final : public SeqList, public SeqRootBase {
public:
    static constexpr uint8_t kStepElapsedTime = 0x02;
    static constexpr uint8_t kSequenceControl = 0x04;

    explicit SeqBlock(const char* ident);
    void Accept(SeqNodeVisitor& visitor) override;
    POUType* GetOwnerPOU() const override { return owner_; }
    void SetOwnerPOU(POUType* owner) override { owner_ = owner; }
    SeqRootBase* CloneRoot() const override;
    void Refresh() override {}
    void GetNodeName(char* ident) const override { SeqNode::GetNodeName(ident); }
    bool IsStepNode() const override { return false; }
    bool IsTransitionNode() const override { return false; }

    uint8_t GetSequenceFlags() const { return flags_; }
    void SetSequenceFlags(uint8_t flags) { flags_ = flags; }
    bool HasStepElapsedTime() const { return (flags_ & kStepElapsedTime) != 0; }
    uint8_t GetViewerAspect() const { return aspect_; }
    void SetViewerAspect(uint8_t aspect) { aspect_ = aspect; }

private:
    POUType* owner_ = nullptr;
    uint8_t flags_ = 0;
    uint8_t aspect_ = 0;
};

class SeqElem : public SeqNode {
public:
    // A copy with its code and inner lists, without parent.
    virtual std::unique_ptr<SeqElem> CloneElem() const = 0;

protected:
    explicit SeqElem(SeqNodeKind kind) : SeqNode(kind) {}
};

class SeqStep final : public SeqElem {
public:
    explicit SeqStep(const char* ident);
    ~SeqStep() override;
    void Accept(SeqNodeVisitor& visitor) override;
    std::unique_ptr<SeqElem> CloneElem() const override;

    bool IsInitialStep() const { return initial_; }
    void SetInitialStep(bool on) { initial_ = on; }
    CodeBlockType* GetEntryAction() const override { return actions_[0]; }
    CodeBlockType* GetActiveAction() const override { return actions_[1]; }
    CodeBlockType* GetExitAction() const override { return actions_[2]; }
    // Takes the block over (0 entry "P1", 1 active "N", 2 exit "P0"); a block held before is deleted.
    void SetAction(int index, CodeBlockType* block);

private:
    bool initial_ = false;
    CodeBlockType* actions_[3] = {nullptr, nullptr, nullptr};
};

// A jump target of a transition: the name of the step it jumps to.
class Fork final : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vFork)
    explicit Fork(const char* ident) { CopyIdent(ident, name_); }
    const char* NameIdent() const { return name_; }

private:
    char name_[kIdentLength];
};

class SeqTrans final : public SeqElem {
public:
    explicit SeqTrans(const char* ident);
    ~SeqTrans() override;
    void Accept(SeqNodeVisitor& visitor) override;
    std::unique_ptr<SeqElem> CloneElem() const override;

    CodeBlockType* GetCondition() const { return condition_; }
    // Takes the block over; a block held before is deleted.
    void SetCondition(CodeBlockType* block);
    int32_t& ConditionUseCount() { return useCount_; }
    bool IsJump() const { return jump_; }
    void SetJump(bool on) { jump_ = on; }
    // The list of jump targets (Fork elements), created on first use.
    void*& JumpTargets() { return jumpTargets_; }
    const Fork* FirstJumpTarget() const;

private:
    CodeBlockType* condition_ = nullptr;
    int32_t useCount_ = 0;
    bool jump_ = false;
    void* jumpTargets_ = nullptr;
};

// A simultaneous or selection group: two or more branches, each an element list.
class SeqBranchGroup : public SeqElem {
public:
    SeqList* AddBranch();
    size_t BranchCount() const { return branches_.size(); }
    SeqList* Branch(size_t index) const { return branches_[index].get(); }
    // The branch before the given one; null for the first or a list that is no branch here.
    SeqList* BranchBefore(const SeqList& branch) const;

protected:
    explicit SeqBranchGroup(SeqNodeKind kind) : SeqElem(kind) {}
    void CopyBranchesFrom(const SeqBranchGroup& other);
    // Each branch between the visitor's branch begin and end.
    void AcceptBranches(SeqNodeVisitor& visitor, void (SeqNodeVisitor::*begin)(SeqList&),
                        void (SeqNodeVisitor::*end)(SeqList&));
    std::vector<std::unique_ptr<SeqList>> branches_;
};

class SeqParallel final : public SeqBranchGroup {
public:
    SeqParallel() : SeqBranchGroup(SeqNodeKind::Simultaneous) {}
    void Accept(SeqNodeVisitor& visitor) override;
    std::unique_ptr<SeqElem> CloneElem() const override;
};

class SeqAlternative final : public SeqBranchGroup {
public:
    SeqAlternative() : SeqBranchGroup(SeqNodeKind::Selection) {}
    void Accept(SeqNodeVisitor& visitor) override;
    std::unique_ptr<SeqElem> CloneElem() const override;
    // Orders the branches by priority, the highest first; branches of equal priority keep their order.
    void Rearrange();
};

class SeqMacro final : public SeqElem {
public:
    explicit SeqMacro(const char* ident);
    void Accept(SeqNodeVisitor& visitor) override;
    std::unique_ptr<SeqElem> CloneElem() const override;
    SeqList* GetBody() const { return body_.get(); }
    SeqList* CreateBody();
    // Whether the body begins (ends) with a step, directly or through a group or subsequence.
    bool StartsWithStep() const;
    bool EndsWithStep() const;

private:
    std::unique_ptr<SeqList> body_;
};

class SeqEmptyElement final : public SeqElem {
public:
    SeqEmptyElement();
    void Accept(SeqNodeVisitor&) override {}
    std::unique_ptr<SeqElem> CloneElem() const override;
};
