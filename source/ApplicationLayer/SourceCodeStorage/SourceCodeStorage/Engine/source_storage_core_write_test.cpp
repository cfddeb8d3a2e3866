// The engine's writes against a central storage of the test's own: which documents a write stores,
// that a second save of one changed unit leaves every other document as it was, that a workplace
// holding an older save date is refused without losing the stored text, and the transactions and
// activity state around the writes. Library documents come from a stand-in writer (their module
// registers the real one).

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/version_text.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_writer_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

// What the library's own writer will write: the frame of the document.
class LibraryFrameWriter final : public FOUWriter {
public:
    LibraryFrameWriter(FileOrganizationUnit* unit, const char* root)
        : FOUWriter(unit, true), unit_(unit), root_(root) {}
    static std::unique_ptr<FOUWriter> MakeLibrary(FileOrganizationUnit* unit, bool) {
        return std::make_unique<LibraryFrameWriter>(unit, "Library");
    }
    static std::unique_ptr<FOUWriter> MakeHWLibrary(FileOrganizationUnit* unit, bool) {
        return std::make_unique<LibraryFrameWriter>(unit, "HardwareLibrary");
    }
    const char* GetRootNodeName() override { return root_; }
    void WriteContent() override {
        XMLTextWriter& text = GetTextWriter();
        text.AddAttribute("Name", unit_->GetName().str());
        AddSaveDateAttribute(text, "SaveDate", unit_->GetSaveDate());
        WriteVersionInfo(text, unit_->GetVersion());
        WriteAccessInfo(text, unit_->GetIdentityGUID(), nullptr, unit_->GetState());
    }

private:
    FileOrganizationUnit* unit_;
    const char* root_;
};

class EngineWrites : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        SCEntityTracker::SetInstance(&tracker);
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/central.db");
        RegisterContainerWriter(ContainerKind::Library, LibraryFrameWriter::MakeLibrary);
        RegisterContainerWriter(ContainerKind::HWLibrary, LibraryFrameWriter::MakeHWLibrary);
        project.reset(new Project("Plant", (folder.path() + "/Plant").c_str()));
        project->SetIdentityGUID(backend_testing::Id(1));
        CurrentProject = project.get();
        auto* library = new LibraryUnit("Valves", project->GetDirectory().GetString());
        library->SetIdentityGUID(backend_testing::Id(3));
        project->InsertLibrary(library);
        auto* hwLibrary = new HWLibraryUnit("IO", project->GetDirectory().GetString());
        hwLibrary->SetIdentityGUID(backend_testing::Id(4));
        project->InsertHWLibrary(hwLibrary);
        for (const char* name : {"Mixer", "Boiler"}) {
            auto* application = new ApplicationUnit(name, project->GetDirectory().GetString());
            application->CreateContents();
            application->SetIdentityGUID(backend_testing::Id(name[0] == 'M' ? 6 : 5));
            project->AppendApplication(application);
        }
        mixer = project->FirstApplication();
        if (mixer->GetName() != CString("Mixer"))
            mixer = static_cast<ApplicationUnit*>(mixer->NextInList());
        recipe = new StructType(engine_testing::Id("Recipe"));
        recipe->SetGUID(backend_testing::Id(8));
        mixer->GetTypeDefs()->InsertDataType(recipe);
        auto* controller = new ControlSystem("PLC1", project->GetDirectory().GetString());
        controller->SetIdentityGUID(backend_testing::Id(7));
        project->InsertControlSystem(controller);
    }
    void TearDown() override {
        RegisterLibraryReadersAndWriters(); // as the program has them
        CurrentProject = nullptr;
        project.reset();
        central.reset();
        SCEntityTracker::SetInstance(nullptr);
    }

    // The stored text of every container document, by unit name.
    std::map<std::string, std::string> StoredContainers() {
        std::map<std::string, std::string> texts;
        auto add = [&](FileOrganizationUnit* unit) {
            std::u16string content;
            bool unchanged = false;
            CStorageInterface::Instance().ReadFOU(DescribeContainer(unit), nullptr, content, unchanged);
            texts[unit->GetName().GetString()] = Utf16ToAnsi(content);
        };
        add(project.get());
        for (FileOrganizationUnit* unit = project->FirstLibrary(); unit; unit = unit->NextInList())
            add(unit);
        for (FileOrganizationUnit* unit = project->FirstHWLibrary(); unit; unit = unit->NextInList())
            add(unit);
        for (FileOrganizationUnit* unit = project->FirstApplication(); unit; unit = unit->NextInList())
            add(unit);
        for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit; unit = unit->NextInList())
            add(unit);
        return texts;
    }
    std::string StoredType(ObjType& type) {
        std::u16string content;
        bool unchanged = false;
        CStorageInterface::Instance().ReadObjType(DescribeType(type), nullptr, content, unchanged);
        return Utf16ToAnsi(content);
    }

    platform::os::testing::TempDir folder{"engine_writes"};
    engine_testing::TrackedUnits tracker;
    std::unique_ptr<engine_testing::CentralStorageInPlace> central;
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn translation;
    std::unique_ptr<Project> project;
    ApplicationUnit* mixer = nullptr;
    StructType* recipe = nullptr;
    SourceStorageCore& core = SourceStorageCore::Instance();
};

TEST_F(EngineWrites, SavingOneChangedUnitAgainChangesOnlyItsDocument) {
    core.Write(project.get(), true);
    const std::map<std::string, std::string> first = StoredContainers();
    for (const auto& [name, text] : first)
        EXPECT_NE(text.find("<CheckSum"), std::string::npos) << name << ": " << text;
    EXPECT_EQ(project->FirstHWLibrary()->GetBuildVersionText(), CString(GetBuildVersionref()));
    EXPECT_EQ(translation.typesWritten, 1);
    const std::string firstType = StoredType(*recipe);
    EXPECT_NE(firstType.find("Body=\"first\""), std::string::npos) << firstType;

    mixer->SetState(kUnitClosed);
    core.Write(mixer, false);
    const std::map<std::string, std::string> second = StoredContainers();
    ASSERT_EQ(second.size(), first.size());
    for (const auto& [name, text] : first) {
        if (name == "Mixer")
            EXPECT_NE(second.at(name), text);
        else
            EXPECT_EQ(second.at(name), text) << name;
    }
    EXPECT_NE(second.at("Mixer").find("State=\"Closed\""), std::string::npos);
    EXPECT_EQ(StoredType(*recipe), firstType) << "the application alone, not its types";
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

TEST_F(EngineWrites, AWorkplaceHoldingAnOlderSaveDateIsRefusedAndTheStoredTextStays) {
    core.Write(mixer, false);
    const uint64_t asRead = mixer->GetSaveDate(); // what a second workplace read
    mixer->SetState(kUnitReleased);
    core.Write(mixer, false);
    const std::string saved = StoredContainers().at("Mixer");
    ASSERT_NE(mixer->GetSaveDate(), asRead);

    mixer->SetSaveDate(asRead);
    mixer->SetState(kUnitOpen);
    EXPECT_THROW(core.Write(mixer, true), SourceError);
    EXPECT_EQ(StoredContainers().at("Mixer"), saved);
    EXPECT_EQ(mixer->GetSaveDate(), asRead) << "the refused write keeps the date the unit was read with";
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

TEST_F(EngineWrites, WrittenDocumentsAreReadBackByTheReaders) {
    mixer->SetState(kUnitReleased);
    mixer->SetVersion(CVersion(3, 1, 4));
    ControlSystem* controller = project->FirstControlSystem();
    controller->SetVersion(CVersion(2, 0, 1));
    controller->SetState(kUnitClosed);
    core.Write(project.get(), true);

    std::unique_ptr<ApplicationUnit> again(new ApplicationUnit("Mixer", project->GetDirectory().GetString()));
    again->SetIdentityGUID(mixer->GetIdentityGUID());
    {
        ApplicationReader reader(again.get());
        reader.OpenDocument();
        reader.ReadContent();
        reader.CloseDocument();
    }
    EXPECT_EQ(again->GetState(), kUnitReleased);
    EXPECT_EQ(again->GetVersion(), CVersion(3, 1, 4));
    EXPECT_EQ(again->GetSaveDate(), mixer->GetSaveDate());

    // The controller's reader needs its hardware, which the hardware model gives: its document is
    // read back byte for byte by the controller's golden test; here what the write put in it.
    const std::string stored = StoredContainers().at("PLC1");
    EXPECT_NE(stored.find("State=\"Closed\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("MajorVersion=\"2\" MinorVersion=\"0\" Revision=\"1\""), std::string::npos);
}

TEST_F(EngineWrites, AFailedUnitCancelsTheTransactionAndLeavesTheEngineIdle) {
    translation.rootFailure = E_FAIL;
    EXPECT_THROW(core.Write(project.get(), true), SourceError);
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);
    EXPECT_EQ(StoredContainers().at("Plant"), "") << "nothing of the cancelled transaction is stored";
}

TEST_F(EngineWrites, AKindWithoutAWriterIsRefusedInsteadOfSkipped) {
    RegisterContainerWriter(ContainerKind::Library, nullptr);
    try {
        core.Write(project->FirstLibrary(), false);
        ADD_FAILURE() << "a library without a writer was reported stored";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_NOTIMPL);
    }
}

TEST_F(EngineWrites, WhatTheWritesLeaveAlone) {
    core.Write(project.get(), true);
    const std::map<std::string, std::string> first = StoredContainers();
    const int types = translation.typesWritten;
    {
        SourceStorageCore::WriteSuppression suppressed(core);
        mixer->SetState(kUnitClosed);
        project->FirstControlSystem()->SetState(kUnitClosed);
        core.Write(mixer, true);
        core.Write(project->FirstControlSystem(), false);
    }
    // A program's type and a root module type are no documents of their own.
    auto* program = new SingleProgType(engine_testing::Id("Main"));
    program->SetGUID(backend_testing::Id(9));
    program->SetOwningUnit(mixer);
    auto* instance = new ProgInst(engine_testing::Id("Main"));
    instance->SetType(program);
    mixer->GetRootModType()->AppendProgram(instance);
    core.Write(static_cast<POUType*>(program));
    core.Write(static_cast<CMType*>(mixer->GetRootModType()), false);
    EXPECT_EQ(translation.typesWritten, types);
    // Through its instance the program's document is written.
    core.WriteInstanceType(instance);
    EXPECT_EQ(translation.typesWritten, types + 1);
    const std::map<std::string, std::string> second = StoredContainers();
    EXPECT_EQ(second.at("PLC1"), first.at("PLC1"));
    // The root module type's write stores its application's document.
    EXPECT_NE(second.at("Mixer"), first.at("Mixer"));
    EXPECT_EQ(second.at("Plant"), first.at("Plant"));
}

TEST_F(EngineWrites, ARewriteStoresInternalLibrariesTooAndAUnitInATransactionOfItsOwn) {
    static_cast<LibraryUnit*>(project->FirstLibrary())->SetInternalLibrary(true);
    static_cast<HWLibraryUnit*>(project->FirstHWLibrary())->SetInstallationLibrary(true);
    core.Write(project.get(), true);
    EXPECT_EQ(StoredContainers().at("Valves"), "") << "a plain write leaves internal libraries out";
    EXPECT_EQ(StoredContainers().at("IO"), "");

    core.RewriteUnit(project.get());
    std::map<std::string, std::string> stored = StoredContainers();
    for (const auto& [name, text] : stored)
        EXPECT_NE(text.find("<CheckSum"), std::string::npos) << name;
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);

    // One application alone: its documents in one transaction, a failure stores none of them.
    mixer->SetState(kUnitClosed);
    translation.rootFailure = E_FAIL;
    EXPECT_THROW(core.RewriteUnit(mixer), SourceError);
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
    EXPECT_EQ(StoredContainers(), stored);
    translation.rootFailure = S_OK;
    core.RewriteUnit(mixer);
    const std::map<std::string, std::string> after = StoredContainers();
    for (const auto& [name, text] : stored)
        EXPECT_EQ(after.at(name) != text, name == "Mixer") << name;
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);
}

TEST_F(EngineWrites, ChangedObjectsNamedByTextWriteWhatTheyNameAndSkipWhatNamesNothing) {
    core.Write(project.get(), true);
    const std::map<std::string, std::string> before = StoredContainers();
    project->FirstControlSystem()->SetState(kUnitClosed);
    core.WriteChangedObjects(
        {"NoSuchController", "PLC1", "Nowhere.Access variables", "Nowhere.Hardware.1-2"});
    std::map<std::string, std::string> after = StoredContainers();
    EXPECT_NE(after.at("PLC1").find("State=\"Closed\""), std::string::npos);
    after.erase("PLC1");
    std::map<std::string, std::string> others = before;
    others.erase("PLC1");
    EXPECT_EQ(after, others);
    // A controller's access variables are written (the model has none without its layer); a
    // controller without hardware has no unit to write.
    EXPECT_NO_THROW(core.WriteChangedObjects({"PLC1.Access variables"}));
    EXPECT_NO_THROW(core.WriteChangedObjects({"PLC1.Hardware.0-1"}));
}

// ---- Creations ----

using EngineCreations = EngineWrites;

TEST_F(EngineCreations, ANewLibraryIsStoredWithTheProjectDocumentAndRefusedUnderAUsedNameOrIdentity) {
    core.NewLibrary("Pumps", "", GUID{}, CVersion(1, 0, 0));
    LibraryUnit* pumps = project->FindLibraryByNameAndVersion("Pumps", CVersion(1, 0, 0));
    ASSERT_NE(pumps, nullptr);
    EXPECT_NE(pumps->GetIdentityGUID(), GUID{});
    EXPECT_EQ(pumps->GetDirectory(), project->GetDirectory());
    const std::map<std::string, std::string> stored = StoredContainers();
    EXPECT_NE(stored.at("Pumps").find("<Library"), std::string::npos);
    EXPECT_NE(stored.at("Plant").find("Pumps"), std::string::npos) << "the project document lists it";
    EXPECT_EQ(tracker.tracked, std::vector<IReservable*>{pumps});

    struct Case {
        const char* what;
        const char* name;
        CVersion version;
        GUID guid;
    };
    const Case kCases[] = {
        {"same name and version, new identity", "Pumps", CVersion(1, 0, 0), backend_testing::Id(40)},
        {"new name, used identity", "Fans", CVersion(1, 0, 0), pumps->GetIdentityGUID()},
    };
    const int32_t libraries = project->GetLibraryCount();
    for (const Case& c : kCases) {
        try {
            core.NewLibrary(c.name, "", c.guid, c.version);
            ADD_FAILURE() << c.what;
        } catch (const SourceError& error) {
            EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), 0x8004ABB7u) << c.what;
        }
        EXPECT_EQ(project->GetLibraryCount(), libraries) << c.what;
    }
}

TEST_F(EngineCreations, ANewUnitWhoseStoringFailsLeavesTheProjectAsItWas) {
    RegisterContainerWriter(ContainerKind::HWLibrary, nullptr);
    const std::map<std::string, std::string> before = StoredContainers();
    EXPECT_THROW(core.NewHWLibrary("Drives", "", GUID{}, CVersion(2, 0, 0)), SourceError);
    EXPECT_EQ(project->FindHWLibraryByNameAndVersion("Drives", CVersion(2, 0, 0)), nullptr);
    EXPECT_TRUE(tracker.tracked.empty());
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
    EXPECT_EQ(StoredContainers(), before);

    translation.rootFailure = E_FAIL;
    EXPECT_THROW(core.NewApplication("Dryer", "", GUID{}, nullptr, ""), SourceError);
    EXPECT_EQ(project->GetApplication("Dryer"), nullptr);
}

TEST_F(EngineCreations, ANewApplicationStoresItsOwnDocumentsOnlyAndNothingWhileWritesAreSuppressed) {
    core.Write(project.get(), true);
    const std::map<std::string, std::string> before = StoredContainers();
    const GUID wanted = backend_testing::Id(41);
    core.NewApplication("Dryer", "", wanted, nullptr, "");
    ApplicationUnit* dryer = project->GetApplication("Dryer");
    ASSERT_NE(dryer, nullptr);
    EXPECT_EQ(dryer->GetIdentityGUID(), wanted);
    std::map<std::string, std::string> after = StoredContainers();
    EXPECT_NE(after.at("Dryer").find("<Application"), std::string::npos);
    after.erase("Dryer");
    EXPECT_EQ(after, before);

    try {
        core.NewApplication("dryer", "", GUID{}, nullptr, "");
        ADD_FAILURE() << "a used name";
    } catch (const SourceError& error) {
        EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), 0x8004ABB7u);
    }

    const GUID cooler = backend_testing::Id(42);
    core.NewApplicationWithProgramGUIDs("Cooler", cooler, {{"NoSuchProgram", backend_testing::Id(43)}}, "");
    ApplicationUnit* made = project->FindApplicationByGUID(cooler);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(StoredContainers().at("Cooler"), "") << "the caller stores it";
    EXPECT_FALSE(core.IsWriteSuppressed());
}

TEST_F(EngineCreations, ANewTypeStoresItsDocumentAndTheDocumentsThatListIt) {
    core.Write(project.get(), true);
    const std::map<std::string, std::string> before = StoredContainers();
    auto* valve = new StructType(engine_testing::Id("Valve"));
    valve->SetGUID(backend_testing::Id(44));
    mixer->GetTypeDefs()->InsertDataType(valve);
    core.New(static_cast<DataType*>(valve));
    EXPECT_NE(StoredType(*valve).find("Name=\"Valve\""), std::string::npos);
    EXPECT_EQ(StoredContainers(), before) << "a data type leaves the application document alone";

    auto* program = new SingleProgType(engine_testing::Id("Main"));
    program->SetGUID(backend_testing::Id(45));
    auto* instance = new ProgInst(engine_testing::Id("Main"));
    instance->SetType(program);
    mixer->GetRootModType()->AppendProgram(instance);
    program->SetOwningUnit(mixer);
    core.New(program);
    EXPECT_NE(StoredType(*program).find("Name=\"Main\""), std::string::npos);
    const std::map<std::string, std::string> after = StoredContainers();
    // The central storage lists the program under the application; its document is stored anew.
    EXPECT_NE(after.at("Mixer"), before.at("Mixer"));
    EXPECT_EQ(after.at("Boiler"), before.at("Boiler"));
}

TEST_F(EngineCreations, ANewProjectStoresTheProjectAndEveryUnitInIt) {
    core.NewProject("Refinery", project->GetDirectory(), backend_testing::Id(46), "");
    EXPECT_EQ(project->GetName(), CString("Refinery"));
    EXPECT_EQ(project->GetIdentityGUID(), backend_testing::Id(46));
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);
    const std::map<std::string, std::string> stored = StoredContainers();
    for (const auto& [name, text] : stored)
        EXPECT_NE(text.find("<CheckSum"), std::string::npos) << name;
    EXPECT_NE(stored.at("Refinery").find("Name=\"Refinery\""), std::string::npos);
    EXPECT_NE(mixer->GetIdentityGUID(), backend_testing::Id(6))
        << "a template's unit becomes the project's own";
}

} // namespace
} // namespace TavSourceCodeStorage
