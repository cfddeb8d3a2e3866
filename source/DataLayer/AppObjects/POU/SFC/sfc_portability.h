#pragma once
// The portability check of a sequence: step, transition and subsequence names and the Structured Text
// of step actions and transition conditions, each finding one message in the bucket.

#include "runtime/base/cstring.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"

class CodeBlockType;
class MessageBucket;

class PortabilityVerificationVisitor final : public SeqNodeVisitor {
public:
    // The object path is the code block's identity path; the source path adds ".codeblock".
    PortabilityVerificationVisitor(MessageBucket* bucket, const CString& objectPath,
                                   const CString& sourcePath);

    bool Proceed() override { return true; }
    void VisitStep(SeqStep& step) override;
    void VisitTransition(SeqTrans& transition) override;
    void BeginSubSequence(SeqMacro& subSequence) override;

private:
    void CheckName(const SeqElem& element);
    void CheckAction(const CString& name, const CodeBlockType* action, const char* suffix);

    CString objectPath_;
    CString sourcePath_;
    MessageBucket* bucket_;
};
