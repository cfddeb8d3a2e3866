#pragma once
// The XML forms of an SFC, written through the XML text writer: the "SFCCodeBlock" element of the
// source-code documents, the "GeneratedVariable" elements of its state records, and the
// "SFCViewerAspect" document for the external SFC viewer with the owner's declarations and every
// transition condition as an operator tree.

#include "runtime/base/cstring.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"

#include <cstdint>
#include <string>

class XMLTextWriter;

// The text of a selection branch's priority code; "default" for 0 and unknown codes.
const char* SeqPriorityText(int32_t code);

// The elements both chart forms write alike: branch groups, their branches and subsequences.
class SeqStructureXMLVisitor : public SeqNodeVisitor {
public:
    bool Proceed() override { return goOn_; }
    void BeginSimultaneous(SeqParallel& group) override;
    void EndSimultaneous(SeqParallel& group) override;
    void BeginSimultaneousBranch(SeqList& branch) override;
    void EndSimultaneousBranch(SeqList& branch) override;
    void BeginSelection(SeqAlternative& group) override;
    void EndSelection(SeqAlternative& group) override;
    void BeginSelectionBranch(SeqList& branch) override;
    void EndSelectionBranch(SeqList& branch) override;
    void BeginSubSequence(SeqMacro& macro) override;
    void EndSubSequence(SeqMacro& macro) override;

protected:
    // The attribute that carries a subsequence's name, when it has one.
    SeqStructureXMLVisitor(XMLTextWriter& writer, const char* nameAttribute)
        : writer_(writer), nameAttribute_(nameAttribute) {}

    XMLTextWriter& writer_;
    bool goOn_ = true;

private:
    const char* nameAttribute_;
};

class SeqGetXMLVisitor final : public SeqStructureXMLVisitor {
public:
    explicit SeqGetXMLVisitor(XMLTextWriter& writer) : SeqStructureXMLVisitor(writer, "SubSeqName") {}
    void BeginBlock(SeqBlock& block) override;
    void EndBlock(SeqBlock& block) override;
    void BeginList(SeqList& list) override;
    void VisitStep(SeqStep& step) override;
    void VisitTransition(SeqTrans& transition) override;
};

class SeqGetGenVarXMLVisitor final : public SeqNodeVisitor {
public:
    explicit SeqGetGenVarXMLVisitor(XMLTextWriter& writer) : writer_(writer) {}
    bool Proceed() override { return goOn_; }
    void BeginBlock(SeqBlock& block) override;
    void EndBlock(SeqBlock& block) override;
    void VisitStep(SeqStep& step) override;
    void VisitTransition(SeqTrans& transition) override;

private:
    XMLTextWriter& writer_;
    bool goOn_ = true;
};

// A cleared Proceed says that the document is incomplete; the error text then tells why.
class SeqSFCViewerXMLVisitor final : public SeqStructureXMLVisitor {
public:
    explicit SeqSFCViewerXMLVisitor(XMLTextWriter& writer) : SeqStructureXMLVisitor(writer, "subSeqName") {}
    const CString& GetErrorText() const { return error_; }

    void BeginBlock(SeqBlock& block) override;
    void EndBlock(SeqBlock& block) override;
    void BeginList(SeqList& list) override;
    void EndList(SeqList& list) override;
    void VisitStep(SeqStep& step) override;
    void VisitTransition(SeqTrans& transition) override;

private:
    void WriteCondition(SeqTrans& transition);

    CString error_;
    int32_t steps_ = 0;
    int32_t transitions_ = 0;
};

// Every comment "(*...*)" moved out of the source, appended to the comments in order.
void ExtractComments(std::string& source, std::string& comments);
// Attribute-value escaping of the five XML special characters.
std::string EscapeXMLValue(const std::string& text);
