#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_sfc_reader.h"

#include "runtime/base/cstring.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_xml.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace px = platform::xml;

namespace {

// Nested charts deeper than this are refused rather than walked, so a hostile document cannot
// exhaust the stack.
constexpr int kMaxSFCDepth = 200;

bool NameToIdent(std::string_view name, char* ident) {
    return !name.empty() && TextToIdentFits(std::string(name).c_str(), ident);
}

template <class Block> Block* TextBlockFrom(Block* block, std::string_view text) {
    SuperStr s = nullptr;
    CStringToSuperString(CString(std::string(text).c_str()), &s);
    block->SetText(s);
    return block;
}

class SeqMacroNames final : public SeqNodeVisitor {
public:
    void BeginSubSequence(SeqMacro& macro) override { names.insert(macro.GetNameText().str()); }
    std::set<std::string> names;
};

std::string FreeSubSequenceName(SeqList& list) {
    SeqMacroNames visitor;
    if (SeqBlock* root = list.GetRootBlock())
        root->Accept(visitor);
    for (int n = 1;; ++n) {
        std::string name = "Subsequence" + std::to_string(n);
        if (visitor.names.count(name) == 0)
            return name;
    }
}

std::string SFCAttributeOf(const px::Node& node, std::string_view name) {
    std::string value;
    node.GetAttribute(name, value);
    return value;
}

// The first child element of the node that has the name; null without one.
px::Node ChildNamed(const px::Node& node, std::string_view name) {
    for (px::Node child = node.FirstChild(); child; child = child.NextSibling())
        if (child.Type() == px::NodeType::Element && child.Name() == name)
            return child;
    return {};
}

void ReadSFCNodes(const px::Node& first, OISeqCursor& cursor, int depth);

void ReadSFCChildren(const px::Node& node, OISeqCursor& cursor, int depth) {
    if (px::Node child = node.FirstChild())
        ReadSFCNodes(child, cursor, depth + 1);
}

void ReadSFCAction(const px::Node& action, int32_t qualifier, OISeqCursor& cursor) {
    CString code;
    if (px::Node text = ChildNamed(action, "ST_Code"))
        GetElementText(code, text);
    cursor.AddAction(SFCAttributeOf(action.Parent(), "Name"), code.str(), qualifier);
}

void ReadSFCNode(const px::Node& node, OISeqCursor& cursor, int depth) {
    const std::string name = node.Name();
    if (name == "SFCStep") {
        cursor.AddStep(SFCAttributeOf(node, "Name"), IsSchemaTrue(SFCAttributeOf(node, "InitialStep")));
        ReadSFCChildren(node, cursor, depth);
    } else if (name == "P1_Action") {
        ReadSFCAction(node, 0, cursor);
    } else if (name == "N_Action") {
        ReadSFCAction(node, 1, cursor);
    } else if (name == "P0_Action") {
        ReadSFCAction(node, 2, cursor);
    } else if (name == "SFCTransition") {
        cursor.AddTransition(SFCAttributeOf(node, "Name"), ElementOwnText(node),
                             SFCAttributeOf(node, "Dest"));
    } else if (name == "SFCSelection") {
        if (cursor.AddSelection())
            ReadSFCChildren(node, cursor, depth);
    } else if (name == "SFCSimultaneous") {
        if (cursor.AddSimultaneous())
            ReadSFCChildren(node, cursor, depth);
    } else if (name == "SFCSubSequence") {
        if (cursor.AddSubSequence(SFCAttributeOf(node, "SubSeqName")) && node.FirstChild() &&
            cursor.OpenList()) {
            ReadSFCChildren(node, cursor, depth);
            cursor.CloseList();
        }
    } else if (name == "SFCBranch") {
        // A branch outside a group has no list to open: its content is left out with it.
        if (!cursor.OpenList())
            return;
        const std::string priority = SFCAttributeOf(node, "SFCPriority");
        if (!priority.empty())
            cursor.Current().SetPriority(SeqPriorityCode(priority));
        ReadSFCChildren(node, cursor, depth);
        cursor.CloseList();
    }
}

void ReadSFCNodes(const px::Node& first, OISeqCursor& cursor, int depth) {
    if (depth > kMaxSFCDepth)
        return;
    for (px::Node node = first; node; node = node.NextSibling())
        if (node.Type() == px::NodeType::Element)
            ReadSFCNode(node, cursor, depth);
}

} // namespace

bool OISeqCursor::AddStep(std::string_view name, bool initial) {
    char ident[kIdentLength];
    if (!NameToIdent(name, ident))
        return false;
    SeqStep* step = current_->Append(std::make_unique<SeqStep>(ident));
    step->SetInitialStep(initial);
    return true;
}

bool OISeqCursor::AddTransition(std::string_view name, std::string_view condition,
                                std::string_view destination) {
    char ident[kIdentLength];
    char target[kIdentLength];
    if (!NameToIdent(name, ident))
        return false;
    const bool jump = !destination.empty();
    if (jump && !NameToIdent(destination, target))
        return false;
    SeqTrans* transition = current_->Append(std::make_unique<SeqTrans>(ident));
    transition->SetCondition(TextBlockFrom(new TransitionExprType(transition), condition));
    if (jump) {
        transition->SetJump(true);
        AppendToList(&transition->JumpTargets(), new Fork(target));
    }
    return true;
}

bool OISeqCursor::AddSelection() {
    current_->Append(std::make_unique<SeqAlternative>());
    return true;
}

bool OISeqCursor::AddSimultaneous() {
    current_->Append(std::make_unique<SeqParallel>());
    return true;
}

bool OISeqCursor::AddSubSequence(std::string_view name) {
    char ident[kIdentLength];
    const std::string given = name.empty() ? FreeSubSequenceName(*current_) : std::string(name);
    if (!NameToIdent(given, ident))
        return false;
    current_->Append(std::make_unique<SeqMacro>(ident));
    return true;
}

bool OISeqCursor::OpenList() {
    SeqElem* last = current_->LastElement();
    if (last == nullptr)
        return false;
    if (last->IsSelection() || last->IsSimultaneous()) {
        current_ = static_cast<SeqBranchGroup*>(last)->AddBranch();
        return true;
    }
    if (last->IsSubSequence()) {
        auto* macro = static_cast<SeqMacro*>(last);
        if (macro->GetBody() != nullptr)
            return false;
        current_ = macro->CreateBody();
        return true;
    }
    return false;
}

bool OISeqCursor::CloseList() {
    SeqNode* holder = current_->FindHoldingNode();
    if (holder == nullptr)
        return false;
    SeqList* enclosing = SeqList::FindEnclosingList(*holder);
    if (enclosing == nullptr)
        return false;
    current_ = enclosing;
    return true;
}

SeqStep* OISeqCursor::FindStep(std::string_view name) const {
    char ident[kIdentLength];
    if (!NameToIdent(name, ident))
        return nullptr;
    for (size_t i = current_->Count(); i-- > 0;) {
        SeqElem* element = current_->At(i);
        if (element->IsStepNode() && CompareIdent32(element->NameIdent(), ident, true))
            return static_cast<SeqStep*>(element);
    }
    return nullptr;
}

bool OISeqCursor::AddAction(std::string_view stepName, std::string_view code, int32_t qualifier) {
    static const char* const kSuffixes[3] = {"_P1", "_N", "_P0"};
    SeqStep* step = qualifier >= 0 && qualifier <= 2 ? FindStep(stepName) : nullptr;
    if (step == nullptr)
        return false;
    char ident[kIdentLength];
    const std::string name = step->GetNameText().str() + std::string(kSuffixes[qualifier]);
    // A step name near the limit leaves no room for the suffix: the action then bears the step's name.
    if (!TextToIdentFits(name.c_str(), ident))
        CopyIdent(step->NameIdent(), ident);
    step->SetAction(qualifier, TextBlockFrom(new STInSequenceType(ident, step), code));
    return true;
}

int32_t SeqPriorityCode(std::string_view text) {
    for (int32_t code = 1; code <= 5; ++code)
        if (text == SeqPriorityText(code))
            return code;
    return 0;
}

SeqElem* ReadSFCElements(const px::Node& first, OISeqCursor& cursor) {
    ReadSFCNodes(first, cursor, 0);
    return cursor.Current().FirstElement();
}

void ReadSFCCodeBlock(const px::Node& element, SeqBlock& block) {
    char ident[kIdentLength];
    if (NameToIdent(SFCAttributeOf(element, "Name"), ident))
        block.SetName(ident);
    std::string control;
    // Sequence control is on unless the document turns it off.
    const bool sequenceControl = !element.GetAttribute("SeqControl", control) || IsSchemaTrue(control);
    const bool stepTime = IsSchemaTrue(SFCAttributeOf(element, "StepElapsedTime"));
    block.SetSequenceFlags(static_cast<uint8_t>((sequenceControl ? SeqBlock::kSequenceControl : 0) |
                                                (stepTime ? SeqBlock::kStepElapsedTime : 0)));
    const std::string aspect = SFCAttributeOf(element, "SFCViewerAspect");
    block.SetViewerAspect(aspect == "true" ? 1 : static_cast<uint8_t>(std::atoi(aspect.c_str()) & 0xFF));
    OISeqCursor cursor(block);
    if (px::Node first = element.FirstChild())
        ReadSFCElements(first, cursor);
}
