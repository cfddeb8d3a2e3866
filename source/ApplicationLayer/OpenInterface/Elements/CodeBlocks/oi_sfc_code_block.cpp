#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_sfc_code_block.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_sfc_reader.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence_visitors.h"

#include <memory>
#include <set>
#include <string>

namespace px = platform::xml;

namespace {

constexpr uint32_t kOIMsgInvalidChart = 21086;

// Deeper charts than this are refused rather than checked on an exhausted stack.
constexpr int kMaxChartDepth = 200;

bool CheckChildren(const px::Node& element, bool& stepDone, int depth);

bool CheckBranches(const px::Node& construct, bool simultaneous, int depth) {
    bool mark = false;
    std::set<std::string> used;
    for (px::Node branch = FirstChildElement(construct); branch; branch = NextElementSibling(branch)) {
        std::string priority;
        branch.GetAttribute("SFCPriority", priority);
        if (simultaneous) {
            if (priority != "default" && priority != "none")
                return false;
        } else if (priority == "highest" || priority == "high" || priority == "medium" || priority == "low" ||
                   priority == "lowest") {
            if (!used.insert(priority).second)
                return false;
        }
        // A simultaneous branch starts where a step is due, a selection branch where a transition is.
        mark = !simultaneous;
        if (!CheckChildren(branch, mark, depth + 1))
            return false;
        if (mark != simultaneous)
            return false;
    }
    return mark == simultaneous;
}

// A subsequence at a step position carries its final mark on; one at a transition position must end
// where a step is due. An empty one changes nothing.
bool CheckSubSequence(const px::Node& element, bool stepDue, bool& mark, int depth) {
    mark = !stepDue;
    if (!FirstChildElement(element))
        return true;
    if (!CheckChildren(element, mark, depth + 1))
        return false;
    return stepDue || !mark;
}

bool CheckAtStep(const px::Node& node, bool& mark, int depth) {
    const std::string name = node.Name();
    if (name == "SFCStep") {
        mark = true;
        return true;
    }
    if (name == "SFCSimultaneous") {
        mark = true;
        return CheckBranches(node, true, depth);
    }
    if (name == "SFCSubSequence")
        return CheckSubSequence(node, true, mark, depth);
    return false;
}

bool CheckAtTransition(const px::Node& node, bool& mark, int depth) {
    const std::string name = node.Name();
    if (name == "SFCTransition") {
        mark = false;
        return true;
    }
    if (name == "SFCSelection") {
        mark = false;
        return CheckBranches(node, false, depth);
    }
    if (name == "SFCSubSequence")
        return CheckSubSequence(node, false, mark, depth);
    return false;
}

// The children in turn at the position the mark gives (false: a step is due).
bool CheckChildren(const px::Node& element, bool& mark, int depth) {
    if (depth > kMaxChartDepth)
        return false;
    for (px::Node child = FirstChildElement(element); child; child = NextElementSibling(child))
        if (!(mark ? CheckAtTransition(child, mark, depth) : CheckAtStep(child, mark, depth)))
            return false;
    return true;
}

} // namespace

bool CheckSFCSequence(const px::Node& element) {
    bool mark = false;
    return CheckChildren(element, mark, 0) && !mark;
}

SeqBlock* ReadSFCCodeBlock(OIComponent& component, const px::Node& element, POUType& owner) {
    if (!CheckSFCSequence(element))
        throw OpenIFError(E_FAIL, kOIMsgInvalidChart);
    char unnamed[kIdentLength];
    TextToIdent(unnamed, "");
    auto block = std::make_unique<SeqBlock>(unnamed);
    block->SetOwnerPOU(&owner);
    ReadSFCCodeBlock(element, *block);
    if (!component.IsSourceCodeForm()) {
        SeqReArrangeBranchesVisitor arrange;
        block->Accept(arrange);
    }
    return block.release();
}
