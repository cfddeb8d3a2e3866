#pragma once
// An "SFCCodeBlock" element read into a new sequence of its owner: the structure is checked first
// (steps and transitions alternate, branches begin and end where their construct needs them, branch
// priorities are unique in a selection), then the chart is read, and outside the storage's form the
// branches of every selection are ordered by priority.

class OIComponent;
class POUType;
class SeqBlock;
namespace platform::xml {
class Node;
}

// Whether the children of the element form a valid sequence.
bool CheckSFCSequence(const platform::xml::Node& element);

// The new sequence, owned by the caller. OpenIFError (E_FAIL, the invalid-chart text) when the
// structure is not valid; nothing is created then.
SeqBlock* ReadSFCCodeBlock(OIComponent& component, const platform::xml::Node& element, POUType& owner);
