#include "source/DataLayer/AppObjects/POU/Paths/instance_paths.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/Operations/model_fixture_test_util.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Paths/graphic_reference.h"
#include "source/DataLayer/AppObjects/POU/Paths/name_stack.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

using pou_test::Id;
using pou_test::Make;
using pou_test::NameStackNames;

namespace {

class InstancePaths : public ::testing::Test {
protected:
    InstancePaths() {
        RegisterScannersWithModel();
        units.active = app.unit.AsUnit();
        units.byName["Lib"] = library.AsUnit();
        a = app.AddModule(app.rootType, "A");
        b = app.AddModule(a->GetType(), "B");
        f = new FBInst(Id("F"));
        f->SetType(fbType.get());
        static_cast<POUType*>(a->GetType())->AppendFBInst(f);
        level = new UserDefVar(Id("Level"));
        static_cast<POUType*>(b->GetType())->AppendVariable(level);
    }
    ~InstancePaths() override {
        SetObjectUnderEdit(nullptr);
        ClearNameStack();
    }

    pou_test::FakeUnitServices unitNames;
    model_fixture::FakeOnline online;
    model_fixture::FakeUnitContext units;
    model_fixture::SmallApplication app{units};
    pou_test::FakeUnit library;
    pou_test::Ptr<FBType> fbType = Make<FBType>("Block");
    CMInst* a = nullptr;
    CMInst* b = nullptr;
    FBInst* f = nullptr;
    UserDefVar* level = nullptr;
};

TEST_F(InstancePaths, DottedTextsBecomeNameListsAndTheirElementsReturnToThePool) {
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"App:Tank.Level", {"App", "Tank", "Level"}},
        {"Tank", {"Tank"}},
        {"Tank..Level", {}},
        {"Tank.", {}},
        {"App:", {}},
        {"1Tank", {}},
    };
    for (const auto& c : cases) {
        const int32_t spare = SpareNameCount();
        void* list = ParseDottedPath(c.text);
        std::vector<std::string> names;
        for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
            CString name;
            IdentToCString(static_cast<const char*>(e), name);
            names.push_back(name.str());
        }
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(list == nullptr, c.names.empty()) << c.text;
        DisposeNamePath(&list);
        EXPECT_GE(SpareNameCount(), spare) << c.text;
    }
}

TEST_F(InstancePaths, AVariablePathStartsWithAnApplication) {
    DataInstContext context;
    ASSERT_TRUE(FindVariableByPath("App.A.B.Level", context));
    EXPECT_EQ(context.instance, level);
    EXPECT_EQ(context.holder, b);
    EXPECT_FALSE(FindVariableByPath("Lib.A", context)); // a library
    EXPECT_FALSE(FindVariableByPath("Other.A", context));
    EXPECT_FALSE(FindVariableByPath("App.A.Nothing", context)); // no compiler to read the rest
}

TEST_F(InstancePaths, HandleKeysNameTheInstancesThatHoldThem) {
    online.counts[app.rootType] = 10;
    online.handles[a] = 2;
    online.counts[a->GetType()] = 3;
    online.handles[b] = 3;
    online.counts[b->GetType()] = 1;
    const struct {
        uint64_t key;
        ObjInst* found;
        const char* text;
    } cases[] = {
        {MakeHandleKey(3, 0) & 0xFFFFFFFF, b, "A.B"},
        {MakeHandleKey(3, 1), b, "App.A.B"},
        {MakeHandleKey(4, 0) & 0xFFFFFFFF, a, "A"},
        {MakeHandleKey(5, 0) & 0xFFFFFFFF, app.root, ""}, // first handle plus size is outside A
        {MakeHandleKey(10, 0) & 0xFFFFFFFF, nullptr, ""}, // outside the root
    };
    for (const auto& c : cases) {
        CString text = "stale";
        EXPECT_EQ(FindInstanceByPathEx(c.key, text), c.found) << c.text;
        EXPECT_EQ(text.str(), c.text);
    }
    online.current = 2;
    EXPECT_TRUE(IsHandleInInstance(a, 4));
    EXPECT_FALSE(IsHandleInInstance(a, 5));
    EXPECT_FALSE(IsHandleInInstance(a, 1));
}

TEST_F(InstancePaths, POUOffsetsInsideTheModuleUnderEdit) {
    static_cast<POUTypeCompilerData*>(app.rootType->GetCompilerData())->subtreeSize = 5;
    static_cast<POUInstCompilerData*>(a->GetCompilerData())->placement = 2;
    static_cast<POUTypeCompilerData*>(a->GetType()->GetCompilerData())->subtreeSize = 2;
    SetObjectUnderEdit(app.root);
    CString path;
    EXPECT_EQ(FindPOUInstanceAtOffset(3, &path), a);
    EXPECT_EQ(path.str(), "App.A");
    EXPECT_EQ(FindPOUInstanceAtOffset(0, &path), nullptr);
    EXPECT_EQ(FindPOUInstanceAtOffset(6, &path), nullptr);
    SetObjectUnderEdit(nullptr);
    EXPECT_EQ(FindPOUInstanceAtOffset(3, &path), nullptr);
}

TEST_F(InstancePaths, PictureReferencesWalkSiblingsChildrenAndSearches) {
    const struct {
        const char* text;
        ObjInst* current; // set by the caller
        bool found;
        ObjInst* reached;
    } cases[] = {
        {"App:A", nullptr, true, a},
        {"App:A.B", nullptr, true, b},
        {"App:A.F", nullptr, false, f}, // ends on a function-block instance
        {"App:0", nullptr, true, app.root},
        {"-A", nullptr, false, nullptr}, // offline, neither a current instance nor a start type
        {"--", b, true, app.root},       // climbs through the tree from B
        {"---", b, false, app.root},
        {"-B", b, false, nullptr}, // up to A, whose siblings have no B
        {"-.B", b, true, b},       // up to A, down to its first child, the sibling B
    };
    for (const auto& c : cases) {
        GraphicWalkContext context;
        context.current = c.current;
        bool found = false;
        ResolveGraphicReference(c.text, context, found);
        EXPECT_EQ(found, c.found) << c.text;
        if (c.reached != nullptr) {
            EXPECT_EQ(context.current, c.reached) << c.text;
        }
    }
}

TEST_F(InstancePaths, TheMarkedCopyShowsTheNameASearchFound) {
    SetReferenceCopyOption();
    GraphicWalkContext context;
    bool found = false;
    ResolveGraphicReference("App:*B", context, found);
    EXPECT_TRUE(found);
    EXPECT_STREQ(GetMarkedReference(), "App:(B)");
    ObjInst* start = nullptr;
    ObjInst* current = nullptr;
    uint16_t offset = 1;
    ObjType* startType = nullptr;
    GetWalkContext(&start, &current, &offset, &startType);
    EXPECT_EQ(start, app.root);
    EXPECT_EQ(current, b);
    // One-shot: the next resolution leaves the copy alone.
    ResolveGraphicReference("App:*A", context, found);
    EXPECT_STREQ(GetMarkedReference(), "App:(B)");
}

TEST_F(InstancePaths, KeysNameMembersWithTheirStepSelectorAndGeneratedMarks) {
    auto word = Make<SimpleType>("DInt");
    word->GetCompilerData()->instanceSize = 1;
    level->SetType(word.get());
    static_cast<DataInstCompilerData*>(level->GetCompilerData())->placement = 3;
    auto* step = new SeqGenVar(Id("S1"));
    step->SetType(word.get());
    step->SetValue(1);
    static_cast<DataInstCompilerData*>(step->GetCompilerData())->placement = 0;
    static_cast<POUType*>(b->GetType())->AppendSysGenVar(step);
    online.handles[a] = 2;
    online.counts[a->GetType()] = 3;
    online.handles[b] = 3;
    online.counts[b->GetType()] = 1;
    online.layoutWords[{b, 2}] = 10;

    const struct {
        uint64_t key;
        int32_t kind;
        int32_t depth;
        bool marking;
        const char* text;
        bool complete;
    } cases[] = {
        {MakeHandleKey(3, 13), kKeyBySubInstance, 3, false, "A.B.Level", true},
        {MakeHandleKey(3, 13), kKeyBySubInstance, 2, false, "A.B.Level", false},
        {MakeHandleKey(3, 10), kKeyBySubInstance, 0, false, "A.B.S1:new", true},
        {MakeHandleKey(3, 10), kKeyBySubInstance, 0, true, "App.A.B.S1<SysGen>:new", true},
        {MakeHandleKey(3, 99), kKeyBySubInstance, 0, false, "A.B", false},
        {MakeHandleKey(0, 0), 3, 0, false, "", false},
    };
    for (const auto& c : cases) {
        ClearNameStack();
        SetGeneratedNameMarking(c.marking);
        CString text;
        bool complete = !c.complete;
        GetPathOfKey(app.root, c.key, c.kind, c.depth, text, complete);
        EXPECT_EQ(text.str(), c.text) << c.text;
        EXPECT_EQ(complete, c.complete) << c.text;
    }
    level->SetType(nullptr);
    step->SetType(nullptr);
}

// Reference texts come from stored pictures and path texts from documents: any text gives an answer,
// the name stack and its pool stay sound, and a marked copy never grows past the text and its marks.
TEST_F(InstancePaths, FuzzedReferencesAndPathsAreAnsweredSoundly) {
    platform::os::testing::MutationFuzzer fuzzer(
        {"App:A.B", "App:0+*B", "--.B", "+-", "App:A.F", "A.B:C.D", "*"},
        {"App:", "-", "+", ".", "*", "0", "A", "B", ":"});
    fuzzer.MaxSize(200).Budget(std::chrono::milliseconds(1500));
    GraphicWalkContext seeded;
    seeded.current = b;
    fuzzer.Run([&](std::string_view input) {
        const std::string text(input);
        GraphicWalkContext context = text.size() % 2 == 0 ? seeded : GraphicWalkContext{};
        bool found = false;
        SetReferenceCopyOption();
        const char* rest = ResolveGraphicReference(text.c_str(), context, found);
        ASSERT_NE(rest, nullptr);
        EXPECT_LE(std::string(GetMarkedReference()).size(), 200u);
        if (found) {
            ASSERT_NE(context.current, nullptr);
            EXPECT_TRUE(context.current->IsModInst());
        }
        void* list = ParseDottedPath(text.c_str());
        DisposeNamePath(&list);
        EXPECT_EQ(list, nullptr);
        DataInstContext variable;
        FindVariableByPath(text.c_str(), variable);
    });
}

} // namespace
