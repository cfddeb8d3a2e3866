#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_comm_variables.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

using oitest::Id;

class OICommVariablesTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        RegisterScannersWithModel();
    }

    std::string ListDocument(POUType& owner) {
        OIComponent component(&scope);
        XMLTextWriter writer;
        writer.SetIndent(true);
        writer.StartDocument();
        writer.SetDefaultNamespace(component.GetNamespace());
        WriteCommVariables(writer, component, owner);
        return writer.GetText();
    }

    // Reads a "CommVariables" document into the owner through a content builder; false when refused.
    bool ReadList(POUType& owner, const std::string& text, OpenIF* readScope = nullptr) {
        OIComponent component(readScope != nullptr ? readScope : &scope);
        platform::xml::Node element = component.ParseOpenIFDocument(CString(text.c_str()));
        if (!element || element.Name() != "CommVariables")
            return false;
        OIContentBuilder builder(owner, component.IsSourceCodeForm(), &bucket);
        ReadCommVariables(element, builder);
        builder.Commit();
        return true;
    }

    std::unique_ptr<SingleProgType> program = std::make_unique<SingleProgType>(Id("Prog1"));
    OpenIF scope{false};
    MessageBucket bucket;
};

TEST_F(OICommVariablesTest, CommunicationVariableListsRoundTrip) {
    const std::string golden = oitest::ReadTestData("comm_variables.xml");
    ASSERT_TRUE(ReadList(*program, golden));
    EXPECT_EQ(ListDocument(*program), golden);
    auto fresh = std::make_unique<SingleProgType>(Id("Fresh"));
    ASSERT_TRUE(ReadList(*fresh, ListDocument(*program)));
    EXPECT_EQ(ListDocument(*fresh), golden);
    const CommunicationVariable* second =
        static_cast<CommunicationVariable*>(SuccElem(fresh->FirstCommunicationVariable()));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDirection(), 1);
    EXPECT_EQ(second->GetIntervalTime(), 4);
    EXPECT_EQ(second->GetPriority(), 1);
    EXPECT_EQ(static_cast<uint32_t>(second->GetCommValue(3)), 4000000000u);
}

TEST_F(OICommVariablesTest, AcknowledgeGroupsFollowTheOwnersSILLevel) {
    const std::string list = "<CommVariables xmlns='TavOpenIFSchema3_0'><CommVariable Name='A' Type='dint' "
                             "Direction='in'/><CommVariable Name='B' Type='dint' Direction='in' "
                             "AcknowledgeGroup='auto'/></CommVariables>";
    ASSERT_TRUE(ReadList(*program, list));
    EXPECT_EQ(program->FirstCommunicationVariable()->GetRemoteText(), "auto");
    program->SetSILLevel(2);
    ASSERT_TRUE(ReadList(*program, list));
    auto* first = program->FirstCommunicationVariable();
    EXPECT_EQ(first->GetRemoteText(), "0");
    EXPECT_EQ(static_cast<CommunicationVariable*>(SuccElem(first))->GetRemoteText(), "auto");
}

TEST_F(OICommVariablesTest, AUniqueIdThatIsNoNumberEndsTheRead) {
    EXPECT_FALSE(ReadList(*program,
                          "<CommVariables xmlns='TavOpenIFSchema3_0'><CommVariable Name='A' Type='dint' "
                          "Direction='in' UniqueID='-1'/></CommVariables>"));
    OpenIF storage(true);
    oitest::RegisterLaxSourceCodeSchema();
    for (const char* id : {"", "UniqueID='x'", "UniqueID='4294967296'"}) {
        const std::string text =
            std::string("<CommVariables xmlns='TavSourceCodeSchema3_0'><CommVariable Name='A' "
                        "Type='dint' Direction='in' ") +
            id + "/></CommVariables>";
        EXPECT_THROW(ReadList(*program, text, &storage), std::exception) << id;
    }
    oitest::RegisterTestSchemas();
}

// The types themselves are the reservable objects here, and nobody holds them.
class FreeTypes : public oitest::FakeStorage {
public:
    OIReservationState GetReservationState(Reservable*) override { return OIReservationState::NotReserved; }
};

// The single road: an application whose root module holds the single control module "Tank".
class OICommVariableOperationsTest : public OICommVariablesTest {
protected:
    void SetUp() override {
        OICommVariablesTest::SetUp();
        SetOIStorageServices(&freeTypes);
        root = oitest::AddApplicationWithRoot(model, app);
        auto* tank = new CMInst(Id("Tank"));
        tankType = new SingleModType(Id("Tank"));
        tank->SetSingleType(tankType);
        root->AppendCMInst(tank);
    }
    void TearDown() override {
        delete app.rootMod;
        OICommVariablesTest::TearDown();
    }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (CommunicationVariable* v = tankType->FirstCommunicationVariable(); v != nullptr;
             v = static_cast<CommunicationVariable*>(SuccElem(v)))
            names.push_back(v->GetName().str());
        return names;
    }

    FreeTypes freeTypes;
    oitest::FakeUnit app{"App1"};
    RootModType* root = nullptr;
    SingleModType* tankType = nullptr;
    std::u16string messages;
};

TEST_F(OICommVariableOperationsTest, NewSetAndGetOneCommunicationVariable) {
    ASSERT_EQ(NewVariable(&scope, OI_COMMUNICATIONVARIABLE, "Level", "real", "App1.Tank", "", &messages),
              S_OK)
        << scope.GetMessage().GetString();
    const CommunicationVariable* level = tankType->FirstCommunicationVariable();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetDirection(), 0);
    EXPECT_EQ(level->GetIntervalTime(), 2);
    EXPECT_EQ(level->GetCommValue(2), 3);
    EXPECT_EQ(level->GetRemoteText(), "auto");
    ASSERT_EQ(
        NewVariable(&scope, OI_COMMUNICATIONVARIABLE, "Flow", "dint", "App1.Tank",
                    "<CommVariable xmlns='TavOpenIFSchema3_0' Name='Ignored' Type='bool' Direction='out' "
                    "UniqueID='12'/>",
                    &messages),
        S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Level", "Flow"}));
    EXPECT_EQ(NewVariable(&scope, OI_COMMUNICATIONVARIABLE, "level", "real", "App1.Tank", "", &messages),
              OI_E_ALREADYEXIST);
    EXPECT_EQ(NewVariable(&scope, OI_COMMUNICATIONVARIABLE, "Other", "real", "App1", "", &messages),
              OI_E_PATH);

    ASSERT_EQ(SetVariable(&scope, OI_COMMUNICATIONVARIABLE, "App1.Tank.Level",
                          "<CommVariable xmlns='TavOpenIFSchema3_0' Name='Height' Type='real' Direction='in' "
                          "Priority='high'/>",
                          &messages),
              S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Height", "Flow"}));
    EXPECT_EQ(tankType->FirstCommunicationVariable()->GetPriority(), 1);

    XMLTextWriter writer;
    ASSERT_EQ(GetVariable(&scope, OI_COMMUNICATIONVARIABLE, "App1.Tank.Flow", writer), S_OK);
    EXPECT_NE(writer.GetText().find("<CommVariable xmlns=\"TavOpenIFSchema3_0\" Name=\"Flow\" Type=\"dint\""),
              std::string::npos)
        << writer.GetText();
    EXPECT_NE(writer.GetText().find("UniqueID=\"12\""), std::string::npos);
}

// Mutated lists are read or refused, never more.
TEST_F(OICommVariablesTest, FuzzedCommunicationVariablesAreReadOrRefused) {
    platform::os::testing::MutationFuzzer fuzzer({oitest::ReadTestData("comm_variables.xml")},
                                                 {"<", ">", "/>", "\"", "Direction=\"out\"", "UniqueID=\"7\"",
                                                  "Type=\"bool\"", "<Description>d</Description>"});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        auto owner = std::make_unique<SingleProgType>(Id("Owner"));
        if (ReadList(*owner, std::string(input))) {
            ++read;
            EXPECT_FALSE(ListDocument(*owner).empty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
