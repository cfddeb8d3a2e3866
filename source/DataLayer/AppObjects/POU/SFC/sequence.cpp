#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"

#include <algorithm>
#include <cstring>

namespace {

// Nesting is finite, but a damaged structure must not hang a walk up the parents.
constexpr int32_t kMaxSequenceDepth = 100000;

void* AsOwner(SeqNode* node) {
    return static_cast<void*>(static_cast<SeqNodeBase*>(node));
}

CodeBlockType* CloneBlock(const CodeBlockType* block, SeqNode* owner) {
    if (block == nullptr)
        return nullptr;
    CodeBlockType* copy = block->Clone();
    if (copy != nullptr)
        copy->SetOwner(AsOwner(owner));
    return copy;
}

// Whether an element stands for a step at that end of a branch: a step, a simultaneous group, or a
// subsequence that starts (ends) with one.
bool StepLike(const SeqElem* element, bool atStart) {
    if (element == nullptr)
        return false;
    if (element->IsStepNode() || element->IsSimultaneous())
        return true;
    if (!element->IsSubSequence())
        return false;
    const auto* macro = static_cast<const SeqMacro*>(element);
    return atStart ? macro->StartsWithStep() : macro->EndsWithStep();
}

} // namespace

SeqNode::SeqNode(SeqNodeKind kind) : kind_(kind) {
    std::memset(name_, ' ', kIdentLength);
}

void SeqNode::CopyNodeData(const SeqNode& other) {
    CopyIdent(other.name_, name_);
    std::memcpy(layout_, other.layout_, sizeof layout_);
    flag_ = other.flag_;
    savedFlag_ = other.savedFlag_;
}

SeqBlock* SeqNode::GetRootBlock() const {
    const SeqNode* node = this;
    for (int32_t depth = 0; node != nullptr && depth < kMaxSequenceDepth; ++depth) {
        if (node->IsBlock())
            return static_cast<SeqBlock*>(const_cast<SeqNode*>(node));
        node = node->parent_;
    }
    return nullptr;
}

POUType* SeqNode::GetOwnerPOU() const {
    const SeqBlock* root = GetRootBlock();
    return root != nullptr ? root->GetOwnerPOU() : nullptr;
}

CString SeqNode::GetNameText() const {
    CString text;
    IdentToCString(name_, text);
    return text;
}

void SeqNode::GetLayout(int32_t words[6]) const {
    std::memcpy(words, layout_, sizeof layout_);
}

void SeqNode::SetLayout(const int32_t words[6]) {
    std::memcpy(layout_, words, sizeof layout_);
}

void SeqList::AppendElement(std::unique_ptr<SeqElem> element) {
    element->SetParent(this);
    elements_.push_back(std::move(element));
}

void SeqList::AcceptElements(SeqNodeVisitor& visitor) {
    for (const auto& element : elements_)
        element->Accept(visitor);
}

void SeqList::Accept(SeqNodeVisitor& visitor) {
    visitor.BeginList(*this);
    AcceptElements(visitor);
    visitor.EndList(*this);
}

SeqList* SeqList::FindEnclosingList(const SeqNode& node) {
    const SeqNode* up = node.GetParent();
    for (int32_t depth = 0; up != nullptr && depth < kMaxSequenceDepth; ++depth) {
        if (up->IsList())
            return static_cast<SeqList*>(const_cast<SeqNode*>(up));
        up = up->GetParent();
    }
    return nullptr;
}

void SeqList::CopyElementsFrom(const SeqList& other) {
    CopyNodeData(other);
    priority_ = other.priority_;
    for (const auto& element : other.elements_)
        AppendElement(element->CloneElem());
}

SeqBlock::SeqBlock(const char* ident) : SeqList(SeqNodeKind::Block) {
    SetName(ident);
}

void SeqBlock::Accept(SeqNodeVisitor& visitor) {
    visitor.BeginBlock(*this);
    AcceptElements(visitor);
    visitor.EndBlock(*this);
}

SeqRootBase* SeqBlock::CloneRoot() const {
    auto* copy = new SeqBlock(NameIdent());
    copy->CopyElementsFrom(*this);
    copy->owner_ = owner_;
    copy->flags_ = flags_;
    copy->aspect_ = aspect_;
    return copy;
}

SeqStep::SeqStep(const char* ident) : SeqElem(SeqNodeKind::Step) {
    SetName(ident);
}

SeqStep::~SeqStep() {
    for (CodeBlockType*& action : actions_) {
        delete action;
        action = nullptr;
    }
}

void SeqStep::Accept(SeqNodeVisitor& visitor) {
    visitor.VisitStep(*this);
}

std::unique_ptr<SeqElem> SeqStep::CloneElem() const {
    auto copy = std::make_unique<SeqStep>(NameIdent());
    copy->CopyNodeData(*this);
    copy->initial_ = initial_;
    for (int i = 0; i < 3; ++i)
        copy->actions_[i] = CloneBlock(actions_[i], copy.get());
    return copy;
}

void SeqStep::SetAction(int index, CodeBlockType* block) {
    if (index < 0 || index > 2 || actions_[index] == block)
        return;
    delete actions_[index];
    actions_[index] = block;
    if (block != nullptr)
        block->SetOwner(AsOwner(this));
}

SeqTrans::SeqTrans(const char* ident) : SeqElem(SeqNodeKind::Transition) {
    SetName(ident);
}

SeqTrans::~SeqTrans() {
    delete condition_;
    condition_ = nullptr;
    DisposeList(&jumpTargets_);
}

void SeqTrans::Accept(SeqNodeVisitor& visitor) {
    visitor.VisitTransition(*this);
}

std::unique_ptr<SeqElem> SeqTrans::CloneElem() const {
    auto copy = std::make_unique<SeqTrans>(NameIdent());
    copy->CopyNodeData(*this);
    copy->condition_ = CloneBlock(condition_, copy.get());
    copy->jump_ = jump_;
    for (void* e = First(jumpTargets_); e != nullptr; e = SuccElem(e))
        AppendToList(&copy->jumpTargets_, new Fork(static_cast<Fork*>(e)->NameIdent()));
    return copy;
}

void SeqTrans::SetCondition(CodeBlockType* block) {
    if (condition_ == block)
        return;
    delete condition_;
    condition_ = block;
    if (block != nullptr)
        block->SetOwner(AsOwner(this));
}

const Fork* SeqTrans::FirstJumpTarget() const {
    return static_cast<const Fork*>(First(jumpTargets_));
}

SeqList* SeqBranchGroup::AddBranch() {
    branches_.push_back(std::make_unique<SeqList>());
    branches_.back()->SetParent(this);
    return branches_.back().get();
}

SeqList* SeqBranchGroup::BranchBefore(const SeqList& branch) const {
    for (size_t i = 1; i < branches_.size(); ++i)
        if (branches_[i].get() == &branch)
            return branches_[i - 1].get();
    return nullptr;
}

void SeqBranchGroup::CopyBranchesFrom(const SeqBranchGroup& other) {
    CopyNodeData(other);
    for (const auto& branch : other.branches_)
        AddBranch()->CopyElementsFrom(*branch);
}

void SeqBranchGroup::AcceptBranches(SeqNodeVisitor& visitor, void (SeqNodeVisitor::*begin)(SeqList&),
                                    void (SeqNodeVisitor::*end)(SeqList&)) {
    for (const auto& branch : branches_) {
        (visitor.*begin)(*branch);
        branch->Accept(visitor);
        (visitor.*end)(*branch);
    }
}

void SeqParallel::Accept(SeqNodeVisitor& visitor) {
    visitor.BeginSimultaneous(*this);
    AcceptBranches(visitor, &SeqNodeVisitor::BeginSimultaneousBranch, &SeqNodeVisitor::EndSimultaneousBranch);
    visitor.EndSimultaneous(*this);
}

std::unique_ptr<SeqElem> SeqParallel::CloneElem() const {
    auto copy = std::make_unique<SeqParallel>();
    copy->CopyBranchesFrom(*this);
    return copy;
}

void SeqAlternative::Accept(SeqNodeVisitor& visitor) {
    visitor.BeginSelection(*this);
    AcceptBranches(visitor, &SeqNodeVisitor::BeginSelectionBranch, &SeqNodeVisitor::EndSelectionBranch);
    visitor.EndSelection(*this);
}

std::unique_ptr<SeqElem> SeqAlternative::CloneElem() const {
    auto copy = std::make_unique<SeqAlternative>();
    copy->CopyBranchesFrom(*this);
    return copy;
}

void SeqAlternative::Rearrange() {
    std::stable_sort(branches_.begin(), branches_.end(),
                     [](const auto& a, const auto& b) { return a->GetPriority() > b->GetPriority(); });
}

SeqMacro::SeqMacro(const char* ident) : SeqElem(SeqNodeKind::SubSequence) {
    SetName(ident);
}

void SeqMacro::Accept(SeqNodeVisitor& visitor) {
    visitor.BeginSubSequence(*this);
    Assertion(body_ != nullptr, "SeqMacro without body");
    if (body_ != nullptr)
        body_->Accept(visitor);
    visitor.EndSubSequence(*this);
}

std::unique_ptr<SeqElem> SeqMacro::CloneElem() const {
    auto copy = std::make_unique<SeqMacro>(NameIdent());
    if (body_ != nullptr)
        copy->CreateBody()->CopyElementsFrom(*body_);
    copy->CopyNodeData(*this);
    return copy;
}

SeqList* SeqMacro::CreateBody() {
    if (body_ == nullptr) {
        body_ = std::make_unique<SeqList>();
        body_->SetParent(this);
    }
    return body_.get();
}

bool SeqMacro::StartsWithStep() const {
    return body_ != nullptr && StepLike(body_->FirstElement(), true);
}

bool SeqMacro::EndsWithStep() const {
    return body_ != nullptr && StepLike(body_->LastElement(), false);
}

SeqEmptyElement::SeqEmptyElement() : SeqElem(SeqNodeKind::Empty) {}

std::unique_ptr<SeqElem> SeqEmptyElement::CloneElem() const {
    auto copy = std::make_unique<SeqEmptyElement>();
    copy->CopyNodeData(*this);
    return copy;
}
