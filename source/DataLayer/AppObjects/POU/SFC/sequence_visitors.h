#pragma once
// The visitors that walk an SFC to find elements, collect names, code, references and search data,
// give new names and reorder selection branches. Each is made, handed to the root's Accept and read
// out afterwards; the nodes found are not owned.

#include "runtime/base/cstring.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

class SeqFindElemVisitor final : public SeqNodeVisitor {
public:
    explicit SeqFindElemVisitor(std::string name) : name_(std::move(name)) {}
    void VisitStep(SeqStep& step) override { Match(step); }
    void VisitTransition(SeqTrans& transition) override { Match(transition); }
    void BeginSubSequence(SeqMacro& macro) override;
    void EndSubSequence(SeqMacro& macro) override;

    bool Found() const { return found_; }
    SeqNode* FoundNode() const { return node_; }
    // The bodies of the subsequences around the element found, outermost first.
    const std::deque<SeqList*>& Bodies() const { return bodies_; }

private:
    bool Match(SeqNode& node);

    std::string name_;
    SeqNode* node_ = nullptr;
    bool found_ = false;
    std::deque<SeqList*> bodies_;
};

class SeqFindStepVisitor final : public SeqNodeVisitor {
public:
    bool Proceed() override { return goOn_; }
    void VisitStep(SeqStep& step) override;
    // Without regard to case; false for an empty list.
    bool Contains(const std::string& name) const;
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;
    bool goOn_ = true;
};

class SeqGetStepNamesVisitor final : public SeqNodeVisitor {
public:
    void VisitStep(SeqStep& step) override { names_.push_back(step.GetNameText().str()); }
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;
};

// The code of the steps' actions and of the transitions' conditions, sorted by element name (or all
// under the empty name without headers).
class SeqGetCodeVisitor final : public SeqNodeVisitor {
public:
    explicit SeqGetCodeVisitor(bool headers = true) : headers_(headers) {}
    bool Proceed() override { return goOn_; }
    void VisitStep(SeqStep& step) override;
    void VisitTransition(SeqTrans& transition) override;
    void BeginSubSequence(SeqMacro& macro) override;

    const std::vector<std::pair<std::string, std::string>>& Code() const { return code_; }
    const std::vector<SeqList*>& Bodies() const { return bodies_; }

private:
    void Insert(std::string key, std::string code);

    bool goOn_ = true;
    bool headers_;
    std::vector<std::pair<std::string, std::string>> code_;
    std::vector<SeqList*> bodies_;
};

// The prefix in front of the text and after every line end inside it (a line end that ends the text
// gets none); an empty text stays empty.
std::string IndentText(const std::string& text, const std::string& prefix);
// Each pair as its name, a line end and its code.
std::string JoinCodeList(const std::vector<std::pair<std::string, std::string>>& code);

// The search-and-navigation collector of the owner POU type, fed from the SFC's compiled code.
class ISeqSearchCollector {
public:
    virtual ~ISeqSearchCollector() = default;
    virtual void BeginStep(SeqStep& step) = 0;
    virtual void EndStep(SeqStep& step) = 0;
    virtual void BeginTransition(SeqTrans& transition) = 0;
    virtual void EndTransition(SeqTrans& transition) = 0;
    virtual void AddSubSequence(SeqMacro& macro) = 0;
};

class SeqGetSTavVisitor final : public SeqNodeVisitor {
public:
    explicit SeqGetSTavVisitor(ISeqSearchCollector& collector) : collector_(collector) {}
    void VisitStep(SeqStep& step) override;
    void VisitTransition(SeqTrans& transition) override;
    void BeginSubSequence(SeqMacro& macro) override;

private:
    ISeqSearchCollector& collector_;
};

// Enters every step and transition in its owner POU type's SFC references.
class SeqRefsVisitor final : public SeqNodeVisitor {
public:
    bool Proceed() override { return goOn_; }
    void VisitStep(SeqStep& step) override;
    void VisitTransition(SeqTrans& transition) override;

private:
    bool goOn_ = true;
};

// The SFC editor's renaming of a step or transition whose name is already used in its owner (it
// registers the node in the owner's SFC references).
using SeqUniqueNamer = void (*)(SeqNode& node);
void SetSeqUniqueNamer(SeqUniqueNamer namer);

class SeqUniqeNameVisitor final : public SeqNodeVisitor {
public:
    bool Proceed() override { return goOn_; }
    void VisitStep(SeqStep& step) override;
    void VisitTransition(SeqTrans& transition) override;

private:
    bool goOn_ = true;
};

class SeqReArrangeBranchesVisitor final : public SeqNodeVisitor {
public:
    bool Proceed() override { return goOn_; }
    void BeginSelection(SeqAlternative& selection) override { selection.Rearrange(); }

private:
    bool goOn_ = true;
};
