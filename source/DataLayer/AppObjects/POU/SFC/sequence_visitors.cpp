#include "source/DataLayer/AppObjects/POU/SFC/sequence_visitors.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence_support.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

SeqUniqueNamer gSeqUniqueNamer = nullptr;

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The text of a step action in Structured Text; null for another block or none.
const CodeBlockType* STAction(const CodeBlockType* block) {
    return block != nullptr && block->IsSTInSequence() ? block : nullptr;
}

std::string BlockText(const CodeBlockType& block) {
    return static_cast<const TextBlockType&>(block).GetTextString().str();
}

void CollectCompiled(CodeBlockType* block) {
    if (block == nullptr)
        return;
    void* code = nullptr;
    if (block->CompileAndCheck(code) == kCodeOk)
        block->BuildSearchData(code);
    block->DeleteCompiledCode(code);
}

template <class T> void CheckedPush(std::vector<T>& list, T value) {
    if (list.size() >= list.max_size())
        throw std::length_error("list too long");
    list.push_back(std::move(value));
}

} // namespace

bool SeqFindElemVisitor::Match(SeqNode& node) {
    if (!EqualNoCase(node.GetNameText().str(), name_))
        return false;
    found_ = true;
    node_ = &node;
    return true;
}

void SeqFindElemVisitor::BeginSubSequence(SeqMacro& macro) {
    if (!Match(macro) && !found_)
        bodies_.push_back(macro.GetBody());
}

void SeqFindElemVisitor::EndSubSequence(SeqMacro&) {
    if (!found_ && !bodies_.empty())
        bodies_.pop_back();
}

void SeqFindStepVisitor::VisitStep(SeqStep& step) {
    std::string name = step.GetNameText().str();
    if (!name.empty())
        CheckedPush(names_, std::move(name));
}

bool SeqFindStepVisitor::Contains(const std::string& name) const {
    return std::any_of(names_.begin(), names_.end(),
                       [&](const std::string& n) { return EqualNoCase(n, name); });
}

std::string IndentText(const std::string& text, const std::string& prefix) {
    if (text.empty())
        return text;
    std::string out = prefix + text;
    for (size_t p = out.find('\n'); p != std::string::npos;) {
        if (p >= 1 && p + 1 < out.size()) {
            out.insert(p + 1, prefix);
            p = out.find('\n', p + 1 + prefix.size());
        } else {
            p = out.find('\n', p + 1);
        }
    }
    return out;
}

std::string JoinCodeList(const std::vector<std::pair<std::string, std::string>>& code) {
    std::string text;
    for (const auto& [name, body] : code)
        text += name + "\n" + body;
    return text;
}

void SeqGetCodeVisitor::Insert(std::string key, std::string code) {
    auto at = std::find_if(code_.begin(), code_.end(), [&](const auto& pair) { return pair.first >= key; });
    if (code_.size() >= code_.max_size())
        throw std::length_error("list too long");
    code_.insert(at, {std::move(key), std::move(code)});
}

void SeqGetCodeVisitor::VisitStep(SeqStep& step) {
    static const char* const kSuffixes[3] = {"_P1\n", "_N\n", "_P0\n"};
    const CodeBlockType* actions[3] = {step.GetEntryAction(), step.GetActiveAction(), step.GetExitAction()};
    const std::string name = step.GetNameText().str();
    std::string code;
    for (int i = 0; i < 3; ++i) {
        const CodeBlockType* action = STAction(actions[i]);
        if (action == nullptr)
            continue;
        if (headers_)
            code += "  " + name + kSuffixes[i];
        code += IndentText(BlockText(*action), "    ") + "\n";
    }
    Insert(headers_ ? name : std::string(), std::move(code));
}

void SeqGetCodeVisitor::VisitTransition(SeqTrans& transition) {
    const CodeBlockType* condition = transition.GetCondition();
    const std::string text = condition != nullptr ? BlockText(*condition) : std::string();
    Insert(headers_ ? transition.GetNameText().str() : std::string(), IndentText(text + "\n\n", "  "));
}

void SeqGetCodeVisitor::BeginSubSequence(SeqMacro& macro) {
    CheckedPush(bodies_, macro.GetBody());
}

void SeqGetSTavVisitor::VisitStep(SeqStep& step) {
    collector_.BeginStep(step);
    for (CodeBlockType* action : {step.GetEntryAction(), step.GetActiveAction(), step.GetExitAction()})
        if (action != nullptr && action->IsSTInSequence())
            CollectCompiled(action);
    collector_.EndStep(step);
}

void SeqGetSTavVisitor::VisitTransition(SeqTrans& transition) {
    collector_.BeginTransition(transition);
    CollectCompiled(transition.GetCondition());
    collector_.EndTransition(transition);
}

void SeqGetSTavVisitor::BeginSubSequence(SeqMacro& macro) {
    if (!macro.GetNameText().IsEmpty())
        collector_.AddSubSequence(macro);
}

void SeqRefsVisitor::VisitStep(SeqStep& step) {
    AddNewSeqRef(step.NameIdent(), &step, step.GetOwnerPOU());
}

void SeqRefsVisitor::VisitTransition(SeqTrans& transition) {
    AddNewSeqRef(transition.NameIdent(), &transition, transition.GetOwnerPOU());
}

void SetSeqUniqueNamer(SeqUniqueNamer namer) {
    NoteHookSlot("SetSeqUniqueNamer", namer != nullptr);
    gSeqUniqueNamer = namer;
}

void SeqUniqeNameVisitor::VisitStep(SeqStep& step) {
    if (gSeqUniqueNamer != nullptr)
        gSeqUniqueNamer(step);
}

void SeqUniqeNameVisitor::VisitTransition(SeqTrans& transition) {
    if (gSeqUniqueNamer != nullptr)
        gSeqUniqueNamer(transition);
}
