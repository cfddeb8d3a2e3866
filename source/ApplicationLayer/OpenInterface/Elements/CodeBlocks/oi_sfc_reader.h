#pragma once
// Reads the chart elements of an "SFCCodeBlock" into a sequence through a cursor of editing
// operations, so that a document builds the structure the editor would build for the same
// insertions.

#include "platform/xml/xml.h"

#include <cstdint>
#include <string_view>

class SeqBlock;
class SeqElem;
class SeqList;
class SeqStep;

// The list being filled; each operation appends there and reports whether it did.
class OISeqCursor {
public:
    explicit OISeqCursor(SeqList& list) : current_(&list) {}
    SeqList& Current() const { return *current_; }

    // An empty name, or one that is no identifier's length, is refused.
    bool AddStep(std::string_view name, bool initial);
    // A destination makes the transition jump to that step.
    bool AddTransition(std::string_view name, std::string_view condition, std::string_view destination);
    bool AddSelection();
    bool AddSimultaneous();
    // An empty name gives the first free "SubsequenceN" of the chart.
    bool AddSubSequence(std::string_view name);
    // A new branch of the group, or the body of the subsequence, that ends the current list.
    bool OpenList();
    // The list that holds the one opened last becomes current again; false at the root.
    bool CloseList();
    // The qualifier: 0 entry (P1), 1 while active (N), 2 exit (P0). The step is the last of that name
    // in the current list.
    bool AddAction(std::string_view stepName, std::string_view code, int32_t qualifier);

private:
    SeqStep* FindStep(std::string_view name) const;

    SeqList* current_;
};

// Priority code of a branch text: "default" 0, "lowest" 1 ... "highest" 5, any other text 0.
int32_t SeqPriorityCode(std::string_view text);

// The node and its following siblings into the cursor's list; the first element of that list then.
SeqElem* ReadSFCElements(const platform::xml::Node& first, OISeqCursor& cursor);
// An "SFCCodeBlock" element: the chart's name, its switches and its elements into the empty block.
void ReadSFCCodeBlock(const platform::xml::Node& element, SeqBlock& block);
