#include "source/DataLayer/AppObjects/POU/SFC/sequence_support.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"

#include <cstring>

namespace {

ISFCEditorServices* gSFCEditor = nullptr;
IOnlineVariableImage* gOnlineImage = nullptr;

constexpr int32_t kMaxAncestors = 100000;

SeqTrans& AsTransition(SeqNode& node) {
    Assertion(node.IsTransitionNode(), "Not a transition");
    return static_cast<SeqTrans&>(node);
}

bool ReadComponent(SeqNode& node, const char* component, uint8_t* status = nullptr) {
    ObjInst* instance = node.GetGeneratedVariable();
    uint8_t ignored = 0;
    if (instance == nullptr || gOnlineImage == nullptr)
        return false;
    return gOnlineImage->ReadBool(*instance, component, status != nullptr ? *status : ignored);
}

void WriteComponent(SeqNode& node, const char* component, bool value) {
    ObjInst* instance = node.GetGeneratedVariable();
    if (instance != nullptr && gOnlineImage != nullptr)
        gOnlineImage->WriteBool(*instance, component, value);
}

const SeqElem* BranchEnd(const SeqList& list, bool first) {
    return first ? list.FirstElement() : list.LastElement();
}

bool MacroEndsWithStep(const SeqElem& element, bool first) {
    const auto& macro = static_cast<const SeqMacro&>(element);
    return first ? macro.StartsWithStep() : macro.EndsWithStep();
}

bool StepEnd(const SeqElem* element, bool first) {
    return element != nullptr && (element->IsStepNode() || element->IsSimultaneous() ||
                                  (element->IsSubSequence() && MacroEndsWithStep(*element, first)));
}

bool TransitionEnd(const SeqElem* element, bool first) {
    return element != nullptr && (element->IsTransitionNode() || element->IsSelection() ||
                                  (element->IsSubSequence() && !MacroEndsWithStep(*element, first)));
}

// The element that holds the list one level up: a group or a subsequence; null for the root.
SeqNode* HolderOf(const SeqNode& element) {
    SeqList* list = SeqList::FindEnclosingList(element);
    return list != nullptr && !list->IsRoot() ? list->FindHoldingNode() : nullptr;
}

} // namespace

void AddNewSeqRef(const char* ident, SeqNodeBase* node, POUType* pouType) {
    if (pouType != nullptr)
        pouType->AddSeqRef(new SeqRef(ident, node));
}

void AddSeqRefToList(const char* ident, SeqNodeBase* node, void** list) {
    AppendToList(list, new SeqRef(ident, node));
}

void EmptySeqRefList(POUType* pouType) {
    if (pouType != nullptr && pouType->GetSeqRefList() != nullptr)
        ClearList(pouType->GetSeqRefList());
}

SeqRef* FindSeqRef(const char* ident, const POUType* pouType) {
    if (pouType == nullptr)
        return nullptr;
    for (void* e = pouType->FirstSeqRef(); e != nullptr; e = SuccElem(e))
        if (IdentEqual(static_cast<SeqRef*>(e)->NameIdent(), ident))
            return static_cast<SeqRef*>(e);
    return nullptr;
}

bool ContainsSeqRef(const char* ident, const void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        if (IdentEqual(static_cast<SeqRef*>(e)->NameIdent(), ident))
            return true;
    return false;
}

bool RemoveSeqRef(const char* ident, void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        if (IdentEqual(static_cast<SeqRef*>(e)->NameIdent(), ident)) {
            TakeOut(e);
            delete static_cast<SeqRef*>(e);
            return true;
        }
    }
    return false;
}

void GetSeqRefName(const SeqRef* ref, char* ident) {
    if (ref != nullptr)
        CopyIdent(ref->NameIdent(), ident);
    else
        std::memset(ident, ' ', kIdentLength);
}

void AddFork(const char* ident, void** list) {
    AppendToList(list, new Fork(ident));
}

bool IsSimultaneousBranchList(const SeqList& list) {
    const SeqNode* holder = list.FindHoldingNode();
    return holder != nullptr && holder->IsSimultaneous() && StepEnd(BranchEnd(list, true), true) &&
           StepEnd(BranchEnd(list, false), false);
}

bool IsSelectionBranchList(const SeqList& list) {
    const SeqNode* holder = list.FindHoldingNode();
    return holder != nullptr && holder->IsSelection() && TransitionEnd(BranchEnd(list, true), true) &&
           TransitionEnd(BranchEnd(list, false), false);
}

SeqList* PrecedingBranch(const SeqList& list) {
    if (!IsSimultaneousBranchList(list) && !IsSelectionBranchList(list))
        return nullptr;
    return static_cast<const SeqBranchGroup*>(list.FindHoldingNode())->BranchBefore(list);
}

void RequestTransitionCode(SeqNode& node, void*& code) {
    code = nullptr;
    SeqTrans& transition = AsTransition(node);
    ++transition.ConditionUseCount();
    CodeBlockType* condition = transition.GetCondition();
    if (condition == nullptr)
        return;
    void* compiled = nullptr;
    if (condition->Compile(compiled) == kCodeOk)
        code = compiled;
    else
        condition->DeleteCompiledCode(compiled);
}

void ReleaseTransitionCode(SeqNode& node, void*& code) {
    void* taken = code;
    code = nullptr;
    SeqTrans& transition = AsTransition(node);
    --transition.ConditionUseCount();
    if (HeapConsistencyChecks)
        Assertion(transition.ConditionUseCount() >= 0, "RemSeqReq1");
    const bool presented = gSFCEditor == nullptr || gSFCEditor->IsTransitionPresented(transition);
    if (presented && transition.GetCondition() != nullptr)
        transition.GetCondition()->DeleteCompiledCode(taken);
}

bool IsTransitionCodeRequestedOnce(SeqNode& node) {
    return AsTransition(node).ConditionUseCount() == 1;
}

int32_t GetTransitionCodeUseCount(SeqNode& node) {
    return AsTransition(node).ConditionUseCount();
}

void DeleteTransitionCondition(SeqNode& node) {
    AsTransition(node).SetCondition(nullptr);
}

void CheckStepActions(SeqNode& node, bool& ok) {
    ok = true;
    for (CodeBlockType* action : {node.GetEntryAction(), node.GetActiveAction(), node.GetExitAction()})
        if (action != nullptr && action->CheckCode() != kCodeOk)
            ok = false;
}

void SetSFCEditorServices(ISFCEditorServices* services) {
    NoteHookSlot("SetSFCEditorServices", services != nullptr);
    gSFCEditor = services;
}

void GetFirstLayoutPair(SeqNode& node, int32_t& x, int32_t& y) {
    int32_t words[6];
    node.GetLayout(words);
    x = words[0];
    y = words[1];
    if (gSFCEditor != nullptr && gSFCEditor->IsPositionTrackingOn())
        gSFCEditor->RefinePosition(node, x, y);
}

void SetOnlineVariableImage(IOnlineVariableImage* image) {
    NoteHookSlot("SetOnlineVariableImage", image != nullptr);
    gOnlineImage = image;
}

bool IsSequenceDisableActions(SeqNode& root) {
    return ReadComponent(root, "DisableActions");
}
bool IsSequenceHold(SeqNode& root) {
    return ReadComponent(root, "Hold");
}
bool IsSequenceReset(SeqNode& root) {
    return ReadComponent(root, "Reset");
}
void SetSequenceDisableActions(SeqNode& root, bool value) {
    WriteComponent(root, "DisableActions", value);
}
void SetSequenceHold(SeqNode& root, bool value) {
    WriteComponent(root, "Hold", value);
}
void SetSequenceReset(SeqNode& root, bool value) {
    WriteComponent(root, "Reset", value);
}
bool IsStepActive(SeqNode& step) {
    return ReadComponent(step, "X");
}
bool GetStepDisableActions(SeqNode& step, uint8_t& status) {
    return ReadComponent(step, "DisableActions", &status);
}
void SetStepDisableActions(SeqNode& step, bool value) {
    WriteComponent(step, "DisableActions", value);
}
bool GetTransitionBlock(SeqNode& transition, uint8_t& status) {
    return ReadComponent(transition, "Block", &status);
}
void SetTransitionBlock(SeqNode& transition, bool value) {
    WriteComponent(transition, "Block", value);
}
void ForceTransition(SeqNode& transition) {
    WriteComponent(transition, "Force", true);
}
void ForceBackTransition(SeqNode& transition) {
    WriteComponent(transition, "ForceBack", true);
}

void IsAnyStepActive(SeqList& list, bool& active) {
    active = false;
    class ActiveStepVisitor final : public SeqNodeVisitor {
    public:
        explicit ActiveStepVisitor(bool& found) : found_(found) {}
        void VisitStep(SeqStep& step) override {
            if (IsStepActive(step))
                found_ = true;
        }

    private:
        bool& found_;
    } visitor(active);
    list.Accept(visitor);
}

void MarkAncestorChain(SeqNode& element) {
    SeqNode* node = &element;
    for (int32_t depth = 0; node != nullptr && depth < kMaxAncestors; ++depth) {
        Assertion(node->IsElem(), "MarkAncestor");
        node->SetSavedFlag(node->GetFlag());
        node->SetFlag(1);
        node = HolderOf(*node);
    }
}

void RestoreAncestorChain(SeqNode& element) {
    SeqNode* node = &element;
    for (int32_t depth = 0; node != nullptr && depth < kMaxAncestors; ++depth) {
        node->SetFlag(node->GetSavedFlag());
        node = HolderOf(*node);
    }
}
