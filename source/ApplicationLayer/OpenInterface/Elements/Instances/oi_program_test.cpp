#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_program.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// An application "App1" with an empty root module.
class OIProgramTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        RegisterScannersWithModel();
        root = oitest::AddApplicationWithRoot(model, app);
    }
    void TearDown() override {
        delete app.rootMod;
        OITest::TearDown();
    }

    SourceCodeUnit* Application() { return reinterpret_cast<SourceCodeUnit*>(&app); }
    ProgInst* Program() { return root->FirstProgram(); }

    std::string Get(const char* path = "App1.Prog1") {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetProgram(&scope, path, writer), S_OK) << scope.GetMessage().GetString();
        return writer.GetText();
    }

    static CString Document(const std::string& attributes, const std::string& children,
                            const char* ns = "TavOpenIFSchema3_0") {
        return CString(("<Program xmlns='" + std::string(ns) + "' Name='Prog1' " + attributes + ">" +
                        children + "</Program>")
                           .c_str());
    }

    // Reads the element as it stands, without the schema, into the program.
    HRESULT ReadUnchecked(OpenIF& readScope, const std::string& text) {
        OIComponent component(&readScope);
        platform::xml::Document document;
        EXPECT_TRUE(document.LoadXml(text));
        MessageBucket bucket;
        return ReadProgram(component, document.DocumentElement(), *Program(), bucket);
    }

    oitest::FakeUnit app{"App1"};
    RootModType* root = nullptr;
    OpenIF scope{false};
    std::u16string messages;
};

TEST_F(OIProgramTest, ProgramRoundTrip) {
    const std::string golden = oitest::ReadTestData("program.xml");
    ASSERT_EQ(NewProgram(&scope, "Prog1", Application(), CString(golden.c_str()), &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(Get(), golden);
    ASSERT_EQ(SetProgram(&scope, "App1.Prog1", Document("", ""), &messages), S_OK);
    EXPECT_EQ(Program()->GetType()->GetDescription(), nullptr);
    EXPECT_EQ(static_cast<POUType*>(Program()->GetType())->FirstVariable(), nullptr);
    EXPECT_EQ(static_cast<POUType*>(Program()->GetType())->FirstSignal(), nullptr);
    ASSERT_EQ(SetProgram(&scope, "App1.Prog1", CString(golden.c_str()), &messages), S_OK);
    EXPECT_EQ(Get(), golden);
}

TEST_F(OIProgramTest, NewProgramWithoutContentIsEmpty) {
    ASSERT_EQ(NewProgram(&scope, "Prog1", Application(), "", &messages), S_OK);
    ASSERT_NE(Program(), nullptr);
    const std::string text = Get();
    EXPECT_NE(text.find("<Program xmlns=\"TavOpenIFSchema3_0\" Name=\"Prog1\" TaskConnection=\"\""),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("TypeGuid"), std::string::npos);
}

// Children out of the reading order are passed over, with every child due before them.
TEST_F(OIProgramTest, ChildrenAreReadInTheirOrderOnly) {
    ASSERT_EQ(NewProgram(&scope, "Prog1", Application(), "", &messages), S_OK);
    ASSERT_EQ(ReadUnchecked(scope, "<Program Name='Other'><Signals><Signal Name='S1'/></Signals>"
                                   "<CommVariables><CommVariable Name='C1' Type='dint'/></CommVariables>"
                                   "</Program>"),
              S_OK);
    auto* type = static_cast<SingleProgType*>(Program()->GetType());
    ASSERT_NE(type->FirstSignal(), nullptr);
    EXPECT_EQ(type->FirstSignal()->GetName(), "S1");
    EXPECT_EQ(type->FirstCommunicationVariable(), nullptr);
    // The open-interface road keeps the program's name; the storage's road takes the element's.
    EXPECT_EQ(Program()->GetName(), "Prog1");
    OpenIF storage(true);
    ASSERT_EQ(ReadUnchecked(storage, "<Program Name='Other'/>"), S_OK);
    EXPECT_EQ(Program()->GetName(), "Other");
}

TEST_F(OIProgramTest, AccessLevelTexts) {
    ASSERT_EQ(NewProgram(&scope, "Prog1", Application(), "", &messages), S_OK);
    const struct {
        const char* attribute;
        int32_t level;
    } cases[] = {
        {"AccessLevel='EnableModification'", 0},
        {"AccessLevel='Confirm and Access Enable'", 3},
        {"AccessLevel='NotSet'", 5},
        {"AccessLevel='Read Only'", 4},
        {"AccessLevel='read only'", 4},
        {"AccessLevel='notset'", 4},
        {"", 4},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(SetProgram(&scope, "App1.Prog1", Document(c.attribute, ""), &messages), S_OK)
            << c.attribute;
        EXPECT_EQ(Program()->GetAccessLevel(), c.level) << c.attribute;
    }
    Program()->SetAccessLevel(9);
    EXPECT_NE(Get().find("AccessLevel=\"Read Only\""), std::string::npos);
}

TEST_F(OIProgramTest, GuidsOnlyWithUseGuids) {
    ASSERT_EQ(NewProgram(&scope, "Prog1", Application(), "", &messages), S_OK);
    const char* typeText = "0a1b2c3d-0000-1111-2222-333344445555";
    const char* instText = "99999999-8888-7777-6666-555544443333";
    const std::string guids = std::string("TypeGuid='") + typeText + "' InstGuid='" + instText + "'";
    GUID before{};
    Program()->GetType()->GetGUID(before);
    ASSERT_EQ(SetProgram(&scope, "App1.Prog1", Document(guids, ""), &messages), S_OK);
    GUID after{};
    Program()->GetType()->GetGUID(after);
    EXPECT_EQ(GuidToString(after), GuidToString(before));

    OpenIF storage(true);
    ASSERT_EQ(ReadUnchecked(storage, "<Program Name='Prog1' TypeGuid='{bad}' InstGuid='nonsense'/>"), S_OK);
    Program()->GetType()->GetGUID(after);
    EXPECT_EQ(GuidToString(after), GuidToString(before));
    ASSERT_EQ(ReadUnchecked(storage, "<Program Name='Prog1' " + guids + "/>"), S_OK);
    Program()->GetType()->GetGUID(after);
    EXPECT_EQ(GuidToString(after), typeText);
    EXPECT_EQ(GuidToString(Program()->GetInstGUID()), instText);
}

TEST_F(OIProgramTest, FailuresLeaveTheApplicationAsItWas) {
    // Another element of the schema than "Program".
    const CString signals("<Signals xmlns='TavOpenIFSchema3_0'/>");
    EXPECT_EQ(NewProgram(&scope, "Prog1", Application(), signals, &messages), OI_E_XML);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21006));
    EXPECT_EQ(Program(), nullptr);
    EXPECT_TRUE(messages.empty());

    const struct {
        const char* name;
        SourceCodeUnit* application;
        HRESULT result;
    } refusals[] = {
        {"Prog1", nullptr, OI_E_DOESNTEXIST},
        {"", Application(), OI_E_NAME},
        {"1bad", Application(), OI_E_NAME},
        {"a_name_that_is_far_longer_than_32_chars", Application(), OI_E_NAME},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(NewProgram(&scope, r.name, r.application, "", &messages), r.result) << r.name;
        EXPECT_EQ(Program(), nullptr);
    }
    EXPECT_EQ(NewProgram(&scope, "Prog1", Application(), "", nullptr), E_INVALIDARG);
    ASSERT_EQ(NewProgram(&scope, "Prog1", Application(), "", &messages), S_OK);
    EXPECT_EQ(NewProgram(&scope, "prog1", Application(), "", &messages), OI_E_ALREADYEXIST);

    // A failing change keeps the program's content and still hands over the messages.
    ASSERT_EQ(
        SetProgram(&scope, "App1.Prog1", Document("", "<Signals><Signal Name='Kept'/></Signals>"), &messages),
        S_OK);
    EXPECT_EQ(SetProgram(&scope, "App1.Prog1", Document("", "<Description/><Signals/>"), &messages),
              OI_E_XML);
    EXPECT_EQ(SetProgram(&scope, "App1.Prog1", signals, &messages), OI_E_XML);
    EXPECT_FALSE(messages.empty());
    ASSERT_NE(static_cast<POUType*>(Program()->GetType())->FirstSignal(), nullptr);
    EXPECT_EQ(SetProgram(&scope, "App1.Nowhere", Document("", ""), &messages), OI_E_DOESNTEXIST);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(SetProgram(&scope, "App1.Prog1", Document("", ""), nullptr), E_INVALIDARG);
    model.protectedTypes.insert(root);
    EXPECT_EQ(SetProgram(&scope, "App1.Prog1", Document("", ""), &messages), E_ACCESSDENIED);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21061));
    ASSERT_NE(static_cast<POUType*>(Program()->GetType())->FirstSignal(), nullptr);
}

// A client's document names each member and each code block once, without regard to case, and within
// the lengths of the names; the storage's documents are taken as they stand.
TEST_F(OIProgramTest, NamesGivenTwiceOrTooLongRefuseTheDocument) {
    ASSERT_EQ(NewProgram(&scope, "Prog1", Application(),
                         Document("", "<Variables><Variable Name='Kept' Type='dint'/></Variables>"),
                         &messages),
              S_OK);
    const std::string before = Get();
    const auto variable = [](const std::string& name) {
        return "<Variable Name='" + name + "' Type='dint'/>";
    };
    const auto block = [](const std::string& name) {
        return "<STCodeBlock Name='" + name + "'><ST_Code>;</ST_Code></STCodeBlock>";
    };
    const std::string longName(100000, 'v');
    const struct {
        std::string children;
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {"<Variables>" + variable("V") + variable("v") + "</Variables>", OI_E_ALREADYEXIST, 21085},
        {"<Variables>" + variable("Pump") +
             "</Variables><FunctionBlocks><FunctionBlock Name='PUMP' Type='Unknown'/>"
             "</FunctionBlocks>",
         OI_E_ALREADYEXIST, 21085},
        {"<CodeBlocks>" + block("A") + block("a") + "</CodeBlocks>", OI_E_ALREADYEXIST, 21085},
        {"<Variables>" + variable(longName) + "</Variables>", OI_E_NAME, 21029},
        {"<FunctionBlocks><FunctionBlock Name='" + longName + "' Type='Unknown'/></FunctionBlocks>",
         OI_E_NAME, 21029},
        {"<CodeBlocks>" + block(std::string(25, 'b')) + "</CodeBlocks>", OI_E_NAME, 21029},
        {"<CodeBlocks>" + block(longName) + "</CodeBlocks>", OI_E_NAME, 21029},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetProgram(&scope, "App1.Prog1", Document("", c.children), &messages), c.result)
            << c.children.substr(0, 120);
        EXPECT_NE(scope.GetMessage().Find(oitest::Text(c.message)), -1)
            << scope.GetMessage().str().substr(0, 200);
        EXPECT_EQ(Get(), before);
    }
    // 24 characters are a code block's most, 32 a member's.
    EXPECT_EQ(
        SetProgram(&scope, "App1.Prog1",
                   Document("", "<Variables>" + variable(std::string(32, 'v')) + "</Variables><CodeBlocks>" +
                                    block(std::string(24, 'b')) + "</CodeBlocks>"),
                   &messages),
        S_OK)
        << scope.GetMessage().str();

    OpenIF storage(true);
    EXPECT_EQ(ReadUnchecked(storage, "<Program Name='Prog1'><Variables>" + variable("V") + variable("v") +
                                         "</Variables><CodeBlocks>" + block("A") + block("a") +
                                         "</CodeBlocks></Program>"),
              S_OK);
    EXPECT_EQ(static_cast<POUType*>(Program()->GetType())->CountCodeBlocks(), 2);
}

// Mutated documents are read or refused, never more.
TEST_F(OIProgramTest, FuzzedProgramsAreReadOrRefused) {
    ASSERT_EQ(NewProgram(&scope, "Prog1", Application(), "", &messages), S_OK);
    platform::os::testing::MutationFuzzer fuzzer({oitest::ReadTestData("program.xml")},
                                                 {"<", ">", "/>", "\"", "AccessLevel=\"NotSet\"", "Name=\"\"",
                                                  "<Signals/>", "<CodeBlocks/>", "TaskConnection=\"x.y.z\""});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        if (SetProgram(&scope, "App1.Prog1", CString(std::string(input).c_str()), &messages) == S_OK) {
            ++read;
            EXPECT_FALSE(Get().empty());
        } else {
            EXPECT_FALSE(scope.GetMessage().IsEmpty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
