#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block_loader.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block_services.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/sequence_node.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

SuperStr Text(const char* text) {
    return __CreateString(0, text);
}

struct BlockDeleter {
    void operator()(CodeBlockType* block) const { delete block; }
};
using BlockPtr = std::unique_ptr<CodeBlockType, BlockDeleter>;

// A compiled object whose deletion is seen.
struct CompiledProbe : CompiledObject {
    explicit CompiledProbe(int* deletions) : deletions(deletions) {}
    ~CompiledProbe() override { ++*deletions; }
    int* deletions;
};

// A compiler whose parse and check answers a test sets; it records what the blocks do around it.
class FakeCompiler final : public ICodeBlockCompilerServices {
public:
    FakeCompiler() { SetCodeBlockCompilerServices(this); }
    ~FakeCompiler() override { SetCodeBlockCompilerServices(nullptr); }

    class Compiler final : public CodeBlockCompiler {
    public:
        explicit Compiler(FakeCompiler& owner) : owner_(owner) {}
        int32_t Compile(void*& code) override {
            owner_.activeDuringParse = GetActiveObject();
            code = &owner_.statementList;
            return owner_.parses ? 0 : 1;
        }
        int32_t GetState() const override { return 2; }
        int32_t Check() override { return owner_.checks ? 2 : 0; }

    private:
        FakeCompiler& owner_;
    };

    CodeBlockCompiler* CreateCompiler(CodeBlockType&) override { return new Compiler(*this); }
    void OpenStatementCheckContext() override { ++openContexts; }
    void CloseStatementCheckContext() override { --openContexts; }
    int32_t FirstCodeSymbol(int32_t scanner, const CString&) override {
        scanners.push_back(scanner);
        return nextSymbol;
    }
    void DeleteStatementList(void*& code) override {
        ++deletedLists;
        code = nullptr;
    }
    void DeleteExpression(void*& code) override { code = nullptr; }
    ObjInst* CreateAttributesVariable(StructuredTextType&) override {
        ++attributeVariables;
        return reinterpret_cast<ObjInst*>(&statementList);
    }
    int32_t ExtendStructuredText(void*&, POUType*, ObjInst*) override { return 0; }

    bool parses = true;
    bool checks = true;
    int openContexts = 0;
    int deletedLists = 0;
    int attributeVariables = 0;
    int32_t nextSymbol = kSymbolEndOfText;
    std::vector<int32_t> scanners;
    void* activeDuringParse = nullptr;
    int statementList = 0;
};

// Records the location messages the blocks seed.
class FakeMessages final : public IModelMessageServices {
public:
    FakeMessages() { SetModelMessageServices(this); }
    ~FakeMessages() override { SetModelMessageServices(nullptr); }
    void AddVariableTableMessage(MessageBucket&, const CString&, const CString&, int32_t, const CString&,
                                 const CString&) override {}
    void AddTypeMessages(MessageBucket&, POUType* type) override { owners.push_back(type); }
    void AddCodeTabMessage(MessageBucket&, const CString& location, int32_t tabKind) override {
        locations.push_back(location.str());
        tabKinds.push_back(tabKind);
    }
    std::vector<POUType*> owners;
    std::vector<std::string> locations;
    std::vector<int32_t> tabKinds;
};

class FakeStep final : public SeqNodeBase {
public:
    POUType* GetOwnerPOU() const override { return owner; }
    void GetNodeName(char* ident) const override { TextToIdent(ident, name); }
    bool IsStepNode() const override { return step; }
    CodeBlockType* GetEntryAction() const override { return entry; }
    CodeBlockType* GetActiveAction() const override { return active; }
    CodeBlockType* GetExitAction() const override { return exit; }

    POUType* owner = nullptr;
    const char* name = "Fill";
    bool step = true;
    CodeBlockType* entry = nullptr;
    CodeBlockType* active = nullptr;
    CodeBlockType* exit = nullptr;
};

class FakeRoot final : public SeqRootBase {
public:
    explicit FakeRoot(int* deletions) : deletions_(deletions) {}
    ~FakeRoot() override { ++*deletions_; }
    POUType* GetOwnerPOU() const override { return owner; }
    void GetNodeName(char* ident) const override { TextToIdent(ident, "Seq1"); }
    SeqRootBase* CloneRoot() const override { return new FakeRoot(deletions_); }
    void SetOwnerPOU(POUType* pou) override { owner = pou; }
    void Refresh() override { ++refreshes; }

    POUType* owner = nullptr;
    int refreshes = 0;

private:
    int* deletions_;
};

TEST(CodeBlocks, KindTestsFollowTheClassTree) {
    FakeStep node;
    int deletions = 0;
    SeqRootBase* root = new FakeRoot(&deletions);
    SuperStr none = nullptr;
    const struct {
        BlockPtr block;
        const char* kinds; // the tests that answer true
    } cases[] = {
        {BlockPtr(new SingleExpressionType), "expr"},
        {BlockPtr(new TransitionExprType(&node)), "expr trans"},
        {BlockPtr(new InstructionListType(Id("IL1"))), "prog il"},
        {BlockPtr(new StructuredTextType(Id("ST1"), none)), "prog stc st"},
        {BlockPtr(new STInSequenceType(Id("A"), &node)), "prog stc st inseq"},
        {BlockPtr(new STFunctionBlockType(Id("FBD"), none)), "prog stc fbd"},
        {BlockPtr(new STLadderDiagramType(Id("LD"), none)), "prog stc ld"},
        {BlockPtr(new FunctionDiagramType(Id("FD"), u"")), "prog fd"},
        {BlockPtr(new SequenceListType(root)), "seq"},
    };
    for (const auto& c : cases) {
        const std::string kinds = std::string(" ") + c.kinds + " ";
        auto has = [&](const char* kind) {
            return kinds.find(std::string(" ") + kind + " ") != std::string::npos;
        };
        const CodeBlockType& b = *c.block;
        EXPECT_EQ(b.IsSingleExpression(), has("expr")) << c.kinds;
        EXPECT_EQ(b.IsTransitionExpr(), has("trans")) << c.kinds;
        EXPECT_EQ(b.IsProgLanguage(), has("prog")) << c.kinds;
        EXPECT_EQ(b.IsInstructionList(), has("il")) << c.kinds;
        EXPECT_EQ(b.IsSTCommon(), has("stc")) << c.kinds;
        EXPECT_EQ(b.IsStructuredText(), has("st")) << c.kinds;
        EXPECT_EQ(b.IsSTInSequence(), has("inseq")) << c.kinds;
        EXPECT_EQ(b.IsSTFunctionBlock(), has("fbd")) << c.kinds;
        EXPECT_EQ(b.IsSTLadderDiagram(), has("ld")) << c.kinds;
        EXPECT_EQ(b.IsFunctionDiagram(), has("fd")) << c.kinds;
        EXPECT_EQ(b.IsSequenceList(), has("seq")) << c.kinds;
        EXPECT_EQ(ElemType(&b), static_cast<uint32_t>(vCodeBlockType));
    }
    EXPECT_EQ(root, nullptr) << "the sequence block takes its root over";
}

TEST(CodeBlocks, AFunctionDiagramFromAnEmptyTextIsTheEmptyDiagramAndItsCloneSharesTheXml) {
    auto owner = Make<ReusableDiagramType>("D1");
    auto* diagram = new FunctionDiagramType(Id("FD"), u"");
    owner->AppendCodeBlock(diagram);
    EXPECT_EQ(diagram->GetXml(), u"<FunctionDiagram/>");
    EXPECT_TRUE(diagram->IsEmpty());
    EXPECT_FALSE(diagram->IsDiagramCodeBlock());

    BlockPtr clone(diagram->Clone());
    auto& copy = static_cast<FunctionDiagramType&>(*clone);
    EXPECT_TRUE(copy.SharesXmlWith(*diagram));
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ(copy.GetTextString(), "");
    CString name;
    copy.GetNameString(name);
    EXPECT_EQ(name, "FD");

    // Renaming inside one diagram gives it XML of its own and leaves the clone's alone.
    diagram->SetXml(u"<FunctionDiagram><Invocation Name=\"P1\"/></FunctionDiagram>");
    copy.RenameReferences("P1", "P2");
    EXPECT_FALSE(copy.SharesXmlWith(*diagram));
}

TEST(CodeBlocks, DiagramReferencesAreRenamedByElementKindAndAttribute) {
    const struct {
        const char16_t* xml;
        const char16_t* expected;
    } cases[] = {
        // A whole name, a component of it, a call of it.
        {u"<Invocation Name=\"Old\" Type=\"Old\"/>", u"<Invocation Name=\"New\" Type=\"Old\"/>"},
        {u"<DataConnection Src=\"Old.Out\" Dest=\"X.In\"/>",
         u"<DataConnection Src=\"New.Out\" Dest=\"X.In\"/>"},
        {u"<PageConnector Name=\"Old(1)\"/>", u"<PageConnector Name=\"New(1)\"/>"},
        {u"<DataConnection Src=\"A\" Dest=\"Old\"/>", u"<DataConnection Src=\"A\" Dest=\"New\"/>"},
        // The whole name wins over the component form within one attribute.
        {u"<Invocation Name=\"Old\" Name=\"Old.x\"/>", u"<Invocation Name=\"New\" Name=\"Old.x\"/>"},
        // Names that only begin alike and other elements stay.
        {u"<Invocation Name=\"Older\"/><Other Name=\"Old\"/>",
         u"<Invocation Name=\"Older\"/><Other Name=\"Old\"/>"},
        // Every equal element is renamed; an element without its ">" ends the scan.
        {u"<Invocation Name=\"Old\"/><Invocation Name=\"Old\"/><Invocation Name=\"Old\"",
         u"<Invocation Name=\"New\"/><Invocation Name=\"New\"/><Invocation Name=\"Old\""},
        {u"<Invocation Name=\"Old\"><Invocation Name=\"B\"/><DataConnection Src=\"Old\" Dest=\"Old.y\"/>",
         u"<Invocation Name=\"New\"><Invocation Name=\"B\"/><DataConnection Src=\"New\" Dest=\"New.y\"/>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenameDiagramReferences(c.xml, "Old", "New"), c.expected);
}

TEST(CodeBlocks, HasCodeAsksTheLanguagesScanner) {
    FakeCompiler compiler;
    SuperStr none = nullptr;
    BlockPtr il(new InstructionListType(Id("IL1")));
    BlockPtr st(new StructuredTextType(Id("ST1"), none));
    BlockPtr expression(new SingleExpressionType);

    compiler.nextSymbol = kSymbolEndOfText;
    EXPECT_FALSE(il->HasCode());
    EXPECT_FALSE(st->HasCode());
    compiler.nextSymbol = 5;
    EXPECT_TRUE(il->HasCode());
    EXPECT_TRUE(st->HasCode());
    EXPECT_FALSE(expression->HasCode());
    EXPECT_EQ(compiler.scanners, (std::vector<int32_t>{kScannerIL, kScannerST, kScannerIL, kScannerST}));
}

TEST(CodeBlocks, WithoutACompilerOnlyWhiteSpaceAndCommentsMeanNoCode) {
    const struct {
        const char* text;
        bool code;
    } cases[] = {{"", false},        {"  \r\n\t", false}, {"(* nothing *)\r\n", false},
                 {"(* open", false}, {"a := 1;", true},   {"(* c *) x", true}};
    for (const auto& c : cases) {
        auto* st = new StructuredTextType(Id("ST1"), nullptr);
        BlockPtr owned(st);
        SuperStr text = Text(c.text);
        st->SetText(text);
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(st->HasCode(), c.code) << c.text;
    }
}

TEST(CodeBlocks, CompileAndCheckHandsOutCodeOnlyWhenBothStepsPass) {
    FakeCompiler compiler;
    auto owner = Make<FBType>("FB1");
    auto* block = new StructuredTextType(Id("Main"), nullptr);
    owner->AppendCodeBlock(block);
    int outside = 0;
    SetActiveObject(&outside);

    const struct {
        bool parses, checks;
        int32_t result;
        bool code;
    } cases[] = {{true, true, kCodeOk, true},
                 {true, false, kCodeCheckFailed, false},
                 {false, true, kCodeCheckFailed, false}};
    for (const auto& c : cases) {
        compiler.parses = c.parses;
        compiler.checks = c.checks;
        compiler.deletedLists = 0;
        void* code = &outside;
        EXPECT_EQ(block->CompileAndCheck(code), c.result);
        EXPECT_EQ(code != nullptr, c.code);
        EXPECT_EQ(compiler.deletedLists, c.code ? 0 : 1) << "refused code is freed";
        EXPECT_EQ(compiler.openContexts, 0) << "the statement-check context is closed again";
        EXPECT_EQ(compiler.activeDuringParse, static_cast<void*>(static_cast<ObjType*>(owner.get())));
        EXPECT_EQ(GetActiveObject(), &outside);
        if (code != nullptr)
            block->DeleteCompiledCode(code);
    }

    compiler.parses = compiler.checks = true;
    compiler.deletedLists = 0;
    EXPECT_EQ(block->CheckCode(), kCodeOk);
    EXPECT_EQ(compiler.deletedLists, 1) << "CheckCode never hands code out";

    compiler.parses = false;
    void* code = nullptr;
    EXPECT_EQ(block->Compile(code), kCodeParseFailed);
    EXPECT_EQ(code, nullptr);
    SetActiveObject(nullptr);
}

TEST(CodeBlocks, StepActionsAndConditionsSayWhereTheirMessagesComeFrom) {
    FakeMessages messages;
    auto owner = Make<FBType>("FB1");
    FakeStep step;
    step.owner = owner.get();
    BlockPtr entry(new STInSequenceType(Id("E"), &step)), active(new STInSequenceType(Id("N"), &step)),
        exit(new STInSequenceType(Id("X"), &step)), other(new STInSequenceType(Id("O"), &step));
    step.entry = entry.get();
    step.active = active.get();
    step.exit = exit.get();
    FakeStep transition;
    transition.step = false;
    transition.name = "T1";
    transition.owner = owner.get();
    BlockPtr condition(new TransitionExprType(&transition));

    for (const BlockPtr* block : {&entry, &active, &exit, &other, &condition})
        (*block)->ResetState();
    EXPECT_EQ(messages.locations, (std::vector<std::string>{"Fill_P1", "Fill_N", "Fill_P0", "Fill_", "T1"}));
    EXPECT_EQ(messages.tabKinds, (std::vector<int32_t>{1, 1, 1, 1, 2}));
    EXPECT_EQ(messages.owners.size(), 5u);
    EXPECT_EQ(entry->GetOwner(), owner.get()) << "the owner is found through the step";

    char name[kIdentLength];
    condition->GetName(name);
    EXPECT_EQ(std::string(name, kIdentLength), std::string(kIdentLength, ' '));
}

TEST(CodeBlocks, ASequenceBlockOwnsItsRootAndHandsItItsOwner) {
    int deletions = 0;
    auto owner = Make<FBType>("FB1");
    SeqRootBase* given = new FakeRoot(&deletions);
    auto* root = static_cast<FakeRoot*>(given);
    auto* block = new SequenceListType(given);
    owner->AppendCodeBlock(block);
    EXPECT_EQ(root->owner, owner.get());
    EXPECT_EQ(block->ResetState(), static_cast<void*>(static_cast<SeqNodeBase*>(root)));
    block->Refresh();
    EXPECT_EQ(root->refreshes, 1);

    void* copy = CopyHeapObject(block);
    ASSERT_NE(copy, nullptr);
    auto* clone = static_cast<SequenceListType*>(copy);
    EXPECT_NE(clone->GetSequence(), block->GetSequence());
    EXPECT_EQ(static_cast<FakeRoot*>(clone->GetSequence())->owner, owner.get());

    DeleteHeapObject(clone);
    EXPECT_EQ(deletions, 1);
    owner.reset();
    EXPECT_EQ(deletions, 2);
}

TEST(CodeBlocks, CompiledSequencesAndDiagramsGoThroughTheirDestructors) {
    int deletions = 0;
    BlockPtr diagram(new FunctionDiagramType(Id("FD"), u""));
    void* code = new CompiledProbe(&deletions);
    diagram->DeleteCompiledCode(code);
    EXPECT_EQ(code, nullptr);
    EXPECT_EQ(deletions, 1);
}

TEST(CodeBlocks, StructuredTextResolvesItsAttributesOnceAndItsCloneStartsWithout) {
    FakeCompiler compiler;
    auto* st = new StructuredTextType(Id("ST1"), nullptr);
    BlockPtr owned(st);
    st->Resolve();
    st->Resolve();
    EXPECT_EQ(compiler.attributeVariables, 1);
    EXPECT_NE(st->GetResolvedEntry(), nullptr);
    BlockPtr clone(st->Clone());
    EXPECT_EQ(static_cast<StructuredTextType&>(*clone).GetResolvedEntry(), nullptr);
    st->Unresolve();
    EXPECT_EQ(st->GetResolvedEntry(), nullptr);
}

TEST(CodeBlocks, TextBlocksTakeTheirTextOverAndCloneIt) {
    SuperStr source = Text("x := 1;");
    auto* st = new StructuredTextType(Id("ST1"), source);
    BlockPtr owned(st);
    DisposeSuperString(&source);
    EXPECT_EQ(st->GetTextString(), "x := 1;") << "the constructor copies the text";

    SuperStr text = Text("y := 2;");
    st->SetText(text);
    EXPECT_EQ(text, nullptr);
    BlockPtr clone(st->Clone());
    EXPECT_EQ(static_cast<TextBlockType&>(*clone).GetTextString(), "y := 2;");
    EXPECT_NE(static_cast<TextBlockType&>(*clone).GetText(), st->GetText());
}

TEST(CodeBlocks, StoredElementsMakeTheBlocksOfTheirLanguage) {
    auto owner = Make<FBType>("FB1");
    int deletions = 0;
    const struct {
        const char* element;
        bool withSequence;
        bool (CodeBlockType::*kind)() const;
    } cases[] = {
        {"STCodeBlock", false, &CodeBlockType::IsStructuredText},
        {"FBDCodeBlock", false, &CodeBlockType::IsSTFunctionBlock},
        {"LDCodeBlock", false, &CodeBlockType::IsSTLadderDiagram},
        {"ILCodeBlock", false, &CodeBlockType::IsInstructionList},
        {"SFCCodeBlock", true, &CodeBlockType::IsSequenceList},
        {"FDCodeBlock", false, &CodeBlockType::IsFunctionDiagram},
    };
    for (const auto& c : cases) {
        SuperStr text = Text("x := 1;");
        SeqRootBase* sequence = c.withSequence ? new FakeRoot(&deletions) : nullptr;
        CodeBlockType* block =
            LoadStoredCodeBlock(*owner, c.element, Id("Main"), text, u"<FunctionDiagram/>", sequence);
        ASSERT_NE(block, nullptr) << c.element;
        EXPECT_TRUE((block->*c.kind)()) << c.element;
        EXPECT_EQ(block->GetOwner(), owner.get());
        EXPECT_EQ(sequence, nullptr);
        if (block->IsSTCommon() || block->IsInstructionList()) {
            EXPECT_EQ(text, nullptr) << "the text is taken over";
            EXPECT_EQ(static_cast<TextBlockType*>(block)->GetTextString(), "x := 1;");
        }
        DisposeSuperString(&text);
    }
    EXPECT_EQ(owner->CountCodeBlocks(), 6);

    SuperStr text = Text("x");
    SeqRootBase* none = nullptr;
    EXPECT_EQ(LoadStoredCodeBlock(*owner, "SFCCodeBlock", Id("S"), text, u"", none), nullptr)
        << "an SFC needs its sequence";
    EXPECT_EQ(LoadStoredCodeBlock(*owner, "XYCodeBlock", Id("S"), text, u"", none), nullptr);
    EXPECT_NE(text, nullptr);
    DisposeSuperString(&text);
    EXPECT_EQ(owner->CountCodeBlocks(), 6);
}

} // namespace
