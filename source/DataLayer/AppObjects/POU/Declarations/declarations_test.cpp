#include "platform/os/fuzz_test_util.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/DataLayer/AppObjects/POU/Base/vari_tab_line_message.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

// Code, column and position of every message in the bucket.
std::vector<std::vector<int32_t>> Messages(MessageBucket& bucket) {
    std::vector<std::vector<int32_t>> result;
    for (MessageBase* m = bucket.First(); m != nullptr; m = bucket.Next()) {
        auto* line = static_cast<MessageVariTabLine*>(m);
        result.push_back({line->GetCode(), line->GetColumn(), line->GetPosition()});
    }
    return result;
}

class DeclarationTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterScannersWithModel(); }

    // Creates a declaration and hands the object to a deleter of the test.
    bool Declare(int32_t kind, ObjType* pou, const DeclarationRow& row, bool check = true) {
        HeapObj* object = nullptr;
        const bool ok = DeclarationFromTexts(kind, pou, row, 7, check, &bucket_, &object);
        if (object != nullptr) {
            if (kind == kDeclSignal)
                signals_.emplace_back(static_cast<Signal*>(object));
            else
                instances_.emplace_back(static_cast<ObjInst*>(object));
        }
        return ok;
    }
    ObjInst* Last() { return instances_.empty() ? nullptr : instances_.back().get(); }

    MessageBucket bucket_;
    std::vector<Ptr<ObjInst>> instances_;
    std::vector<Ptr<Signal>> signals_;
};

TEST_F(DeclarationTest, AttributeWordsFollowTheIOMarkRule) {
    auto boolIO = Make<SimpleType>("BoolIO");
    boolIO->SetTypeId(200006);
    auto var = Make<UserDefVar>("v");
    var->SetType(boolIO.get());
    ApplyAttributeText(var.get(), "coldretain");
    EXPECT_EQ(var->GetAttributes(), 0x118u);
    var->SetConstant(true);
    EXPECT_FALSE(var->SetConstant(false));
    EXPECT_TRUE(var->GetAttributes() & 0x100);

    CString text;
    GetRetainText(var.get(), text);
    EXPECT_EQ(text, "coldretain");
    var->SetAttributeWord(0x002);
    GetRetainText(var.get(), text);
    EXPECT_EQ(text, "constant");
    var->SetAttributeWord(0x00A);
    GetRetainText(var.get(), text);
    EXPECT_EQ(text, "retain");

    var->SetType(nullptr);
    var->SetAttributeWord(0);
    ApplyAttributeText(var.get(), "HIDDEN state nosort SignalOut reverse displayvalue readonly");
    GetAttributeText(var.get(), text);
    EXPECT_EQ(text, "state nosort readonly hidden signalout reverse displayvalue");
    GetGridAttributeText(var.get(), text);
    EXPECT_EQ(text, "displayvalue hidden nosort readonly reverse signalout state");
}

TEST_F(DeclarationTest, DeclarationKindsSetStateOrConstantAndTheValueText) {
    auto var = Make<UserDefVar>("v");
    var->SetAttributeWord(kAttrConstant | kAttrRetain);
    const std::string longText(300, 'x');
    pString text = __CreateString(0, longText.c_str());
    var->SetDeclarationKind(2, TaggedValue{kValString, {.s = text}});
    DeleteString(&text);
    EXPECT_EQ(var->GetAttributes(), kAttrState | kAttrRetain);
    EXPECT_EQ(std::string(StringTextPtr(var->GetValueText())), "'" + longText + "'");
    var->SetDeclarationKind(4, TaggedValue{kValDefault, {}});
    EXPECT_EQ(var->GetAttributes(), kAttrConstant | kAttrRetain);
    EXPECT_STREQ(StringTextPtr(var->GetValueText()), "Default");
    var->SetDeclarationKind(0, TaggedValue{kValUndefined, {}});
    EXPECT_EQ(var->GetValueText(), nullptr);
}

TEST_F(DeclarationTest, ParametersPrintByRefOnlyWhenGivenOutsideInOut) {
    auto fb = Make<FBType>("FB");
    DeclarationRow row;
    row.name = "p";
    row.type = "dint";
    row.direction = "in";
    ASSERT_TRUE(Declare(kDeclParameter, fb.get(), row));
    auto* input = static_cast<Parameter*>(Last());
    CString text;
    GetAttributeText(input, text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(input->IsInput());
    EXPECT_TRUE(input->IsValueKind());
    EXPECT_TRUE(input->GetAttributes() & 0x100); // every parameter from text carries the I/O mark

    row.attributes = "by_ref";
    ASSERT_TRUE(Declare(kDeclParameter, fb.get(), row));
    GetAttributeText(static_cast<DataInst*>(Last()), text);
    EXPECT_EQ(text, "by_ref");

    row.attributes = "";
    row.direction = "In_Out";
    ASSERT_TRUE(Declare(kDeclParameter, fb.get(), row));
    auto* inOut = static_cast<Parameter*>(Last());
    EXPECT_TRUE(inOut->IsInOutByReference());
    GetAttributeText(inOut, text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(bucket_.IsEmpty());
}

TEST_F(DeclarationTest, DirectionsAndParameterClassesDependOnTheKindOfPOU) {
    auto cm = Make<ReusableModType>("CM");
    auto fb = Make<FBType>("FB");
    struct Case {
        ObjType* pou;
        const char* direction;
        const char* parameterClass;
        int32_t wantDirection;
        int32_t wantPassing;
        bool wantVariant;
        int32_t wantClass;
    };
    const Case cases[] = {
        {cm.get(), "", "", kParIn, kPassModuleKind, false, 0},
        {cm.get(), "out", "NO", kParOut, kPassModuleKind, false, 1},
        {cm.get(), "Unspecified", "no right", kParInOut, kPassModuleKind, true, 5},
        {cm.get(), "Unspecified", "yes right", kParInOut, kPassModuleKind, true, 4},
        {cm.get(), "in_out", "yes left", kParInOut, kPassModuleKind, false, 2},
        {cm.get(), "in_out", "no left", kParInOut, kPassModuleKind, false, 3},
        {fb.get(), "in_out", "no right", kParInOut, kPassByReference, false, 5},
        {fb.get(), "out", "yes", kParOut, kPassValueKind, false, 0},
    };
    for (const Case& c : cases) {
        DeclarationRow row;
        row.name = "p";
        row.type = "bool";
        row.direction = c.direction;
        row.parameterClass = c.parameterClass;
        ASSERT_TRUE(Declare(kDeclParameter, c.pou, row)) << c.direction;
        auto* par = static_cast<Parameter*>(Last());
        EXPECT_EQ(par->GetDirection(), c.wantDirection) << c.direction;
        EXPECT_EQ(par->GetPassing(), c.wantPassing) << c.direction;
        EXPECT_EQ(par->IsVariant(), c.wantVariant) << c.direction;
        EXPECT_EQ(par->GetParameterClass(), c.wantClass) << c.direction << " " << c.parameterClass;
    }
    EXPECT_TRUE(bucket_.IsEmpty());

    // The in_out variant is a module word only; a refused text counts as "in".
    DeclarationRow row;
    row.name = "q";
    row.type = "bool";
    row.direction = "unspecified";
    ASSERT_TRUE(Declare(kDeclParameter, fb.get(), row));
    EXPECT_EQ(static_cast<Parameter*>(Last())->GetDirection(), kParIn);
    EXPECT_EQ(Messages(bucket_), (std::vector<std::vector<int32_t>>{{1321, kColDirection, 0}}));
}

TEST_F(DeclarationTest, ColumnChecksReportTheirFaultAtItsPosition) {
    struct Case {
        const char* name;
        const char* type;
        const char* attributes;
        bool created;
        std::vector<std::vector<int32_t>> messages;
        const char* wantName;
        const char* wantType;
        int32_t wantLength;
    };
    const std::string longName(40, 'n');
    const Case cases[] = {
        {longName.c_str(),
         "dint",
         "",
         true,
         {{1451, kColName, 0}},
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         "dint",
         -1},
        {"s", "string[40]", "", true, {}, "s", "string", 40},
        {"s", "string[", "", true, {{1134, kColType, 7}}, "s", "", -1},
        {"s", "string[x]", "", true, {{1134, kColType, 7}}, "s", "", -1},
        // A length is a positive number that the member holds; the scanner's saturated value is not.
        {"s", "string[0]", "", true, {{1134, kColType, 7}}, "s", "", -1},
        {"s", "string[99999999999]", "", true, {{1134, kColType, 7}}, "s", "", -1},
        {"s", "string[4294967297]", "", true, {{1134, kColType, 7}}, "s", "", -1},
        {"s", "string[2147483648]", "", true, {{1134, kColType, 7}}, "s", "", -1},
        {"s", "string[2147483647]", "", true, {}, "s", "string", 2147483647},
        {"s", "string[16#28]", "", true, {}, "s", "string", 40},
        {"s", "string[-5]", "", true, {{1134, kColType, 7}}, "s", "", -1},
        {"s", "dint x", "", true, {{1117, kColType, 5}}, "s", "", -1},
        {"a b", "dint", "", false, {{1117, kColName, 2}}, nullptr, nullptr, 0},
        {"", "dint", "", false, {{1100, kColName, 0}}, nullptr, nullptr, 0},
        {"VAR", "dint", "", false, {{1100, kColName, 0}}, nullptr, nullptr, 0},
        {"v", "dint", "retain bogus", true, {{1321, kColAttributes, 7}}, "v", "dint", -1},
    };
    for (const Case& c : cases) {
        bucket_.Clear();
        const size_t before = instances_.size();
        DeclarationRow row;
        row.name = c.name;
        row.type = c.type;
        row.attributes = c.attributes;
        EXPECT_EQ(Declare(kDeclVariable, nullptr, row), c.created) << c.name << " " << c.type;
        EXPECT_EQ(Messages(bucket_), c.messages) << c.name << " " << c.type;
        EXPECT_EQ(instances_.size(), before + (c.created ? 1 : 0));
        if (!c.created)
            continue;
        auto* var = static_cast<DataInst*>(Last());
        EXPECT_EQ(var->GetName(), c.wantName);
        CString type;
        IdentToCString(var->GetTypeNameIdent(), type);
        EXPECT_EQ(type, c.wantType);
        EXPECT_EQ(var->HasStringLength() ? var->GetStringLength() : -1, c.wantLength);
        EXPECT_EQ(var->GetAttributes(), 0u) << "a refused attribute text is dropped whole";
    }
}

TEST_F(DeclarationTest, TextsAreTakenAsTheyAreWithoutTheCheck) {
    DeclarationRow row;
    row.name = "v";
    row.type = "[odd";
    ASSERT_TRUE(Declare(kDeclVariable, nullptr, row, false));
    CString type;
    IdentToCString(Last()->GetTypeNameIdent(), type);
    EXPECT_EQ(type, "[odd");

    row.type = "lib.string[12]";
    ASSERT_TRUE(Declare(kDeclVariable, nullptr, row, false));
    CString qualifier;
    IdentToCString(Last()->GetTypeQualifierIdent(), qualifier);
    EXPECT_EQ(qualifier, "lib");
    EXPECT_EQ(Last()->GetStringLength(), 12);
    EXPECT_TRUE(bucket_.IsEmpty());
}

TEST(DeclarationTypeText, WithoutTheCheckOnlyDigitsThatFitAreALength) {
    struct Case {
        const char* text;
        const char* wantType;
        bool lengthGiven;
        int32_t length;
    };
    const Case cases[] = {
        {"string[12]", "string", true, 12},
        {"string[0]", "string", true, 0},
        {"string[2147483647]", "string", true, 2147483647},
        {"string[-5]", "string", false, -1},
        {"string[+5]", "string", false, -1},
        {"string[ 5]", "string", false, -1},
        {"string[99999999999]", "string", false, -1},
        {"string[4294967297]", "string", false, -1},
        {"string[12", "string", false, -1},
        {"string[]", "string", false, -1},
        {"[12]", "[12]", false, -1},
    };
    for (const Case& c : cases) {
        char ident[kIdentLength];
        bool lengthGiven = !c.lengthGiven;
        int32_t length = 7;
        ParseTypeWithLength(c.text, ident, lengthGiven, length);
        CString type;
        IdentToCString(ident, type);
        EXPECT_EQ(type, c.wantType) << c.text;
        EXPECT_EQ(lengthGiven, c.lengthGiven) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

TEST_F(DeclarationTest, DataInstancesTakeTheirOtherColumns) {
    DeclarationRow row;
    row.name = "v";
    row.type = "Lib.Motor";
    row.description = std::string(141, 'd').c_str();
    row.initialValue = "5";
    row.authentication = "Reauthenticate";
    row.batch = "batch";
    row.accessLevel = "Confirm";
    row.force = "Force";
    row.readPermission = "ZorbView";
    ASSERT_TRUE(Declare(kDeclVariable, nullptr, row));
    auto* var = static_cast<DataInst*>(Last());
    EXPECT_EQ(var->CopyDescription().GetLength(), 140);
    EXPECT_EQ(Messages(bucket_), (std::vector<std::vector<int32_t>>{{1455, kColDescription, 140}}));
    EXPECT_STREQ(StringTextPtr(var->GetValueText()), "5");
    EXPECT_EQ(var->GetAuthenticationLevel(), 1);
    EXPECT_EQ(var->GetBatchFlag(), 1);
    EXPECT_EQ(var->GetAccessLevel(), 2);
    EXPECT_EQ(var->GetForceLevel(), 1);
    EXPECT_EQ(var->GetReadPermission(), "ZorbView");
    CString qualifier;
    IdentToCString(var->GetTypeQualifierIdent(), qualifier);
    EXPECT_EQ(qualifier, "Lib");

    row = DeclarationRow{};
    row.name = "c";
    row.type = "dint";
    row.direction = "OUT";
    row.intervalClass = "Very Fast";
    row.priority = "high";
    row.safetyLevel = "sil3";
    ASSERT_TRUE(Declare(kDeclCommunicationVariable, nullptr, row));
    auto* comm = static_cast<CommunicationVariable*>(Last());
    EXPECT_EQ(comm->GetDirection(), 1);
    EXPECT_EQ(comm->GetIntervalTime(), 4);
    EXPECT_EQ(comm->GetPriority(), 1);
    EXPECT_EQ(comm->GetCommValue(2), 2);
    EXPECT_EQ(comm->GetRemoteText(), "auto");
    EXPECT_TRUE(comm->GetAttributes() & 0x20);
}

// Descriptions of up to 140 characters are taken whole and silently; a longer one is cut to 140 with
// its message.
TEST_F(DeclarationTest, DescriptionsAreCutBeyondOneHundredFortyCharacters) {
    const struct {
        int length;
        bool whole;
    } cases[] = {{0, true}, {139, true}, {140, true}, {141, false}, {1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        bucket_.Clear();
        CString text = std::string(static_cast<size_t>(c.length), 'd').c_str();
        EXPECT_EQ(CheckTextLength(text, 3, kColDescription, &bucket_), c.whole);
        EXPECT_EQ(text.GetLength(), std::min(c.length, 140));
        const std::vector<std::vector<int32_t>> cut{{1455, kColDescription, 140}};
        EXPECT_EQ(Messages(bucket_), c.whole ? std::vector<std::vector<int32_t>>{} : cut);

        DeclarationRow row;
        row.name = "v";
        row.type = "dint";
        row.description = std::string(static_cast<size_t>(c.length), 'e').c_str();
        bucket_.Clear();
        ASSERT_TRUE(Declare(kDeclVariable, nullptr, row));
        EXPECT_EQ(static_cast<DataInst*>(Last())->CopyDescription().GetLength(), std::min(c.length, 140));
        EXPECT_EQ(Messages(bucket_).size(), c.whole ? 0u : 1u);
    }
}

TEST_F(DeclarationTest, SignalsAndPOUInstances) {
    DeclarationRow row;
    row.name = std::string(70, 's').c_str();
    ASSERT_TRUE(Declare(kDeclSignal, nullptr, row));
    EXPECT_EQ(signals_.back()->GetName().GetLength(), 64);
    row.name = "a\\b";
    EXPECT_FALSE(Declare(kDeclSignal, nullptr, row));
    row.name = "  ";
    EXPECT_FALSE(Declare(kDeclSignal, nullptr, row));
    EXPECT_EQ(Messages(bucket_),
              (std::vector<std::vector<int32_t>>{{1906, 0, 64}, {1907, 0, 1}, {1912, 0, 0}}));
    EXPECT_EQ(signals_.size(), 1u);

    bucket_.Clear();
    row = DeclarationRow{};
    row.name = "m1";
    row.type = "Motor";
    row.task = "Fast";
    ASSERT_TRUE(Declare(kDeclCMInstance, nullptr, row));
    EXPECT_TRUE(Last()->IsCMInst());
    row.task = "1bad";
    EXPECT_FALSE(Declare(kDeclCMInstance, nullptr, row));
    EXPECT_EQ(bucket_.Count(), 1u);
    EXPECT_NE(Last(), nullptr) << "the instance is made, but the checks did not all pass";
    row.task = "";
    row.type = "Timer[4]";
    EXPECT_TRUE(Declare(kDeclFBInstance, nullptr, row));
    EXPECT_FALSE(Declare(kDeclDiagramInstance, nullptr, row));
}

TEST_F(DeclarationTest, InterfaceMemberNamesMustBeNewIdentifiers) {
    auto fb = Make<FBType>("FB");
    auto* existing = new UserDefVar(Id("speed"));
    fb->AppendVariable(existing);
    int32_t text = 0;
    int32_t result = 0;
    EXPECT_TRUE(CheckInterfaceMemberName(fb.get(), "level", text, result));
    EXPECT_FALSE(CheckInterfaceMemberName(fb.get(), "END_VAR", text, result));
    EXPECT_EQ(text, 20422);
    EXPECT_EQ(static_cast<uint32_t>(result), 0x80040BC5u);
    EXPECT_FALSE(CheckInterfaceMemberName(fb.get(), "Speed", text, result));
    EXPECT_EQ(text, 21085);
    EXPECT_EQ(static_cast<uint32_t>(result), 0x80040BC8u);
    EXPECT_EQ(GetLastFoundMember(), existing);
    EXPECT_TRUE(bucket_.IsEmpty());
}

TEST_F(DeclarationTest, FuzzedRowsNeverCrashAndReportWhatTheyRefuse) {
    platform::os::testing::MutationFuzzer fuzzer(
        {"v|dint|retain|in", "x[1]|lib.string[40]|by_ref nosort|in_out", "'q'|T#1h|(* c|unspecified"},
        {"|", "[", "]", ".", "(*", "'", "batch"});
    fuzzer.Run([this](std::string_view input) {
        std::vector<CString> parts(4);
        size_t part = 0;
        for (char ch : input) {
            if (ch == '|' && part < 3)
                ++part;
            else
                parts[part] += ch;
        }
        auto fb = Make<FBType>("FB");
        DeclarationRow row;
        row.name = parts[0];
        row.type = parts[1];
        row.attributes = parts[2];
        row.direction = parts[3];
        bucket_.Clear();
        instances_.clear();
        const bool ok = Declare(kDeclParameter, fb.get(), row);
        ASSERT_EQ(ok, Last() != nullptr);
        if (!ok) {
            ASSERT_FALSE(bucket_.IsEmpty());
        }
    });
}

} // namespace
