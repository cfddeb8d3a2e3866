#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Parameters/parameters_test_util.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pou_test::FakeUnit;
using pou_test::FakeUnitServices;
using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

class Notices : public IOpenInterfaceNotices {
public:
    Notices() { SetOpenInterfaceNotices(this); }
    ~Notices() override { SetOpenInterfaceNotices(nullptr); }
    void ReportChangedObject(ObjType* type) override { changed.push_back(type); }
    void ReportUnitChanged(SourceCodeUnit* unit) override { units.push_back(unit); }
    void PostEditCheck(ObjType* owner) override { checked.push_back(owner); }
    void ReleaseFromCopyPaste(ObjType* type) override { released.push_back(type); }
    void TypeDeleted(SourceCodeUnit*, const CString& name) override { deleted.push_back(name.str()); }
    void UnitObjects(SourceCodeUnit*, POUType** applicationRoot, TypeDefs** library) override {
        *applicationRoot = root;
        *library = nullptr;
    }
    POUType* root = nullptr;
    std::vector<ObjType*> changed;
    std::vector<SourceCodeUnit*> units;
    std::vector<ObjType*> checked;
    std::vector<ObjType*> released;
    std::vector<std::string> deleted;
};

std::vector<std::string> VariableNames(const POUType& type) {
    std::vector<std::string> names;
    for (ObjInst* v = type.FirstVariable(); v != nullptr; v = static_cast<ObjInst*>(SuccElem(v)))
        names.push_back(v->GetName().str());
    return names;
}

class OpenInterfaceMembers : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScannersWithModel();
        fb_ = Make<FBType>("Pump");
    }

    ObjInst* AddVariable(const char* name, void* position = nullptr, bool noCheck = false) {
        OIMemberRequest request;
        request.row.name = name;
        request.row.type = "dint";
        request.position = position;
        request.noCheck = noCheck;
        request.messages = &bucket_;
        result_ = OIResult{};
        return OIInsertVariable(fb_.get(), request, result_);
    }

    FakeUnitServices services_;
    Notices notices_;
    MessageBucket bucket_;
    OIResult result_;
    Ptr<FBType> fb_;
};

TEST_F(OpenInterfaceMembers, MembersGoInFrontOrInPlaceOfThePositionAndReportTheEdit) {
    ASSERT_NE(AddVariable("b"), nullptr);
    ObjInst* a = AddVariable("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(VariableNames(*fb_), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a->GetHoldingType(), fb_.get());
    EXPECT_EQ(notices_.checked.size(), 2u);

    // Replacing under its own name is allowed; the new member takes the old one's place.
    ObjInst* b = fb_->LastVariable();
    ASSERT_NE(AddVariable("B", b), nullptr);
    EXPECT_EQ(VariableNames(*fb_), (std::vector<std::string>{"a", "B"}));
    // Under another member's name it fails and changes nothing.
    EXPECT_EQ(AddVariable("a", fb_->LastVariable()), nullptr);
    EXPECT_EQ(result_.code, model_oi::kAlreadyExist);
    EXPECT_EQ(result_.text, model_oi::kTextAlreadyExists);
    EXPECT_EQ(VariableNames(*fb_), (std::vector<std::string>{"a", "B"}));
    // Trusted input is not checked for duplicates.
    EXPECT_NE(AddVariable("a", nullptr, true), nullptr);
    EXPECT_EQ(fb_->CountVariables(), 3);
}

// The open interface appends new members and checks names by its own rules.
TEST_F(OpenInterfaceMembers, AppendedMembersGoToTheEndOfTheirList) {
    ASSERT_NE(AddVariable("a"), nullptr);
    OIMemberRequest request;
    request.row.name = "z";
    request.row.type = "dint";
    request.append = true;
    request.messages = &bucket_;
    ASSERT_NE(OIInsertVariable(fb_.get(), request, result_), nullptr);
    request.row.name = "m";
    ASSERT_NE(OIInsertVariable(fb_.get(), request, result_), nullptr);
    EXPECT_EQ(VariableNames(*fb_), (std::vector<std::string>{"a", "z", "m"}));
    // A name already checked by the caller is not refused for a member of another list.
    request.row.name = "a";
    request.nameChecked = true;
    request.position = nullptr;
    ObjInst* made = OIInsertParameter(fb_.get(), request, result_);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(fb_->LastParameter(), static_cast<Parameter*>(made));
}

TEST_F(OpenInterfaceMembers, NamesAndPlacesAreCheckedFirst) {
    EXPECT_EQ(AddVariable(std::string(33, 'n').c_str()), nullptr);
    EXPECT_EQ(result_.code, model_oi::kName);
    EXPECT_EQ(result_.text, model_oi::kTextName);
    EXPECT_EQ(AddVariable("1x"), nullptr);
    EXPECT_EQ(result_.code, model_oi::kName);

    OIMemberRequest comm;
    comm.row.name = "c";
    comm.row.type = "dint";
    OIResult result;
    EXPECT_EQ(OIInsertCommunicationVariable(fb_.get(), comm, result), nullptr);
    EXPECT_EQ(result.code, model_oi::kPath);
    EXPECT_EQ(result.text, model_oi::kTextPath);

    OIMemberRequest global;
    global.row.name = "g";
    global.row.type = "dint";
    global.variableList = OIVariableList::kGlobalVariables;
    result = OIResult{};
    EXPECT_EQ(OIInsertVariable(fb_.get(), global, result), nullptr);
    EXPECT_EQ(result.code, model_oi::kPath);

    OIMemberRequest instance;
    instance.row.name = "f";
    instance.row.type = "lib.";
    result = OIResult{};
    EXPECT_EQ(OIInsertFBInst(fb_.get(), instance, result), nullptr);
    EXPECT_EQ(result.code, model_oi::kPath);
    EXPECT_TRUE(notices_.checked.empty());
}

TEST_F(OpenInterfaceMembers, SignalNamesMayBeLongerButNotOverSixtyFour) {
    auto program = Make<SingleProgType>("P");
    struct Case {
        size_t length;
        int32_t code;
    } cases[] = {{33, model_oi::kOk}, {64, model_oi::kOk}, {65, model_oi::kName}};
    char letter = 'a';
    for (const Case& c : cases) {
        OIMemberRequest request;
        request.row.name = std::string(c.length, letter++);
        request.row.signalText = "x";
        OIResult result;
        Signal* signal = OIInsertSignal(program.get(), request, result);
        EXPECT_EQ(result.code, c.code) << c.length;
        EXPECT_EQ(signal != nullptr, c.code == model_oi::kOk);
    }
    OIMemberRequest slash;
    slash.row.name = "a\\b";
    OIResult result;
    EXPECT_EQ(OIInsertSignal(program.get(), slash, result), nullptr);
    EXPECT_EQ(result.code, model_oi::kName);
    OIMemberRequest reusable;
    reusable.row.name = "s";
    result = OIResult{};
    EXPECT_EQ(OIInsertSignal(fb_.get(), reusable, result), nullptr);
    EXPECT_EQ(result.code, model_oi::kPath);
}

TEST_F(OpenInterfaceMembers, ConnectionValuesAreReplacedOnlyWhenAllParse) {
    auto valve = Make<ReusableModType>("Valve");
    valve->AppendParameter(new Parameter(Id("Open")));
    valve->AppendParameter(new Parameter(Id("Speed")));
    auto plant = Make<ReusableModType>("Plant");
    auto* v1 = new CMInst(Id("V1"));
    plant->AppendCMInst(v1);
    v1->BindType(valve.get());

    const CString names[] = {"Open", "Speed"};
    const CString good[] = {"a.b", "12"};
    OIResult result;
    ASSERT_TRUE(OISetConnectionValues(v1, names, good, 2, result));
    ASSERT_NE(FindParAlias(v1, Id("Open")), nullptr);
    EXPECT_EQ(FindParAlias(v1, Id("Open"))->kind, kParAliasCompilerText);
    EXPECT_EQ(FindParAlias(v1, Id("Speed"))->kind, kParAliasTagged);

    const CString bad[] = {"c.d", "1 2"};
    EXPECT_FALSE(OISetConnectionValues(v1, names, bad, 2, result));
    EXPECT_EQ(result.code, model_oi::kName);
    CString text;
    GetParAliasValueText(FindParAlias(v1, Id("Open")), text);
    EXPECT_EQ(text, "a.b");

    // A changed connection keeps its place, its value changes and a second one of its name goes; a
    // kind-changing value (tagged to text) is freed by its own kind.
    auto* duplicate = NewParAlias(Id("open"));
    v1->AppendParAlias(duplicate);
    const CString swapped[] = {"Speed", "Open"};
    const CString values[] = {"e.f", "7"};
    ASSERT_TRUE(OISetConnectionValues(v1, swapped, values, 2, result));
    std::vector<std::string> order;
    for (void* e = First(GetParAliasList(v1)); e != nullptr; e = SuccElem(e)) {
        CString name;
        IdentToCString(static_cast<ParAlias*>(e)->name, name);
        GetParAliasValueText(static_cast<ParAlias*>(e), text);
        order.push_back(name.str() + "=" + text.str());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Open=7", "Speed=e.f"}));
}

TEST_F(OpenInterfaceMembers, ApplicationsGetProgramsDiagramsAndModulesWithSingleTypes) {
    auto root = Make<RootModType>("App");
    OIResult result;
    ProgInst* program = OICreateApplicationProgram(root.get(), "Main", result);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->GetType()->IsSingleProgType());
    EXPECT_NE(OICreateApplicationDiagram(root.get(), "D", result), nullptr);
    EXPECT_NE(OICreateApplicationControlModule(root.get(), "M", result), nullptr);
    EXPECT_EQ(OICreateApplicationProgram(root.get(), "main", result), nullptr);
    EXPECT_EQ(result.code, model_oi::kAlreadyExist);
    result = OIResult{};
    EXPECT_EQ(OICreateApplicationDiagram(root.get(), "not valid", result), nullptr);
    EXPECT_EQ(result.code, model_oi::kName);

    OIResult path;
    EXPECT_EQ(ResolveObjectPath("Main", root.get(), nullptr, "App", path), program);
    EXPECT_EQ(ResolveObjectPath("Main.x", root.get(), nullptr, "App", path), nullptr);
    EXPECT_EQ(path.code, model_oi::kDoesntExist);
    EXPECT_EQ(path.argument, "Main.x");
    path = OIResult{};
    EXPECT_EQ(ResolveObjectPath("", root.get(), nullptr, "App", path), nullptr);
    EXPECT_EQ(path.code, model_oi::kPath);

    // From a text, the first part names the unit.
    parameters_test::UnitFinder units;
    FakeUnit app;
    units.unit = app.AsUnit();
    notices_.root = root.get();
    path = OIResult{};
    EXPECT_EQ(ResolveObjectPathFromText("App.Main", path), program);
    units.unit = nullptr;
    EXPECT_EQ(ResolveObjectPathFromText("Other.Main", path), nullptr);
    EXPECT_EQ(path.code, model_oi::kDoesntExist);
    EXPECT_EQ(path.argument, "Other");
}

TEST_F(OpenInterfaceMembers, TypesAreCreatedOncePerKindAndDeletedFromTheirContainer) {
    FakeUnit lib;
    lib.name = "Lib";
    auto* container = new TypeDefs(lib.AsUnit());
    OIResult result;
    ObjType* type = OICreateType(*container, "Motor", kIdClassFB, result);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsFBType());
    EXPECT_EQ(type->GetOwningUnit(), lib.AsUnit());
    EXPECT_EQ(OICreateType(*container, "motor", kIdClassFB, result), nullptr);
    EXPECT_EQ(result.code, model_oi::kAlreadyExist);
    result = OIResult{};
    EXPECT_NE(OICreateType(*container, "Motor", kIdClassCM, result), nullptr);

    OIResult path;
    EXPECT_EQ(ResolveObjectPath("Motor", nullptr, container, "Lib", path), type);
    EXPECT_EQ(ResolveObjectPath("Nothing", nullptr, container, "Lib", path), nullptr);
    EXPECT_EQ(path.text, model_oi::kTextNotInUnit);
    EXPECT_EQ(path.argument, "Lib");

    const int changesBefore = lib.changes;
    EXPECT_TRUE(DeleteType(type));
    EXPECT_EQ(container->FindObjType(Id("Motor"), kIdClassFB), nullptr);
    EXPECT_EQ(notices_.deleted, std::vector<std::string>{"Motor"});
    EXPECT_GT(lib.changes, changesBefore);
    EXPECT_FALSE(DeleteType(nullptr));

    // A search over names stands after its last hit; deleting the type there keeps it going.
    auto* first = new FBType(Id("Twin"));
    auto* between = new FBType(Id("Other"));
    auto* second = new FBType(Id("TWIN"));
    container->Insert(first);
    container->Insert(between);
    container->Insert(second);
    ASSERT_EQ(container->FindObjType(Id("twin"), kIdClassFB), first);
    EXPECT_TRUE(DeleteType(between));
    EXPECT_EQ(container->FindNextByName(Id("twin")), second);
    delete container;
}

TEST_F(OpenInterfaceMembers, CodeBlocksAreNamedUniquelyAndOfKindsTheOwnerHolds) {
    OIResult result;
    CodeBlockType* first = OIInsertCodeBlock(fb_.get(), 0, "Main", "x := 1;", nullptr, false, result);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOwner(), fb_.get());
    EXPECT_EQ(OIInsertCodeBlock(fb_.get(), 1, "main", "", nullptr, false, result), nullptr);
    EXPECT_EQ(result.code, model_oi::kAlreadyExist);
    result = OIResult{};
    EXPECT_EQ(OIInsertCodeBlock(fb_.get(), 5, "Fd", "", nullptr, false, result), nullptr);
    EXPECT_EQ(result.code, model_oi::kType);
    result = OIResult{};
    CodeBlockType* second = OIInsertCodeBlock(fb_.get(), 1, "Before", "", nullptr, false, result);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fb_->FirstCodeBlock(), second);
    // Replacing keeps the place.
    CodeBlockType* replaced = OIInsertCodeBlock(fb_.get(), 2, "Main", "", first, false, result);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(SuccElem(second), replaced);
    EXPECT_EQ(fb_->CountCodeBlocks(), 2);
}

} // namespace
