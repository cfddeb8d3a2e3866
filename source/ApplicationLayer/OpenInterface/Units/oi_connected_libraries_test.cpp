#include "source/ApplicationLayer/OpenInterface/Units/oi_connected_libraries.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

class OIConnectedLibrariesTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        scope.SetUseGuids(true);
        libA = AddLibrary("LibA");
        libA->SetIdentityGUID(Guid("aaaaaaaa-0000-0000-0000-000000000001"));
        libA2 = AddLibrary("LibA", CVersion(2, 0, 0));
        libB = AddLibrary("LibB", CVersion(2, 1, 3));
        libB->SetIdentityGUID(Guid("bbbbbbbb-0000-0000-0000-000000000002"));
        app = AddApplication("App");
    }

    std::string Written(SourceCodeUnit& unit) {
        OIComponent component(&scope);
        XMLTextWriter writer;
        writer.SetIndent(true);
        WriteConnectedLibraries(writer, component, unit, true);
        return writer.GetText();
    }
    HRESULT Set(SourceCodeUnit* unit, const std::string& text) {
        messages.clear();
        return SetConnectedLibraries(&scope, unit, CString(text.c_str()), &messages);
    }
    static std::string Document(const std::string& entries, const char* root = "ConnectedLibraries") {
        return std::string("<?xml version=\"1.0\"?><") + root + " xmlns=\"TavOpenIFSchema3_0\">" + entries +
               "</" + root + ">";
    }
    static std::string Entry(const char* name, const char* version, const char* extra = "",
                             const char* element = "ConnectedLibrary") {
        CVersion v(version);
        return std::string("<") + element + " Name=\"" + name + "\" MajorVersion=\"" +
               std::to_string(v.GetMajor()) + "\" MinorVersion=\"" + std::to_string(v.GetMinor()) +
               "\" Revision=\"" + std::to_string(v.GetBuild()) + "\" " + extra + "/>";
    }
    static std::vector<std::string> Refs(SourceCodeUnit& unit) {
        std::vector<std::string> names;
        for (LibraryRef* ref = unit.FirstLibraryReference(); ref != nullptr;
             ref = static_cast<LibraryRef*>(SuccElem(ref)))
            names.push_back(ref->GetName().str() + " " + ref->GetVersion().ToString().str() +
                            (ref->GetTarget() != nullptr ? "" : " unresolved"));
        return names;
    }
    std::string Messages() const { return Utf16ToAnsi(messages); }

    OpenIF scope{false};
    LibraryUnit* libA = nullptr;
    LibraryUnit* libA2 = nullptr;
    LibraryUnit* libB = nullptr;
    ApplicationUnit* app = nullptr;
    std::u16string messages;
};

TEST_F(OIConnectedLibrariesTest, DocumentToModelAndBackIsTheSameDocument) {
    const std::string golden = oitest::ReadTestData("connected_libraries.xml");
    ASSERT_EQ(Set(app, golden), S_OK) << scope.GetMessage().str() << Messages();
    EXPECT_EQ(Refs(*app), (std::vector<std::string>{"LibA 1.0-0", "LibB 2.1-3", "Missing 1.2-0 unresolved"}));
    EXPECT_EQ(units.writes, std::vector<std::string>{"write App"});
    EXPECT_EQ(Written(*app), golden);

    ApplicationUnit* fresh = AddApplication("Fresh");
    ASSERT_EQ(Set(fresh, Written(*app)), S_OK);
    EXPECT_EQ(Written(*fresh), golden);
}

TEST_F(OIConnectedLibrariesTest, EntriesOfOneNameKeepTheLastAndInvalidOnesAreDiscarded) {
    ASSERT_EQ(Set(app, Document(Entry("LibA", "1.0") + Entry("liba", "2.0") + Entry("App", "1.0") +
                                Entry("9x", "1.0") + Entry("LibB", "2.1.3"))),
              S_OK);
    EXPECT_EQ(Refs(*app), (std::vector<std::string>{"LibA 2.0-0", "LibB 2.1-3"}));
    const std::string warnings = Messages();
    EXPECT_NE(warnings.find("App is not valid connection, connection is discarded"), std::string::npos);
    EXPECT_NE(warnings.find("9x is not a valid Library name, name is discarded"), std::string::npos);
    ASSERT_EQ(Set(app, Document("")), S_OK);
    EXPECT_TRUE(Refs(*app).empty());
}

TEST_F(OIConnectedLibrariesTest, AGuidResolvesWhateverTheNameSays) {
    ASSERT_EQ(Set(app, Document(Entry("Renamed", "7.0", "Guid=\"{BBBBBBBB-0000-0000-0000-000000000002}\""))),
              S_OK);
    EXPECT_EQ(Refs(*app), std::vector<std::string>{"LibB 2.1-3"});
}

TEST_F(OIConnectedLibrariesTest, RefusedDocumentsLeaveTheConnections) {
    ASSERT_EQ(Set(app, Document(Entry("LibB", "2.1.3"))), S_OK);
    const std::vector<std::string> before = Refs(*app);
    for (const std::string& text :
         {Document("<ConnectedLibrary Name=\"LibA\" MajorVersion=\"1\" MinorVersion=\"0\"/>"),
          Document("<ConnectedLibrary Name=\"LibA\" MajorVersion=\"x\" MinorVersion=\"0\" Revision=\"0\"/>"),
          Document(Entry("LibA", "1.0", "", "ConnectedHardwareLibrary"), "ConnectedHardwareLibraries"),
          std::string("<ConnectedLibraries")}) {
        EXPECT_EQ(Set(app, text), OI_E_XML) << text;
        EXPECT_EQ(Refs(*app), before) << text;
    }
    EXPECT_EQ(SetConnectedLibraries(&scope, app, "", nullptr), E_INVALIDARG);
    EXPECT_EQ(Set(nullptr, Document("")), OI_E_DOESNTEXIST);
}

TEST_F(OIConnectedLibrariesTest, AFailedWriteIsReported) {
    units.failWrites["App"] = static_cast<HRESULT>(0x80004005);
    EXPECT_EQ(Set(app, Document(Entry("LibA", "1.0"))), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), "The storage refused write App");
}

TEST_F(OIConnectedLibrariesTest, ReplaceConnectedLibrary) {
    LibraryUnit* user = AddLibrary("User");
    user->AddLibraryReference(libA);
    app->AddLibraryReference(libA);
    app->AddLibraryReference(user);

    EXPECT_EQ(ReplaceConnectedLibrary(&scope, app, "LibA", "LibA"), OI_E_VERSION);
    EXPECT_EQ(ReplaceConnectedLibrary(&scope, app, "LibA", "Nope 1.0-0"), OI_E_DOESNTEXIST);
    EXPECT_EQ(ReplaceConnectedLibrary(&scope, app, "LibC", "LibB 2.1-3"), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNotConnected));
    EXPECT_EQ(ReplaceConnectedLibrary(&scope, app, "LibA", "User 1.0-0"), OI_E_ALREADYEXIST);

    // User still brings LibA 1.0-0: two versions of LibA would meet in App.
    EXPECT_EQ(ReplaceConnectedLibrary(&scope, app, "LibA 1.0-0", "LibA 2.0-0"), OI_E_PATH);
    EXPECT_NE(scope.GetMessage().Find("App 1.0-0 -> User 1.0-0 -> LibA 1.0-0"), -1)
        << scope.GetMessage().str();
    EXPECT_EQ(Refs(*app), (std::vector<std::string>{"LibA 1.0-0", "User 1.0-0"}));

    ASSERT_EQ(ReplaceConnectedLibrary(&scope, app, "User", "LibB 2.1-3"), S_OK) << scope.GetMessage().str();
    EXPECT_EQ(Refs(*app), (std::vector<std::string>{"LibA 1.0-0", "LibB 2.1-3"}));
    EXPECT_EQ(units.writes, std::vector<std::string>{"write App"});
}

TEST_F(OIConnectedLibrariesTest, HardwareLibrariesOfAController) {
    HWLibraryUnit* basic = AddHWLibrary("BasicHwLib");
    basic->SetBasicLibrary(true);
    AddHWLibrary("IOLib");
    AddHWLibrary("IOLib", CVersion(2, 0, 0));
    ControlSystem* controller = AddController("C1");
    const std::string document = Document(Entry("IOLib", "2.0", "", "ConnectedHardwareLibrary") +
                                              Entry("IOLib", "1.0", "", "ConnectedHardwareLibrary") +
                                              Entry("Gone", "1.0", "", "ConnectedHardwareLibrary") +
                                              Entry("BasicHwLib", "1.0", "", "ConnectedHardwareLibrary"),
                                          "ConnectedHardwareLibraries");
    auto refs = [&] {
        std::vector<std::string> names;
        for (HWLibraryRef* ref = controller->FirstHWLibraryRef(); ref != nullptr;
             ref = static_cast<HWLibraryRef*>(SuccElem(ref)))
            names.push_back(ref->GetName().str() + " " + ref->GetVersion().ToString().str());
        return names;
    };
    // Outside the storage's form: the unknown one is discarded, the basic one not connected.
    ASSERT_EQ(SetConnectedHardwareLibraries(&scope, controller, CString(document.c_str()), &messages), S_OK)
        << scope.GetMessage().str();
    EXPECT_EQ(refs(), (std::vector<std::string>{"IOLib 1.0-0", "IOLib 2.0-0"}));
    EXPECT_NE(Messages().find("Gone is not a valid Hardware Library, connection is discarded"),
              std::string::npos);
    EXPECT_EQ(units.writes, std::vector<std::string>{"write hw C1"});

    // The storage's form takes the list as it stands.
    OpenIF storageScope(true);
    std::string stored = Document(Entry("IOLib", "2.0", "", "ConnectedHardwareLibrary") +
                                      Entry("Gone", "1.0", "", "ConnectedHardwareLibrary"),
                                  "ConnectedHardwareLibraries");
    stored.replace(stored.find("TavOpenIFSchema3_0"), 18, "TavSourceCodeSchema3_0");
    ASSERT_EQ(SetConnectedHardwareLibraries(&storageScope, controller, CString(stored.c_str()), &messages),
              S_OK)
        << storageScope.GetMessage().str();
    EXPECT_EQ(refs(), (std::vector<std::string>{"Gone 1.0-0", "IOLib 2.0-0"}));

    OIComponent component(&scope);
    XMLTextWriter writer;
    WriteConnectedHardwareLibraries(writer, component, *controller, false);
    EXPECT_NE(writer.GetText().find("<ConnectedHardwareLibrary Name=\"Gone\""), std::string::npos);
}

TEST_F(OIConnectedLibrariesTest, ReplaceConnectedHardwareLibrary) {
    HWLibraryUnit* basic1 = AddHWLibrary("BasicHwLib");
    basic1->SetBasicLibrary(true);
    AddHWLibrary("BasicHwLib", CVersion(2, 0, 0))->SetBasicLibrary(true);
    AddHWLibrary("BasicHIHwLib")->SetBasicLibrary(true);
    HWLibraryUnit* io = AddHWLibrary("IOLib");
    ControlSystem* controller = AddController("C1");
    controller->AddHWLibraryReference(basic1);
    controller->AddHWLibraryReference(io);
    struct Case {
        const char* from;
        const char* to;
        HRESULT result;
    } cases[] = {
        {"BasicHwLib", "BasicHwLib 2.0-0", OI_E_VERSION},
        {"BasicHwLib 1.0-0", "BasicHwLib 1.0-0", OI_E_ALREADYEXIST},
        {"BasicHwLib 1.0-0", "Nope 1.0-0", OI_E_DOESNTEXIST},
        {"IOLib 1.0-0", "BasicHIHwLib 1.0-0", OI_E_ALREADYEXIST},
        {"BasicHwLib 1.0-0", "BasicHwLib 2.0-0", S_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceConnectedHardwareLibrary(&scope, controller, c.from, c.to), c.result)
            << c.from << " " << c.to;
    EXPECT_EQ(controller->FindHWLibraryRef("BasicHwLib")->GetVersion(), CVersion(2, 0, 0));
    EXPECT_EQ(units.writes, std::vector<std::string>{"write hw C1"});
}

TEST_F(OIConnectedLibrariesTest, MalformedDocumentsNeverCrashTheReader) {
    platform::os::testing::MutationFuzzer fuzzer(
        {oitest::ReadTestData("connected_libraries.xml")},
        {"<", ">", "/>", "\"",
         "<ConnectedLibrary Name=\"LibA\" MajorVersion=\"1\" MinorVersion=\"0\" Revision=\"0\"/>",
         "Guid=\"\"", "MajorVersion=\"-1\"", "Revision=\"99999999999\""});
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        const HRESULT result = Set(app, std::string(input));
        EXPECT_TRUE(result == S_OK || result == OI_E_XML) << std::hex << result;
    });
}

} // namespace
