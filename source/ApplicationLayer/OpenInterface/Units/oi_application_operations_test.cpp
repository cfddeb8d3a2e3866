#include "source/ApplicationLayer/OpenInterface/Units/oi_application_operations.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_lists.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_readers.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using oitest::Text;

// Boiler (SIL2, simulated, one variable) and Alpha in the root folder, which also holds the folder
// Area; the library LibA.
class OIApplicationOperationsTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        RegisterScannersWithModel();
        root = new ApplicationFolder("Applications");
        project->SetRootFolder(root);
        root->AddSubFolder("Area");
        boiler = AddApplication("Boiler");
        root->AddItem(boiler);
        alpha = AddApplication("Alpha");
        root->AddItem(alpha);
        AddLibrary("LibA");
        RootModType* type = boiler->GetRootModType();
        type->SetSILLevel(1);
        type->SetSimulationFlag(true);
    }
    void TearDown() override {
        SetOIInstanceListReader(OIInstanceList::ControlModules, nullptr);
        project->SetRootFolder(nullptr);
        UnitsTest::TearDown();
    }

    // Reads the element as the storage hands it over: parsed, not validated.
    HRESULT ReadRootModType(const std::string& text, ApplicationUnit* application = nullptr) {
        OpenIF storageScope(true);
        storageScope.SetSourceCodeForm(true);
        storageScope.SetUseGuids(true);
        platform::xml::Document document;
        if (!document.LoadXml(text))
            return OI_E_XML;
        MessageBucket bucket;
        return SetRootModType(&storageScope, application != nullptr ? *application : *boiler,
                              document.DocumentElement(), bucket);
    }
    std::string WriteRoot(ApplicationUnit& application) {
        OpenIF storageScope(true);
        storageScope.SetSourceCodeForm(true);
        storageScope.SetUseGuids(true);
        OIComponent component(&storageScope);
        XMLTextWriter writer;
        writer.SetIndent(true);
        WriteRootModType(writer, component, application);
        return writer.GetText();
    }

    OpenIF scope{false};
    ApplicationFolder* root = nullptr;
    ApplicationUnit* boiler = nullptr;
    ApplicationUnit* alpha = nullptr;
};

TEST_F(OIApplicationOperationsTest, RenameChecksEveryNameRuleBeforeTheModelChanges) {
    root->AppendSubFolder(new ApplicationFolder("Taken"));
    units.storedLibraries = {"Stored"};
    units.withoutTransactions = false;
    struct Case {
        const char* name;
        const char* newName;
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {"", "Steam", OI_E_NAME, 21031},
        {"Ghost", "Steam", OI_E_DOESNTEXIST, kOIMsgNoApplication},
        {"Boiler", "Bad Name", OI_E_NAME, 21031},
        {"Boiler", "ANameOfTwentyOneChars", OI_E_NAME, 21031},
        {"Boiler", "alpha", OI_E_ALREADYEXIST, kOIMsgApplicationExists},
        {"Boiler", "LibA", OI_E_ALREADYEXIST, kOIMsgLibraryExists},
        {"Boiler", "Stored", OI_E_ALREADYEXIST, kOIMsgLibraryExists},
        {"Boiler", "taken", OI_E_ALREADYEXIST, kOIMsgFolderNameUsed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RenameApplication(&scope, c.name, c.newName), c.result) << c.name << " " << c.newName;
        EXPECT_EQ(scope.GetMessage(), Text(c.message)) << c.newName;
    }
    EXPECT_EQ(boiler->GetName(), "Boiler");
    EXPECT_TRUE(units.writes.empty());
}

TEST_F(OIApplicationOperationsTest, ACaseChangeSkipsTheNameTestsButNotTheFolders) {
    units.storedLibraries = {"BOILER"};
    units.withoutTransactions = false;
    EXPECT_EQ(RenameApplication(&scope, "Boiler", "BOILER"), S_OK) << scope.GetMessage().str();
    EXPECT_EQ(boiler->GetName(), "BOILER");
    root->AppendSubFolder(new ApplicationFolder("boiler"));
    EXPECT_EQ(RenameApplication(&scope, "BOILER", "Boiler"), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgFolderNameUsed));
}

TEST_F(OIApplicationOperationsTest, RenameTakesTheLastPathItemAndRecordsTheRename) {
    ASSERT_EQ(RenameApplication(&scope, "Area.Boiler", "Steam"), S_OK) << scope.GetMessage().str();
    EXPECT_EQ(boiler->GetName(), "Steam");
    EXPECT_EQ(units.writes, std::vector<std::string>{"rename Boiler to Steam"});

    // A storage failure keeps the model's rename and reports the storage's text.
    units.failWrites["Again"] = E_FAIL;
    EXPECT_EQ(RenameApplication(&scope, "Steam", "Again"), MapStorageError(E_FAIL));
    EXPECT_EQ(boiler->GetName(), "Again");
    EXPECT_EQ(scope.GetMessage(), "The storage refused rename Steam to Again");
}

TEST_F(OIApplicationOperationsTest, RenameNeedsTheProjectAndTheApplicationReserved) {
    model.readOnlyIfNotReserved = true;
    EXPECT_EQ(RenameApplication(&scope, "Boiler", "Steam"), OI_E_RESERVATION);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNotReserved));
    storage.states[project] = OIReservationState::ReservedByMe;
    EXPECT_EQ(RenameApplication(&scope, "Boiler", "Steam"), OI_E_RESERVATION);
    storage.states[boiler] = OIReservationState::ReservedByMe;
    EXPECT_EQ(RenameApplication(&scope, "Boiler", "Steam"), S_OK);
    // The storage's own reading is not asked for reservations.
    storage.states.clear();
    OpenIF storageScope(true);
    storageScope.SetSourceCodeForm(true);
    EXPECT_EQ(RenameApplication(&storageScope, "Steam", "Boiler"), S_OK);
}

TEST_F(OIApplicationOperationsTest, PropertiesSetSimulationAndSIL) {
    struct Case {
        const char* attributes;
        int32_t sil;
        bool simulation;
    } cases[] = {
        {"SILLevel='sil3' SimulationMark='1'", 2, true},
        {"SILLevel='NonSIL' SimulationMark='true'", 0, true},
        {"SILLevel='SIL4' SimulationMark='1'", 1, true},
        {"SimulationMark='false'", 1, false},
        {"SILLevel='Sil2'", 1, false},
        {"Type='VMT'", 1, false},
    };
    for (const Case& c : cases) {
        RootModType* type = boiler->GetRootModType();
        type->SetSILLevel(1);
        type->SetSimulationFlag(true);
        const std::string text =
            std::string("<ApplicationProperties xmlns='TavOpenIFSchema3_0' ") + c.attributes + "/>";
        ASSERT_EQ(SetApplicationProperties(&scope, boiler, text.c_str()), S_OK) << c.attributes;
        EXPECT_EQ(type->GetSILLevel(), c.sil) << c.attributes;
        EXPECT_EQ(type->GetSimulationFlag(), c.simulation) << c.attributes;
        EXPECT_EQ(scope.GetUnitInWork(), boiler);
    }
}

TEST_F(OIApplicationOperationsTest, PropertiesRefuseBadDocumentsAndMissingApplications) {
    struct Case {
        const char* text;
        bool application;
        HRESULT result;
    } cases[] = {
        {"<ApplicationVariables xmlns='TavOpenIFSchema3_0'/>", true, OI_E_XML},
        {"<ApplicationProperties xmlns='TavOpenIFSchema3_0' SILLevel='SIL3'", true, OI_E_XML},
        {"<ApplicationProperties xmlns='Other' SILLevel='SIL3'/>", true, OI_E_XML},
        // The text is parsed before the application is looked at.
        {"<ApplicationProperties", false, OI_E_XML},
        {"<ApplicationProperties xmlns='TavOpenIFSchema3_0' SILLevel='SIL3'/>", false, OI_E_DOESNTEXIST},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetApplicationProperties(&scope, c.application ? boiler : nullptr, c.text), c.result)
            << c.text;
        EXPECT_EQ(boiler->GetRootModType()->GetSILLevel(), 1) << c.text;
    }
    EXPECT_EQ(SetApplicationProperties(&scope, boiler, "<ApplicationVariables xmlns='TavOpenIFSchema3_0'/>"),
              OI_E_XML);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgXmlRoot));
    model.readOnlyIfNotReserved = true;
    EXPECT_EQ(SetApplicationProperties(&scope, boiler, "<ApplicationProperties xmlns='TavOpenIFSchema3_0'/>"),
              OI_E_RESERVATION);
    EXPECT_TRUE(boiler->GetRootModType()->GetSimulationFlag());
}

TEST_F(OIApplicationOperationsTest, ControlModulesGoToTheRegisteredListReader) {
    std::u16string messages = u"old";
    const CString document = "<ControlModules xmlns='TavOpenIFSchema3_0'/>";
    EXPECT_EQ(SetApplicationControlModules(&scope, boiler, document, nullptr), E_INVALIDARG);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoMessagesArgument));
    // Without a reader nothing can be read, and nothing is reported as done.
    EXPECT_EQ(SetApplicationControlModules(&scope, boiler, document, &messages), E_NOTIMPL);
    EXPECT_NE(messages, u"old");

    static POUType* seen = nullptr;
    SetOIInstanceListReader(
        OIInstanceList::ControlModules,
        [](OIComponent&, const platform::xml::Node& element, POUType& owner, MessageBucket&) {
            EXPECT_EQ(element.Name(), "ControlModules");
            seen = &owner;
        });
    EXPECT_EQ(SetApplicationControlModules(&scope, boiler, document, &messages), S_OK);
    EXPECT_EQ(seen, boiler->GetRootModType());
    seen = nullptr;
    EXPECT_EQ(SetApplicationControlModules(&scope, boiler,
                                           "<ApplicationProperties xmlns='TavOpenIFSchema3_0'/>", &messages),
              OI_E_XML);
    EXPECT_EQ(SetApplicationControlModules(&scope, nullptr, document, &messages), OI_E_DOESNTEXIST);
    EXPECT_EQ(seen, nullptr);
}

// The application's control modules replaced as a whole; the scope keeps which single types came and
// went.
TEST_F(OIApplicationOperationsTest, ControlModulesOfTheApplicationAreReplacedAndTheirSingleTypesCounted) {
    RegisterOIInstanceListReaders();
    RootModType* type = boiler->GetRootModType();
    OIResult created;
    CMInst* old = OICreateApplicationControlModule(type, "Old", created);
    ASSERT_NE(old, nullptr);
    const GUID oldType = old->GetSingleType()->GUIDRef();
    std::u16string messages;
    ASSERT_EQ(SetApplicationControlModules(&scope, boiler,
                                           "<ControlModules xmlns='TavOpenIFSchema3_0'>"
                                           "<SingleControlModule Name='Drain'/>"
                                           "<ControlModule Name='Feed' Type='Pump'/></ControlModules>",
                                           &messages),
              S_OK)
        << scope.GetMessage().GetString();
    CMInst* drain = type->FirstCMInst();
    ASSERT_NE(drain, nullptr);
    EXPECT_EQ(drain->GetName(), "Drain");
    ASSERT_NE(drain->GetSingleType(), nullptr);
    EXPECT_EQ(static_cast<CMInst*>(SuccElem(drain))->GetName(), "Feed");
    EXPECT_EQ(scope.GetAddedSingleTypes(), std::vector<GUID>{drain->GetSingleType()->GUIDRef()});
    EXPECT_EQ(scope.GetRemovedSingleTypes(), std::vector<GUID>{oldType});
}

TEST_F(OIApplicationOperationsTest, TheVersionCannotBeSet) {
    EXPECT_EQ(SetApplicationVersion(&scope, "Boiler", 2, 0, 0), E_NOTIMPL);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoError));
    EXPECT_EQ(boiler->GetVersion(), CVersion());
}

TEST_F(OIApplicationOperationsTest, TheStoredRootModuleTypeReplacesTheContentInItsOrder) {
    const std::string full =
        "<RootModType Guid='' InternalChangeTime=''>"
        "<GlobalVariables><GlobalVariable Name='Setpoint' Type='real' InitialValue='2.5'/></GlobalVariables>"
        "<Variables><Variable Name='Count' Type='dint'/></Variables>"
        "<Signals><Signal Name='Alarm' Path='Tank.Alarm' Direction='out' AcknowledgeGroup='2'/></Signals>"
        "<Description>  the plant\n</Description>"
        "</RootModType>";
    ASSERT_EQ(ReadRootModType(full), S_OK);
    RootModType* type = boiler->GetRootModType();
    ASSERT_NE(type->FirstGlobalVariable(), nullptr);
    ASSERT_NE(type->FirstVariable(), nullptr);
    ASSERT_NE(type->FirstSignal(), nullptr);
    EXPECT_EQ(type->FirstSignal()->GetName(), "Alarm");
    EXPECT_NE(type->GetDescription(), nullptr);

    // Signals before variables: the signals are read, the variables passed over.
    ASSERT_EQ(ReadRootModType("<RootModType><Signals><Signal Name='S2'/></Signals>"
                              "<Variables><Variable Name='Other' Type='dint'/></Variables></RootModType>"),
              S_OK);
    EXPECT_EQ(type->FirstVariable(), nullptr);
    EXPECT_EQ(type->FirstGlobalVariable(), nullptr);
    ASSERT_NE(type->FirstSignal(), nullptr);
    EXPECT_EQ(type->FirstSignal()->GetName(), "S2");

    // No children: no members and no description remain.
    ASSERT_EQ(ReadRootModType(full), S_OK);
    ASSERT_EQ(ReadRootModType("<RootModType/>"), S_OK);
    EXPECT_EQ(type->FirstVariable(), nullptr);
    EXPECT_EQ(type->FirstSignal(), nullptr);
    EXPECT_EQ(type->GetDescription(), nullptr);
}

TEST_F(OIApplicationOperationsTest, RootModuleTypeRoundTrip) {
    const std::string golden = oitest::ReadTestData("root_mod_type.xml");
    ASSERT_EQ(ReadRootModType(golden), S_OK);
    EXPECT_EQ(WriteRoot(*boiler), golden);
    // A fresh application takes the same content, its GUID included.
    ASSERT_EQ(ReadRootModType(WriteRoot(*boiler), alpha), S_OK);
    EXPECT_EQ(WriteRoot(*alpha), golden);
}

TEST_F(OIApplicationOperationsTest, FuzzedPropertiesAndRootModuleTypesAreReadOrRefused) {
    platform::os::testing::MutationFuzzer properties(
        {"<ApplicationProperties xmlns='TavOpenIFSchema3_0' Type='Normal' SimulationMark='1' "
         "SILLevel='SIL2'/>"},
        {"<", ">", "/>", "'", "SILLevel='sil3'", "SimulationMark='true'", "xmlns='x'"});
    size_t read = 0;
    properties.MaxSize(4 * 1024).Budget(std::chrono::milliseconds(800)).Run([&](std::string_view input) {
        if (SetApplicationProperties(&scope, boiler, CString(std::string(input).c_str())) == S_OK)
            ++read;
        else
            EXPECT_FALSE(scope.GetMessage().IsEmpty());
        EXPECT_LE(boiler->GetRootModType()->GetSILLevel(), 2);
    });
    EXPECT_GT(read, 0u);

    platform::os::testing::MutationFuzzer roots(
        {oitest::ReadTestData("root_mod_type.xml")},
        {"<", ">", "/>", "\"", "<Signals/>", "<Variables/>", "<InitValues/>", "<Description/>"});
    read = 0;
    roots.MaxSize(16 * 1024).Budget(std::chrono::milliseconds(1200)).Run([&](std::string_view input) {
        if (ReadRootModType(std::string(input)) == S_OK) {
            ++read;
            EXPECT_FALSE(WriteRoot(*boiler).empty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
