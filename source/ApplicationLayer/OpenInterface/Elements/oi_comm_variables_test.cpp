#include "source/ApplicationLayer/OpenInterface/Elements/oi_comm_variables.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>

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
