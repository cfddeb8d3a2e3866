#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_access_variables.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/guid.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using oitest::Text;

// Row: the entry's row; rows of 0 count on from the previous one.
std::string Named(const char* name, const char* path, const char* attribute, int row = 0) {
    return std::string("<VANamedVariable Name=\"") + name + "\" Path=\"" + path + "\" Attribute=\"" +
           attribute + "\" Row=\"" + std::to_string(row) + "\"/>";
}
std::string Addressed(const char* name, const char* path, int row = 0) {
    return std::string("<VAAddressedVariable Name=\"") + name + "\" Path=\"" + path + "\" Row=\"" +
           std::to_string(row) + "\"/>";
}
std::string Protocol(const char* element, const char* name, const std::string& entries) {
    return std::string("<") + element + " Name=\"" + name + "\">" + entries + "</" + element + ">";
}
std::string Document(const std::string& content, const char* ns = "TavOpenIFSchema3_0") {
    return std::string("<Varaccess xmlns=\"") + ns + "\">" + content + "</Varaccess>";
}

class OIAccessVariablesTest : public oihw::OIHardwareTest {
protected:
    void SetUp() override {
        OIHardwareTest::SetUp();
        controller = NamedController("C1");
    }
    void TearDown() override {
        FreeAccessVariableData("C1");
        OIHardwareTest::TearDown();
    }

    HRESULT Set(const std::string& content, OpenIF& on) {
        std::u16string messages;
        return SetAccessVariables(&on, controller, CString(content.c_str()), &messages);
    }
    std::string Get(OpenIF& on) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetAccessVariables(&on, "C1", writer), S_OK);
        return writer.GetText();
    }
    // The entries of a kind as "name=application.path/row/r" (r when read-only, - without variable).
    std::string Entries(int32_t kind) {
        AccessVariableList list;
        if (AccessVariableData* data = FindAccessVariableData("C1"))
            data->CollectOfKind(kind, list);
        std::string text;
        for (const AccessVariableEntryRef& entry : list) {
            text += entry->accessName.str() + "=" +
                    (entry->bound ? entry->application.str() + "." + entry->variablePath.str() : "-") + "/" +
                    std::to_string(entry->row) + (entry->readOnly ? "r" : "") + " ";
        }
        return text;
    }

    OpenIF scope{false};
    ControlSystem* controller = nullptr;
};

// Model -> document -> fresh controller -> the same document, and the document is the golden one.
TEST_F(OIAccessVariablesTest, AccessVariablesRoundTrip) {
    ASSERT_EQ(Set(Document(Protocol("VANamedProtocol", "MMS",
                                    Named("Level", "App1.Tank.Level", "readonly") +
                                        Named("Flow;Temp", "App1.Pump.Flow.Temp", "", 0)) +
                           Protocol("VANamedProtocol", "BrenBus", Named("Bus1", "App2.X", "ReadWrite", 5)) +
                           Protocol("VAAddressedProtocol", "Trevo", Addressed("40001", "App2.Counter"))),
                  scope),
              S_OK)
        << scope.GetMessage();
    EXPECT_EQ(Entries(kAccessKindNamed),
              "Level=App1.Tank.Level/1r Flow=App1.Pump.Flow.Temp/2 Temp=Pump.Flow.Temp/2 ");
    EXPECT_EQ(Entries(kAccessKindFieldbus), "Bus1=App2.X/5 ");
    EXPECT_EQ(Entries(kAccessKindAddressed), "40001=App2.Counter/1 ");

    const std::string golden = oitest::ReadTestData("access_variables.xml");
    EXPECT_EQ(Get(scope), golden);
    FreeAccessVariableData("C1");
    ASSERT_EQ(Set(golden, scope), S_OK) << scope.GetMessage();
    EXPECT_EQ(Get(scope), golden);
}

TEST_F(OIAccessVariablesTest, RowsCountOnFromTheLastOne) {
    ASSERT_EQ(Set(Document(Protocol("VAAddressedProtocol", "Address",
                                    Addressed("A", "App.A") + Addressed("B", "App.B") +
                                        Addressed("C", "App.C", 7) + Addressed("D", "App.D"))),
                  scope),
              S_OK);
    EXPECT_EQ(Entries(kAccessKindAddressed), "A=App.A/1 B=App.B/2 C=App.C/7 D=App.D/8 ");
}

// A document replaces the protocols' entries: those it does not name stay without their variable, an
// unknown protocol changes nothing, and "Address" and "Trevo" feed one list.
TEST_F(OIAccessVariablesTest, UnnamedEntriesLoseTheirVariable) {
    ASSERT_EQ(Set(Document(Protocol("VANamedProtocol", "MMS", Named("Level", "App.Level", "")) +
                           Protocol("VAAddressedProtocol", "Address", Addressed("1", "App.One")) +
                           Protocol("VAAddressedProtocol", "Trevo", Addressed("2", "App.Two"))),
                  scope),
              S_OK);
    EXPECT_EQ(Entries(kAccessKindAddressed), "1=App.One/1 2=App.Two/1 ");
    ASSERT_EQ(Set(Document(Protocol("VANamedProtocol", "BrenBus", Named("Bus", "App.Bus", "")) +
                           Protocol("VANamedProtocol", "XYZ", Named("Level", "Other.Level", "READONLY"))),
                  scope),
              S_OK);
    EXPECT_EQ(Entries(kAccessKindNamed), "Level=-/1 ");
    EXPECT_EQ(Entries(kAccessKindAddressed), "1=-/1 2=-/1 ");
    EXPECT_EQ(Entries(kAccessKindFieldbus), "Bus=App.Bus/1 ");
    EXPECT_EQ(Get(scope).find("Level"), std::string::npos) << "entries without variable are not written";
}

TEST_F(OIAccessVariablesTest, StoredDocumentsCarryIdentityAndDates) {
    OpenIF storage(true);
    const char* ns = "TavSourceCodeSchema3_0";
    EXPECT_EQ(Set(Document(Protocol("VANamedProtocol", "MMS", Named("A", "App.A", "")), ns), storage),
              OI_E_XML)
        << "with save dates the document must carry its save date";
    const std::string stored =
        std::string("<Varaccess xmlns=\"") + ns +
        "\" Guid=\"0a0b0c0d-1111-2222-3333-444455556666\" "
        "SaveDate=\"2021-02-03-04:05:06.007\">" +
        Protocol("VANamedProtocol", "MMS", Named("A", "App.A", "")) +
        "<VAVarConnInfo ApplicationName=\"App\" "
        "VAVarConnChangeTime=\"2021-02-03-04:05:06.008\"/><CheckSum>1</CheckSum></Varaccess>";
    ProvideAccessVariableData("C1").AddIOConnection("App");
    ASSERT_EQ(Set(stored, storage), S_OK) << storage.GetMessage();
    EXPECT_EQ(GuidToString(controller->GetAccessVariablesGuid()), "0a0b0c0d-1111-2222-3333-444455556666");
    ChangeStamp::ChangeTime time{0, 0};
    ASSERT_TRUE(FindAccessVariableData("C1")->GetVarConnChangeTime("App", time));
    EXPECT_EQ(time.Time, 4 * 3600000 + 5 * 60000 + 6008);
    EXPECT_EQ(static_cast<uint32_t>(FindAccessVariableData("C1")->GetSaveDate() >> 32),
              4u * 3600000 + 5 * 60000 + 6007);
    const std::string written = Get(storage);
    EXPECT_EQ(written.find("VATypePath"), std::string::npos) << written;
    EXPECT_NE(written.find("CodePage="), std::string::npos);
}

TEST_F(OIAccessVariablesTest, AccessVariablesAreRefusedWithTheirCodes) {
    std::u16string messages;
    EXPECT_EQ(SetAccessVariables(&scope, controller, CString(Document("").c_str()), nullptr), E_INVALIDARG);
    EXPECT_EQ(SetAccessVariables(&scope, nullptr, CString(Document("").c_str()), &messages),
              OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoController));
    EXPECT_EQ(Set("<ConnectedApplications xmlns=\"TavOpenIFSchema3_0\"/>", scope), OI_E_XML);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgXmlRoot));
    ASSERT_EQ(Set(Document(Protocol("VANamedProtocol", "MMS", Named("A", "App.A", ""))), scope), S_OK);
    EXPECT_EQ(Set(Document(Protocol("VANamedProtocol", "MMS", Named("B", "App.B", "")) +
                           Protocol("VANamedProtocol", "MMS", Addressed("C", "App.C"))),
                  scope),
              OI_E_XML)
        << "a named entry without Attribute";
    EXPECT_EQ(Entries(kAccessKindNamed), "A=App.A/1 ") << "a refused document installs nothing";
    XMLTextWriter writer;
    EXPECT_EQ(GetAccessVariables(&scope, "Nobody", writer), OI_E_DOESNTEXIST);
}

TEST_F(OIAccessVariablesTest, FuzzedAccessVariableDocumentsAreReadOrRefused) {
    platform::os::testing::MutationFuzzer fuzzer({oitest::ReadTestData("access_variables.xml")},
                                                 {"<", ">", "/>", "\"", ";", ".", "Row=\"0\"",
                                                  Named("X;Y;", "A.B", "ReadOnly"), Addressed("", ""),
                                                  "Name=\"Trevo\"", "Name=\"MMS\""});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        if (Set(std::string(input), scope) == S_OK) {
            ++read;
            EXPECT_FALSE(Get(scope).empty());
        } else {
            EXPECT_FALSE(scope.GetMessage().IsEmpty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
