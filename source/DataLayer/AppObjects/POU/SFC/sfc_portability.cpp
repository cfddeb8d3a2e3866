#include "source/DataLayer/AppObjects/POU/SFC/sfc_portability.h"

#include "source/DataLayer/AppObjects/POU/Base/portability_check.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"

PortabilityVerificationVisitor::PortabilityVerificationVisitor(MessageBucket* bucket,
                                                               const CString& objectPath,
                                                               const CString& sourcePath)
    : objectPath_(objectPath), sourcePath_(sourcePath), bucket_(bucket) {}

void PortabilityVerificationVisitor::VisitStep(SeqStep& step) {
    CheckName(step);
    const CString name = step.GetNameText();
    CheckAction(name, step.GetEntryAction(), "_P1");
    CheckAction(name, step.GetActiveAction(), "_N");
    CheckAction(name, step.GetExitAction(), "_P0");
}

void PortabilityVerificationVisitor::VisitTransition(SeqTrans& transition) {
    CheckName(transition);
    const CodeBlockType* condition = transition.GetCondition();
    if (condition == nullptr || bucket_ == nullptr)
        return;
    const auto* block = dynamic_cast<const TextBlockType*>(condition);
    const CString text = block != nullptr ? block->GetTextString() : CString();
    int32_t start = 0;
    int32_t end = 0;
    CString word;
    if (text.IsEmpty() || !FindNonAsciiWord(text, start, end, word))
        return;
    const CString name = transition.GetNameText();
    PortabilityFinding finding;
    finding.object = objectPath_ + "." + name;
    finding.source = sourcePath_ + ".transition";
    finding.description = objectPath_ + "." + name + " : " + word;
    finding.location = name + "." + name;
    AddPortabilityMessage(*bucket_, finding);
}

void PortabilityVerificationVisitor::BeginSubSequence(SeqMacro& subSequence) {
    CheckName(subSequence);
}

void PortabilityVerificationVisitor::CheckName(const SeqElem& element) {
    const CString name = element.GetNameText();
    int32_t start = 0;
    int32_t end = 0;
    CString word;
    if (bucket_ == nullptr || !FindNonAsciiWord(name, start, end, word))
        return;
    PortabilityFinding finding;
    finding.object = objectPath_;
    finding.source = sourcePath_;
    finding.description = objectPath_ + "." + name;
    finding.location = name;
    AddPortabilityMessage(*bucket_, finding);
}

void PortabilityVerificationVisitor::CheckAction(const CString& name, const CodeBlockType* action,
                                                 const char* suffix) {
    if (action == nullptr || !action->IsSTInSequence() || bucket_ == nullptr)
        return;
    const CString text = static_cast<const TextBlockType*>(action)->GetTextString();
    int32_t start = 0;
    int32_t end = 0;
    CString word;
    if (text.IsEmpty() || !FindNonAsciiWord(text, start, end, word))
        return;
    PortabilityFinding finding;
    finding.object = objectPath_ + "." + name + suffix;
    finding.source = sourcePath_ + ".actionblock";
    finding.description = objectPath_ + "." + name + suffix + " : " + word;
    finding.location = name + "." + name + suffix;
    AddPortabilityMessage(*bucket_, finding);
}
