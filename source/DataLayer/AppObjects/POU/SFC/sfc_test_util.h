#pragma once
// What the SFC tests share: expression trees that a stand-in compiler hands out for condition texts,
// text blocks made from plain texts, and a sample chart with every kind of element.

#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block_services.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_viewer_declarations.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sfc_test {

using pou_test::Id;

class Expr final : public ExpressionNode {
public:
    Expr(int32_t kind, std::string text, int32_t code = 0)
        : kind_(kind), text_(std::move(text)), code_(code) {}
    static std::unique_ptr<Expr> Var(const char* name) { return std::make_unique<Expr>(kVariable, name); }
    static std::unique_ptr<Expr> Lit(const char* text) { return std::make_unique<Expr>(kLiteral, text); }
    static std::unique_ptr<Expr> Key(int32_t code) { return std::make_unique<Expr>(kKeyword, "", code); }
    static std::unique_ptr<Expr> Op(int32_t code, std::unique_ptr<Expr> a,
                                    std::unique_ptr<Expr> b = nullptr) {
        auto e = std::make_unique<Expr>(b != nullptr ? kBinary : kUnary, "", code);
        e->operands_.push_back(std::move(a));
        if (b != nullptr)
            e->operands_.push_back(std::move(b));
        return e;
    }
    static std::unique_ptr<Expr> Call(const char* function, std::vector<std::unique_ptr<Expr>> arguments) {
        auto e = std::make_unique<Expr>(kCall, function);
        e->operands_ = std::move(arguments);
        return e;
    }
    int32_t Kind() const override { return kind_; }
    std::string Text() const override { return text_; }
    int32_t Code() const override { return code_; }
    int32_t OperandCount() const override { return static_cast<int32_t>(operands_.size()); }
    const ExpressionNode* Operand(int32_t index) const override { return operands_[index].get(); }

private:
    int32_t kind_;
    std::string text_;
    int32_t code_;
    std::vector<std::unique_ptr<Expr>> operands_;
};

class TextMessage final : public MessageBase {
public:
    TextMessage(int32_t kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    int32_t GetKind() const override { return kind_; }
    int32_t GetLevel() const override { return 1; }
    bool GetText(CString& text) const override {
        text = text_.c_str();
        return true;
    }
    MessageBase* Copy() const override { return new TextMessage(kind_, text_); }

private:
    int32_t kind_;
    std::string text_;
};

// Compiles a condition to the tree registered for its text; other texts fail with a location and an
// error message in the block's bucket.
class ConditionCompiler final : public ICodeBlockCompilerServices {
public:
    ConditionCompiler() { SetCodeBlockCompilerServices(this); }
    ~ConditionCompiler() override { SetCodeBlockCompilerServices(nullptr); }

    class Compiler final : public CodeBlockCompiler {
    public:
        Compiler(ConditionCompiler& owner, CodeBlockType& block) : owner_(owner), block_(block) {}
        int32_t Compile(void*& code) override {
            const std::string text = static_cast<TextBlockType&>(block_).GetTextString().str();
            auto it = owner_.trees.find(text);
            ++owner_.compiles;
            block_.GetMessages().Clear();
            if (it == owner_.trees.end()) {
                block_.GetMessages().Add(new TextMessage(4, "T9 condition"));
                block_.GetMessages().Add(new TextMessage(1, "Syntax error near '" + text + "'"));
                block_.GetMessages().Add(new TextMessage(2, "not shown"));
                return 1;
            }
            code = const_cast<ExpressionNode*>(static_cast<const ExpressionNode*>(it->second.get()));
            return 0;
        }
        int32_t GetState() const override { return 2; }
        int32_t Check() override { return 2; }

    private:
        ConditionCompiler& owner_;
        CodeBlockType& block_;
    };

    CodeBlockCompiler* CreateCompiler(CodeBlockType& block) override { return new Compiler(*this, block); }
    void OpenStatementCheckContext() override {}
    void CloseStatementCheckContext() override {}
    int32_t FirstCodeSymbol(int32_t, const CString&) override { return kSymbolEndOfText; }
    void DeleteStatementList(void*& code) override { code = nullptr; }
    void DeleteExpression(void*& code) override { code = nullptr; }
    ObjInst* CreateAttributesVariable(StructuredTextType&) override { return nullptr; }
    int32_t ExtendStructuredText(void*&, POUType*, ObjInst*) override { return 0; }

    std::map<std::string, std::unique_ptr<Expr>> trees;
    int compiles = 0;
};

inline SuperStr Text(const char* text) {
    SuperStr s = nullptr;
    CStringToSuperString(CString(text), &s);
    return s;
}

inline STInSequenceType* Action(const char* name, const char* text) {
    SuperStr s = Text(text);
    auto* block = new STInSequenceType(Id(name), nullptr);
    block->SetText(s);
    return block;
}

inline TransitionExprType* Condition(const char* text) {
    SuperStr s = Text(text);
    auto* block = new TransitionExprType(nullptr);
    block->SetText(s);
    return block;
}

inline SeqStep* AddStep(SeqList& list, const char* name, bool initial = false) {
    SeqStep* step = list.Append(std::make_unique<SeqStep>(Id(name)));
    step->SetInitialStep(initial);
    return step;
}

inline SeqTrans* AddTransition(SeqList& list, const char* name, const char* condition) {
    SeqTrans* transition = list.Append(std::make_unique<SeqTrans>(Id(name)));
    transition->SetCondition(Condition(condition));
    return transition;
}

// S1 (initial, P1 and N actions), T1, a selection of [T2 S2 T4] (high) and [T3 jumping to S1], a
// simultaneous group of [S3] and [S4], T5, subsequence Sub1 of [S5 T6 S6], an unnamed subsequence of
// [S7], T7.
inline std::unique_ptr<SeqBlock> SampleChart() {
    auto block = std::make_unique<SeqBlock>(Id("Seq1"));
    SeqStep* s1 = AddStep(*block, "S1", true);
    s1->SetAction(0, Action("S1_P1", "Count := 0;"));
    s1->SetAction(1, Action("S1_N", "Count := Count + 1;\nDone := Count > 3;"));
    s1->SetAction(2, Action("S1_P0", ""));
    AddTransition(*block, "T1", "Start AND Ready (* go *)");
    auto* selection = block->Append(std::make_unique<SeqAlternative>());
    SeqList* high = selection->AddBranch();
    high->SetPriority(4);
    AddTransition(*high, "T2", "Level > 10");
    AddStep(*high, "S2");
    AddTransition(*high, "T4", "ABS(Delta) < 5.0 ms");
    SeqList* back = selection->AddBranch();
    SeqTrans* jump = AddTransition(*back, "T3", "NOT Level > 10");
    jump->SetJump(true);
    AppendToList(&jump->JumpTargets(), new Fork(Id("S1")));
    auto* parallel = block->Append(std::make_unique<SeqParallel>());
    AddStep(*parallel->AddBranch(), "S3");
    AddStep(*parallel->AddBranch(), "S4");
    AddTransition(*block, "T5", "Done:BOOL");
    auto* sub = block->Append(std::make_unique<SeqMacro>(Id("Sub1")));
    AddStep(*sub->CreateBody(), "S5");
    AddTransition(*sub->GetBody(), "T6", "TRUE");
    AddStep(*sub->GetBody(), "S6");
    auto* unnamed = block->Append(std::make_unique<SeqMacro>(Id("")));
    AddStep(*unnamed->CreateBody(), "S7");
    AddTransition(*block, "T7", "X OR Y OR Z");
    return block;
}

// The trees of the sample chart's conditions.
inline void AddSampleTrees(ConditionCompiler& compiler) {
    auto& t = compiler.trees;
    t["Start AND Ready (* go *)"] = Expr::Op(38, Expr::Var("Start"), Expr::Var("Ready"));
    t["Level > 10"] = Expr::Op(29, Expr::Var("Level"), Expr::Lit("10"));
    std::vector<std::unique_ptr<Expr>> args;
    args.push_back(Expr::Var("Delta"));
    t["ABS(Delta) < 5.0 ms"] = Expr::Op(30, Expr::Call("ABS", std::move(args)), Expr::Lit("5.0 ms"));
    t["NOT Level > 10"] = Expr::Op(20, Expr::Op(29, Expr::Var("Level"), Expr::Lit("10")));
    t["Done:BOOL"] = Expr::Var("Done:BOOL");
    t["TRUE"] = Expr::Key(0);
    t["X OR Y OR Z"] = Expr::Op(41, Expr::Op(41, Expr::Var("X"), Expr::Var("Y")), Expr::Var("Z"));
}

} // namespace sfc_test
