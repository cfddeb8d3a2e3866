#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_type.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_library_files.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using oihw::MessageTexts;
using oitest::Text;

class OIHWTypeTest : public oihw::OIHardwareTest {
protected:
    void SetUp() override {
        OIHardwareTest::SetUp();
        library = std::make_unique<HWLibraryUnit>("HwLib", "HW");
        HWLibraryContents::AddHWIconFile(*library, "Pump");
        type = new HWType("AI810", "16");
        HWLibraryContents::InsertHWType(*library, type);
        GUID guid{};
        ASSERT_TRUE(GuidFromString("0a0b0c0d-1111-2222-3333-444455556666", &guid));
        type->SetGuidValue(guid);
        type->SetIcon("Pump.ico");
        type->SetTreeDisplayMode(2);
        type->SetRestrictInstantiation(true);
        type->CreateHWDFile("AI810")->SetVersion("1.2");
        FWFile* firmware = type->CreateFWFile("AI810fw");
        firmware->SetBuildVersion("6.1.0.5");
        firmware->SetFWName("AI firmware");
        type->AddFWIdxFile("AI810a");
        type->AddFWIdxFile("AI810b");
        for (HWFileObject* file = type->GetFirstFileObject(); file != nullptr;
             file = type->GetFileAfter(file))
            file->SetTimeStamp(TimeValue{15000, 3600000});
    }
    void TearDown() override {
        library.reset();
        OIHardwareTest::TearDown();
    }

    std::string Write(OpenIF& on) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetHardwareType(&on, type, writer), S_OK);
        return writer.GetText();
    }
    HRESULT Set(const std::string& content, OpenIF& on, std::u16string& messages) {
        return SetHardwareType(&on, type, CString(content.c_str()), &messages);
    }

    std::unique_ptr<HWLibraryUnit> library;
    HWType* type = nullptr;
    OpenIF scope{false};
};

// Model -> document -> the type changed -> document again -> the same; the golden document.
TEST_F(OIHWTypeTest, HardwareTypeRoundTrip) {
    const std::string golden = oitest::ReadTestData("hw_type.xml");
    EXPECT_EQ(Write(scope), golden);
    type->SetIcon("Other.ico");
    type->SetTreeDisplayMode(0);
    type->SetRestrictInstantiation(false);
    std::u16string messages;
    ASSERT_EQ(Set(golden, scope, messages), S_OK) << scope.GetMessage();
    EXPECT_EQ(MessageTexts(messages), "");
    EXPECT_EQ(Write(scope), golden);
    EXPECT_EQ(scope.GetHWTypeInWork(), type);
}

// The storage's form replaces the file entries by the document's and takes the type identifier.
TEST_F(OIHWTypeTest, StoredTypeDocumentReplacesTheFiles) {
    OpenIF storage(true);
    XMLTextWriter writer;
    writer.SetIndent(true);
    ASSERT_EQ(GetHardwareType(&storage, type, writer), S_OK);
    std::string stored = writer.GetText();
    EXPECT_NE(stored.find("<FWIdxFile Name=\"AI810b\""), std::string::npos) << stored;
    EXPECT_EQ(stored.find("SILLevel"), std::string::npos);
    const size_t cut = stored.find("  <FWIdxFile Name=\"AI810b\"");
    stored.erase(cut, stored.find('\n', cut) + 1 - cut);
    stored.replace(stored.find("HWTypeId=\"16\""), 13, "HWTypeId=\"17\"");
    stored.insert(stored.find("</HardwareType>"), "  <CheckSum>42</CheckSum>\r\n");
    std::u16string messages;
    ASSERT_EQ(Set(stored, storage, messages), S_OK) << storage.GetMessage();
    EXPECT_EQ(type->GetTypeIdentifier(), "17");
    EXPECT_EQ(type->FindFWIdxFile("AI810b"), nullptr);
    EXPECT_NE(type->FindFWIdxFile("AI810a"), nullptr);
    ASSERT_NE(type->GetFWFile(), nullptr);
    EXPECT_EQ(type->GetFWFile()->GetFWName(), "AI firmware");
}

TEST_F(OIHWTypeTest, IconNamesAreCheckedOutsideTheStorage) {
    std::u16string messages;
    const std::string head = "<HardwareType xmlns=\"TavOpenIFSchema3_0\" ";
    ASSERT_EQ(Set(head + "RedundantIcon=\"\"/>", scope, messages), S_OK);
    EXPECT_EQ(MessageTexts(messages), "Icon name must not be empty.");
    EXPECT_EQ(type->GetIcon(), "Pump.ico");
    ASSERT_EQ(Set(head + "Icon=\"Valve.ico\" RedundantIcon=\"Nothing\" TreeDisplayMode=\"Position\"/>", scope,
                  messages),
              S_OK);
    EXPECT_EQ(MessageTexts(messages),
              "Valve.ico is not a valid icon name, icon is ignored|"
              "Nothing is not a valid redundant icon name, redundant icon is ignored");
    EXPECT_EQ(type->GetIcon(), "Pump.ico");
    EXPECT_EQ(type->GetTreeDisplayMode(), 0);
    ASSERT_EQ(Set(head + "Icon=\"PUMP.ICO\" TreeDisplayMode=\"A_B\"/>", scope, messages), S_OK);
    EXPECT_EQ(type->GetIcon(), "PUMP.ICO");
    EXPECT_EQ(type->GetRedundantIcon(), "") << "an empty redundant icon clears it without a warning";
    EXPECT_EQ(type->GetTreeDisplayMode(), 2);

    scope.SetUseGuids(true);
    ASSERT_EQ(Set(head + "Icon=\"Pump.ico\"/>", scope, messages), S_OK);
    EXPECT_TRUE(GuidIsNull(type->GetGuidValue())) << "with GUIDs a document without one clears it";
}

TEST_F(OIHWTypeTest, HardwareTypesAreRefusedWithTheirCodes) {
    std::u16string messages;
    EXPECT_EQ(SetHardwareType(&scope, type, "<HardwareType xmlns=\"TavOpenIFSchema3_0\"/>", nullptr),
              E_INVALIDARG);
    EXPECT_EQ(SetHardwareType(&scope, nullptr, "<HardwareType xmlns=\"TavOpenIFSchema3_0\"/>", &messages),
              OI_E_DOESNTEXIST);
    EXPECT_EQ(Set("<HWUnit xmlns=\"TavOpenIFSchema3_0\"/>", scope, messages), OI_E_XML);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgXmlRoot));
    EXPECT_EQ(
        Set("<HardwareType xmlns=\"TavOpenIFSchema3_0\" TreeDisplayMode=\"Sideways\"/>", scope, messages),
        OI_E_XML);
    model.accessControl = true;
    model.userAllowed = false;
    EXPECT_EQ(Set("<HardwareType xmlns=\"TavOpenIFSchema3_0\"/>", scope, messages), E_ACCESSDENIED);
    EXPECT_TRUE(messages.empty());
}

TEST_F(OIHWTypeTest, LibraryStateIsABareWord) {
    const struct {
        int32_t state;
        const char* text;
    } cases[] = {{0, "Open"}, {1, "Closed"}, {2, "Released"}, {7, "Open"}};
    for (const auto& c : cases) {
        library->SetState(c.state);
        XMLTextWriter writer;
        writer.StartDocument();
        ASSERT_EQ(GetHardwareLibraryState(&scope, library.get(), writer), S_OK);
        EXPECT_EQ(writer.GetText(), c.text);
    }
    XMLTextWriter writer;
    EXPECT_EQ(GetHardwareLibraryState(&scope, nullptr, writer), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoHWLibrary));
}

TEST_F(OIHWTypeTest, LibraryFilesInTheirCollections) {
    HWLibraryContents::AddHWHelpFile(*library, "Manual")->SetTimeStamp(TimeValue{15000, 0});
    for (void* e = First(library->IconFileList()); e != nullptr; e = SuccElem(e))
        static_cast<HWFileObject*>(e)->SetTimeStamp(TimeValue{15000, 0});
    XMLTextWriter writer;
    ASSERT_EQ(GetHardwareLibraryFiles(&scope, library.get(), writer), S_OK);
    // The document passes our schema as a client receives it.
    OIHWLibrary component(&scope);
    EXPECT_TRUE(component.ParseOpenIFDocument(CString(writer.GetText().c_str()))) << component.GetMessage();
    EXPECT_EQ(
        writer.GetText(),
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><HardwareLibraryFiles xmlns=\"TavOpenIFSchema3_0\">"
        "<DIWImportFiles/><HardwareHelpFiles><HWHelpFile Name=\"Manual\" Version=\"\" "
        "TimeStamp=\"2021-01-24-00:00:00.000\" Extension=\"chm\"/></HardwareHelpFiles><HardwareIconFiles>"
        "<HWIconFile Name=\"Pump\" Version=\"\" TimeStamp=\"2021-01-24-00:00:00.000\" Extension=\"ico\"/>"
        "</HardwareIconFiles></HardwareLibraryFiles>");
    DIWImportFile* import = HWLibraryContents::AddDIWImportFile(*library, "Bus", "gsd");
    import->SetTimeStamp(TimeValue{15000, 0});
    import->CreateDIWConfigFile()->SetTimeStamp(TimeValue{15000, 0});
    XMLTextWriter withImport;
    ASSERT_EQ(GetHardwareLibraryFiles(&scope, library.get(), withImport), S_OK);
    EXPECT_NE(withImport.GetText().find("<DIWImportFiles><DIWImportFile Name=\"Bus\""), std::string::npos)
        << withImport.GetText();
    EXPECT_NE(withImport.GetText().find("<DIWConfigFile Name=\"Bus\""), std::string::npos)
        << withImport.GetText();
    OIHWLibrary again(&scope);
    EXPECT_TRUE(again.ParseOpenIFDocument(CString(withImport.GetText().c_str()))) << again.GetMessage();

    scope.SetDocumentMode(false);
    XMLTextWriter inner;
    ASSERT_EQ(GetHardwareLibraryFiles(&scope, library.get(), inner), S_OK);
    EXPECT_EQ(inner.GetText().rfind("<DIWImportFiles><DIWImportFile", 0), 0u) << "only the collections";
    EXPECT_EQ(GetHardwareLibraryFiles(&scope, nullptr, inner), OI_E_DOESNTEXIST);
}

TEST_F(OIHWTypeTest, FuzzedHardwareTypeDocumentsAreReadOrRefused) {
    OpenIF storage(true);
    XMLTextWriter writer;
    ASSERT_EQ(GetHardwareType(&storage, type, writer), S_OK);
    platform::os::testing::MutationFuzzer fuzzer(
        {writer.GetText()}, {"<", ">", "/>", "\"", "<FWFile Name=\"X\"/>", "<PHIdxFile Name=\"Y\"/>",
                             "Icon=\"\"", "<CheckSum>1</CheckSum>", "TreeDisplayMode=\"A_B\""});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        std::u16string messages;
        if (Set(std::string(input), storage, messages) == S_OK) {
            ++read;
            XMLTextWriter again;
            EXPECT_EQ(GetHardwareType(&storage, type, again), S_OK);
        } else {
            EXPECT_FALSE(storage.GetMessage().IsEmpty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
