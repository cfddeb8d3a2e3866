#pragma once
// The SFC structure that a sequence block owns belongs to the compiler; the code blocks reach its
// nodes through these bases, which the compiler's sequence nodes derive from.

class CodeBlockType;
class POUType;

class SeqNodeBase {
public:
    virtual ~SeqNodeBase() = default;
    // The POU type that owns the structure, found through the parents.
    virtual POUType* GetOwnerPOU() const = 0;
    // The node's 32-character identifier.
    virtual void GetNodeName(char* ident) const = 0;
    virtual bool IsStepNode() const { return false; }
    virtual bool IsTransitionNode() const { return false; }
    // A step's entry (P1), active (N) and exit (P0) actions; null when it has none.
    virtual CodeBlockType* GetEntryAction() const { return nullptr; }
    virtual CodeBlockType* GetActiveAction() const { return nullptr; }
    virtual CodeBlockType* GetExitAction() const { return nullptr; }
};

// The root of a sequence: the block's structure.
class SeqRootBase : public virtual SeqNodeBase {
public:
    // A copy of the whole structure, owned by the caller.
    virtual SeqRootBase* CloneRoot() const = 0;
    virtual void SetOwnerPOU(POUType* owner) = 0;
    // Reads the system library's SFC data types again and binds again to the owner POU type.
    virtual void Refresh() = 0;
};
