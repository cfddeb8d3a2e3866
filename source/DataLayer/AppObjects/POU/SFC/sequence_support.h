#pragma once
// What the POU editors, the SFC compiler and the type resolution do on an SFC through the code-block
// classes: the SFC references of a POU type, transition conditions compiled on request with a use
// count, checks of step actions, the online state of sequences, steps and transitions, branch-list
// tests and the flag walk up an element's ancestors.

#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include <cstdint>

class ObjInst;
class POUType;
class SeqList;
class SeqNode;
class SeqNodeBase;

// One SFC reference: an element's name and the element.
class SeqRef final : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vSeqRef)
    SeqRef(const char* ident, SeqNodeBase* node) : node_(node) { CopyIdent(ident, name_); }
    const char* NameIdent() const { return name_; }
    SeqNodeBase* GetNode() const { return node_; }

private:
    char name_[kIdentLength];
    SeqNodeBase* node_;
};

void AddNewSeqRef(const char* ident, SeqNodeBase* node, POUType* pouType);
void AddSeqRefToList(const char* ident, SeqNodeBase* node, void** list);
// Frees the entries of the type's reference list, keeping the list.
void EmptySeqRefList(POUType* pouType);
// Names compared without regard to case.
SeqRef* FindSeqRef(const char* ident, const POUType* pouType);
bool ContainsSeqRef(const char* ident, const void* list);
bool RemoveSeqRef(const char* ident, void* list);
// 32 blanks for no entry.
void GetSeqRefName(const SeqRef* ref, char* ident);
void AddFork(const char* ident, void** list);

// Branch lists of simultaneous groups begin and end with a step (or a group or subsequence that
// stands for one); those of selection groups with a transition.
bool IsSimultaneousBranchList(const SeqList& list);
bool IsSelectionBranchList(const SeqList& list);
SeqList* PrecedingBranch(const SeqList& list);

// A transition's condition compiled for a caller: each request counts, the code is handed out only
// when it compiles; the release frees it when the editor does not show the transition.
void RequestTransitionCode(SeqNode& transition, void*& code);
void ReleaseTransitionCode(SeqNode& transition, void*& code);
bool IsTransitionCodeRequestedOnce(SeqNode& transition);
int32_t GetTransitionCodeUseCount(SeqNode& transition);
void DeleteTransitionCondition(SeqNode& transition);
// Whether every action of the step checks.
void CheckStepActions(SeqNode& step, bool& ok);

// The SFC editor's side: whether it presents the transition (then it keeps released code), and its
// refinement of a node's first layout pair.
class ISFCEditorServices {
public:
    virtual ~ISFCEditorServices() = default;
    virtual bool IsTransitionPresented(SeqNode& transition) = 0;
    virtual bool IsPositionTrackingOn() = 0;
    virtual void RefinePosition(SeqNode& node, int32_t& x, int32_t& y) = 0;
};
void SetSFCEditorServices(ISFCEditorServices* services);
void GetFirstLayoutPair(SeqNode& node, int32_t& x, int32_t& y);

// The runtime's image of the generated state records (the online layer registers it): a boolean
// component of an instance read with its status byte, or written.
class IOnlineVariableImage {
public:
    virtual ~IOnlineVariableImage() = default;
    virtual bool ReadBool(ObjInst& instance, const char* component, uint8_t& status) = 0;
    virtual void WriteBool(ObjInst& instance, const char* component, bool value) = 0;
};
void SetOnlineVariableImage(IOnlineVariableImage* image);

bool IsSequenceDisableActions(SeqNode& root);
bool IsSequenceHold(SeqNode& root);
bool IsSequenceReset(SeqNode& root);
void SetSequenceDisableActions(SeqNode& root, bool value);
void SetSequenceHold(SeqNode& root, bool value);
void SetSequenceReset(SeqNode& root, bool value);
bool IsStepActive(SeqNode& step);
bool GetStepDisableActions(SeqNode& step, uint8_t& status);
void SetStepDisableActions(SeqNode& step, bool value);
bool GetTransitionBlock(SeqNode& transition, uint8_t& status);
void SetTransitionBlock(SeqNode& transition, bool value);
void ForceTransition(SeqNode& transition);
void ForceBackTransition(SeqNode& transition);
// Walks the whole list, branches and subsequence bodies included.
void IsAnyStepActive(SeqList& list, bool& active);

// Saves each ancestor's flag and sets it to 1, from the element up to the root; the restore puts the
// saved flags back.
void MarkAncestorChain(SeqNode& element);
void RestoreAncestorChain(SeqNode& element);
