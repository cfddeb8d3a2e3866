#include "source/ApplicationLayer/OpenInterface/Units/oi_project_constants.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

class OIProjectConstantsTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        scope.SetUseGuids(true);
        library = AddLibrary("LibA");
        library->SetIdentityGUID(Guid("aaaaaaaa-0000-0000-0000-000000000001"));
    }

    std::string Get(LibraryUnit* of = nullptr) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        const HRESULT result = of != nullptr ? GetLibraryProjectConstants(&scope, of, writer)
                                             : GetProjectConstants(&scope, writer);
        EXPECT_EQ(result, S_OK) << scope.GetMessage().str();
        return writer.GetText();
    }
    HRESULT Set(const std::string& text, LibraryUnit* of = nullptr) {
        messages.clear();
        return of != nullptr ? SetLibraryProjectConstants(&scope, of, CString(text.c_str()), &messages)
                             : SetProjectConstants(&scope, CString(text.c_str()), &messages);
    }
    std::string Messages() const { return Utf16ToAnsi(messages); }

    static std::string Document(const std::string& constants) {
        return "<?xml version=\"1.0\"?><ProjectConstants xmlns=\"TavOpenIFSchema3_0\">" + constants +
               "</ProjectConstants>";
    }
    static std::string Constant(const char* name, const char* type, const char* value) {
        return std::string("<ProjectConstant Name=\"") + name + "\"><Type>" + type + "</Type><Value>" +
               value + "</Value></ProjectConstant>";
    }

    OpenIF scope{false};
    LibraryUnit* library = nullptr;
    std::u16string messages;
};

TEST_F(OIProjectConstantsTest, DocumentToModelAndBackIsTheSameDocument) {
    const std::string golden = oitest::ReadTestData("project_constants.xml");
    ASSERT_EQ(Set(golden), S_OK) << scope.GetMessage().str() << Messages();
    EXPECT_EQ(project->GetGUIDString(), "12345678-9abc-def0-1234-56789abcdef0");
    EXPECT_EQ(Messages().find("Message>"), std::string::npos) << Messages();
    EXPECT_EQ(Get(), golden);

    // A fresh project reads the written document into the same constants.
    const std::string written = Get();
    delete project;
    project = new Project("Plant", "Plant");
    CurrentProject = project;
    ASSERT_EQ(Set(written), S_OK);
    EXPECT_EQ(Get(), golden);
}

TEST_F(OIProjectConstantsTest, ConstantsAreReplacedAsAWhole) {
    ASSERT_EQ(Set(Document(Constant("K1", "int", "1") + Constant("K2", "int", "2"))), S_OK);
    ASSERT_EQ(Set(Document(Constant("K1", "int", "3"))), S_OK);
    std::string text = Get();
    EXPECT_NE(text.find("<Value>3</Value>"), std::string::npos);
    EXPECT_EQ(text.find("K2"), std::string::npos);
    ASSERT_EQ(Set(Document("")), S_OK);
    EXPECT_EQ(Get().find("ProjectConstant "), std::string::npos);
}

TEST_F(OIProjectConstantsTest, OneFaultyConstantChangesNoneAndIsListed) {
    ASSERT_EQ(Set(Document(Constant("Keep", "int", "1"))), S_OK);
    const std::string before = Get();
    ASSERT_EQ(Set(Document(Constant("A", "int", "2") + Constant("B", "nosuchtype", "x") +
                           Constant("9bad", "int", "1") + "<ProjectConstant Name=\"Empty\"/>")),
              S_OK);
    EXPECT_EQ(Get(), before);
    const std::string listed = Messages();
    EXPECT_NE(listed.find("Project Constants have not been set due to the following errors"),
              std::string::npos);
    EXPECT_NE(listed.find("B has an invalid type: nosuchtype or an invalid value: x"), std::string::npos);
    EXPECT_NE(listed.find("9bad is an invalid name for a Project Constant"), std::string::npos);
    EXPECT_NE(listed.find("Empty has an invalid type"), std::string::npos);
}

// Names are compared without regard to case: a name given twice in one list, as a constant or a
// group, is a fault like any other; the same name in different groups is none.
TEST_F(OIProjectConstantsTest, ANameGivenTwiceInOneListIsAFault) {
    ASSERT_EQ(Set(Document(Constant("Keep", "int", "1"))), S_OK);
    const std::string before = Get();
    const auto group = [](const char* name, const std::string& constants) {
        return std::string("<ProjectConstant Name=\"") + name + "\"><ProjectConstants>" + constants +
               "</ProjectConstants></ProjectConstant>";
    };
    const struct {
        std::string constants;
        std::string fault;
    } cases[] = {
        {Constant("K", "int", "1") + Constant("K", "int", "2"),
         "K is a duplicate name for a Project Constant"},
        {Constant("Limit", "int", "1") + Constant("LIMIT", "int", "2"),
         "LIMIT is a duplicate name for a Project Constant"},
        {group("Area", Constant("High", "int", "1") + Constant("high", "int", "2")),
         "high is a duplicate name for a Project Constant"},
        {group("Area", Constant("X", "int", "1")) + Constant("area", "int", "2"),
         "area is a duplicate name for a Project Constant"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Set(Document(c.constants)), S_OK) << c.constants;
        EXPECT_EQ(Get(), before) << c.constants;
        EXPECT_NE(Messages().find(c.fault), std::string::npos) << c.constants << "\n" << Messages();
    }
    ASSERT_EQ(Set(Document(group("A", Constant("K", "int", "1")) + group("B", Constant("K", "int", "2")) +
                           Constant("K", "int", "3"))),
              S_OK);
    EXPECT_EQ(Messages().find("duplicate"), std::string::npos) << Messages();
    EXPECT_NE(Get(), before);
}

TEST_F(OIProjectConstantsTest, RefusedDocumentsChangeNothing) {
    ASSERT_EQ(Set(Document(Constant("Keep", "int", "1"))), S_OK);
    const std::string before = Get();
    struct Case {
        std::string text;
        HRESULT result;
    } cases[] = {
        {"<?xml version=\"1.0\"?><Libraries xmlns=\"TavOpenIFSchema3_0\"/>", OI_E_XML},
        {"<ProjectConstants xmlns=\"TavOpenIFSchema3_0\"><ProjectConstant/>", OI_E_XML},
        {"<ProjectConstants xmlns=\"TavOpenIFSchema3_0\"><Other/></ProjectConstants>", OI_E_XML},
        {"<ProjectConstants xmlns=\"elsewhere\"/>", OI_E_XML},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Set(c.text), c.result) << c.text;
        EXPECT_EQ(Get(), before) << c.text;
    }
    Set(cases[0].text);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgXmlRoot));
    EXPECT_EQ(SetProjectConstants(&scope, CString(Document("").c_str()), nullptr), E_INVALIDARG);
}

TEST_F(OIProjectConstantsTest, TheProjectMustBeReservedByTheUser) {
    storage.states[project] = OIReservationState::ReservedByOther;
    storage.holders[project] = "someone";
    EXPECT_NE(Set(Document(Constant("K", "int", "1"))), S_OK);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Get().find("Name=\"K\""), std::string::npos);
}

TEST_F(OIProjectConstantsTest, LibraryConstantsAndTheirGuid) {
    ASSERT_EQ(Set(Document(Constant("Size", "int", "4")), library), S_OK) << scope.GetMessage().str();
    EXPECT_NE(Get(library).find("<Value>4</Value>"), std::string::npos);
    EXPECT_EQ(Get().find("Size"), std::string::npos);

    // The library's own GUID in capitals counts as a change, which copy mode writes at once.
    scope.SetCopyMode(true);
    const std::string upper = "<?xml version=\"1.0\"?><ProjectConstants xmlns=\"TavOpenIFSchema3_0\" "
                              "Guid=\"AAAAAAAA-0000-0000-0000-000000000001\"/>";
    ASSERT_EQ(Set(upper, library), S_OK);
    ASSERT_EQ(units.writes.size(), 1u);
    EXPECT_EQ(units.writes[0], "write LibA");
    units.failWrites["LibA"] = static_cast<HRESULT>(0x80004005);
    EXPECT_EQ(Set(upper, library), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), "The storage refused write LibA");

    EXPECT_EQ(SetLibraryProjectConstants(&scope, "Nope", "<x/>", &messages), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoLibrary));
}

TEST_F(OIProjectConstantsTest, SaveDatesOnlyWithVersionInformation) {
    const std::string dated = "<?xml version=\"1.0\"?><ProjectConstants xmlns=\"TavOpenIFSchema3_0\" "
                              "SaveDate=\"2024-05-06-07:08:09.010\"/>";
    ASSERT_EQ(Set(dated), S_OK);
    EXPECT_EQ(project->GetProjectConstantsSaveDate(), 0u);
    scope.SetVersionInfo(true);
    ASSERT_EQ(Set(dated), S_OK);
    EXPECT_NE(project->GetProjectConstantsSaveDate(), 0u);
    EXPECT_NE(Get().find("SaveDate=\"2024-05-06-07:08:09.010\""), std::string::npos);
}

TEST_F(OIProjectConstantsTest, MalformedDocumentsNeverCrashTheReader) {
    platform::os::testing::MutationFuzzer fuzzer({oitest::ReadTestData("project_constants.xml")},
                                                 {"<", ">", "/>", "\"", "<ProjectConstants>",
                                                  "</ProjectConstants>", "<Type>int</Type>",
                                                  "<Value>1</Value>", "Name=\"X\"", "Guid=\"\""});
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        const HRESULT result = Set(std::string(input));
        EXPECT_TRUE(result == S_OK || result == OI_E_XML) << std::hex << result;
    });
}

} // namespace
