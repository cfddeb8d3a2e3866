// Export and import through the engine: a project exported into its project folder and imported from
// there lands in the central storage whole; libraries the storage holds are used rather than imported
// again; a malformed project folder, a declined identity question or a failed hardware description
// stop the import before anything is stored; the exports of the library lists choose their libraries.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "platform/ui/message_box.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/fsd_handler.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_model_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/import_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/import_visitors.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

// The audit trail's events and the hardware description parser's verdict, as the tests set them.
class RecordedImportServices final : public ImportServices {
public:
    RecordedImportServices() { SetImportServices(this); }
    ~RecordedImportServices() override { SetImportServices(nullptr); }
    void AuditTransaction(const CString& text, const char* state) override {
        events.push_back(std::string(state) + ":" + text.str());
    }
    bool HWDescriptionParserFailed() override { return parserFailed; }
    std::vector<std::string> events;
    bool parserFailed = false;
};

// The user's answer to every question box, and the boxes asked.
struct BoxAnswer {
    static int answer;
    static std::vector<std::string> asked;
    static int Ask(const char* text, const char* caption, uint32_t) {
        asked.push_back(std::string(caption) + "|" + text);
        return answer;
    }
};
int BoxAnswer::answer = platform::ui::kIdOk;
std::vector<std::string> BoxAnswer::asked;

class ExportImport : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        SCEntityTracker::SetInstance(&tracker);
        RegisterLibraryReadersAndWriters();
        const char* former = std::getenv("ProjectFolder");
        hadProjectFolder = former != nullptr;
        keptProjectFolder = former != nullptr ? former : "";
        ::setenv("ProjectFolder", folder.path().c_str(), 1);
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/central.db");
        BoxAnswer::answer = platform::ui::kIdOk;
        BoxAnswer::asked.clear();
        SetStorageMessageBox(&BoxAnswer::Ask);
    }
    void TearDown() override {
        SetStorageMessageBox(nullptr);
        SetGuidConflictDialog(nullptr);
        CurrentProject = nullptr;
        source.reset();
        imported.reset();
        reopened.reset();
        central.reset();
        SCEntityTracker::SetInstance(nullptr);
        if (hadProjectFolder)
            ::setenv("ProjectFolder", keptProjectFolder.c_str(), 1);
        else
            ::unsetenv("ProjectFolder");
    }

    CString ProjectFolder(const char* name = "Plant") const {
        return FileUtility::mergePaths(
            FileUtility::mergePaths(FileUtility::getProjectDirectory(), "Projects"), name);
    }

    // A project folder as a local project leaves it: a library with a data type and a function block
    // type, and two applications, the first with a data type of its own.
    void MakeProjectFolder() {
        const CString directory = ProjectFolder();
        FileUtility::createDirectoryPath(directory);
        source.reset(new Project("Plant", directory.GetString()));
        source->SetIdentityGUID(backend_testing::Id(1));
        CurrentProject = source.get();
        auto* library = new LibraryUnit("Valves", directory.GetString());
        library->SetIdentityGUID(backend_testing::Id(3));
        library->CreateContents();
        AddType(library, new StructType(engine_testing::Id("Recipe")), 10);
        AddType(library, new FBType(engine_testing::Id("Pump")), 12);
        source->InsertLibrary(library);
        for (const char* name : {"Mixer", "Boiler"}) {
            auto* application = new ApplicationUnit(name, directory.GetString());
            application->CreateContents();
            application->SetIdentityGUID(backend_testing::Id(name[0] == 'M' ? 6 : 5));
            source->AppendApplication(application);
        }
        AddType(source->GetApplication("Mixer"), new StructType(engine_testing::Id("Dose")), 20);
        core.Export(source.get(), directory);
        CurrentProject = nullptr;
    }
    static void AddType(SourceCodeUnit* unit, ObjType* type, uint32_t id) {
        engine_testing::AddUnitType(unit, type, backend_testing::Id(id));
    }

    // The import into a fresh project of the name.
    void Import(const char* name = "Plant") {
        imported.reset(new Project(name, ""));
        CurrentProject = imported.get();
        testing::internal::CaptureStdout();
        try {
            core.Import(imported.get());
        } catch (...) {
            log = testing::internal::GetCapturedStdout();
            throw;
        }
        log = testing::internal::GetCapturedStdout();
    }

    // What the central storage holds of the project: opened by a workplace of its own.
    Project* Reopen() {
        reopened.reset(new Project("Plant", imported->GetDirectory().GetString()));
        reopened->SetIdentityGUID(imported->GetIdentityGUID());
        CurrentProject = reopened.get();
        CStorageInterface::Instance().ImportInProgress = false;
        core.ReadProject(reopened.get(), false);
        return reopened.get();
    }

    static std::vector<std::string> StoredLibraries() {
        SourceStorageServices::Instance().RefreshLibraries();
        LibraryInfoList libraries;
        SourceStorageServices::Instance().ListLibraries(libraries);
        std::vector<std::string> names;
        for (const LibraryInfo& library : libraries)
            names.push_back(library.name.str());
        return names;
    }

    platform::os::testing::TempDir folder{"engine_export_import"};
    bool hadProjectFolder = false;
    std::string keptProjectFolder;
    engine_testing::StubEntityTracker tracker;
    std::unique_ptr<engine_testing::CentralStorageInPlace> central;
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn bodies;
    RecordedImportServices importServices;
    SourceStorageCore& core = SourceStorageCore::Instance();
    std::unique_ptr<Project> source;
    std::unique_ptr<Project> imported;
    std::unique_ptr<Project> reopened;
    std::string log;
};

TEST_F(ExportImport, AProjectFolderImportedLandsWholeInTheCentralStorage) {
    MakeProjectFolder();
    ASSERT_NO_THROW(Import()) << log;
    EXPECT_EQ(imported->GetName(), CString("Plant")) << "the name the import gave";
    EXPECT_EQ(imported->GetDirectory(), ProjectFolder());
    EXPECT_EQ(imported->GetIdentityGUID(), backend_testing::Id(1));
    LibraryUnit* library = imported->FindLibraryByGUID(backend_testing::Id(3));
    ASSERT_NE(library, nullptr) << log;
    EXPECT_EQ(engine_testing::TypeGuidsByName(library),
              (std::map<std::string, GUID>{{"Pump", backend_testing::Id(12)},
                                           {"Recipe", backend_testing::Id(10)}}));
    ASSERT_NE(imported->GetApplication("Mixer"), nullptr);
    EXPECT_EQ(engine_testing::TypeGuidsByName(imported->GetApplication("Mixer")).count("Dose"), 1u);
    EXPECT_FALSE(CStorageInterface::Instance().ImportInProgress);
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);
    for (const std::string& box : BoxAnswer::asked)
        EXPECT_EQ(box.find("cold-retain"), std::string::npos)
            << "applications without cold-retain files ask nothing";

    EXPECT_EQ(StoredLibraries(), std::vector<std::string>{"Valves"});
    Project* stored = Reopen();
    LibraryUnit* storedLibrary = stored->FindLibraryByGUID(backend_testing::Id(3));
    ASSERT_NE(storedLibrary, nullptr);
    EXPECT_EQ(engine_testing::TypeGuidsByName(storedLibrary), engine_testing::TypeGuidsByName(library));
    ASSERT_NE(stored->GetApplication("Mixer"), nullptr);
    ASSERT_NE(stored->GetApplication("Boiler"), nullptr);
    EXPECT_EQ(engine_testing::TypeGuidsByName(stored->GetApplication("Mixer")),
              engine_testing::TypeGuidsByName(imported->GetApplication("Mixer")));
}

// The cold-retain values the workplace's output folder of an application holds travel with it: into
// the staging folder, and from there into the central storage's file store.
TEST_F(ExportImport, TheColdRetainFilesOfAnApplicationGoToTheFileStore) {
    MakeProjectFolder();
    const CString output = FileUtility::mergePaths(
        FileUtility::mergePaths(ProjectFolder(), source->GetApplication("Mixer")->GetPrefixedFileName()),
        "TavNode1");
    FileUtility::createDirectoryPath(output);
    ASSERT_EQ(FileUtility::writeFile(output, "LatestColdRetain.ip", "TavNode1"), S_OK);
    ASSERT_EQ(FileUtility::writeFile(output, "Mixer.crv", "values"), S_OK);
    ASSERT_NO_THROW(Import()) << log;
    EXPECT_TRUE(FileUtility::existsIn(ProjectFolder(), "Mixer.crv")) << "copied to the staging folder";
    EXPECT_FALSE(FileUtility::existsIn(ProjectFolder(), "Mixer.crs")) << "a missing file is skipped";
    const CString extracted = FileUtility::mergePaths(CString(folder.path().c_str()), "extracted");
    FileUtility::createDirectoryPath(extracted);
    EXPECT_TRUE(FSD2Handler::ExtractFileFromVorl(backend_testing::Id(6), "Mixer.crv", extracted, false));
    std::string text;
    FileUtility::readFile(extracted, "Mixer.crv", text, 100);
    EXPECT_EQ(text, "values");
    for (const std::string& box : BoxAnswer::asked)
        EXPECT_EQ(box.find("cold-retain"), std::string::npos) << box;
}

TEST_F(ExportImport, EachUnitHasATransactionOfItsOwnUnlessTheSettingSaysOtherwise) {
    struct Case {
        const char* setting;
        std::vector<std::string> starts;
    };
    const std::vector<Case> cases = {
        {nullptr, {"Valves 1.0-0", "Plant", "Plant", "Boiler", "Mixer", "Plant"}},
        {"0", {"Valves 1.0-0", "Plant"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting != nullptr ? c.setting : "default");
        if (c.setting != nullptr)
            ::setenv("MigrateInSeparateTransactions", c.setting, 1);
        central.reset();
        central = std::make_unique<engine_testing::CentralStorageInPlace>(
            folder.path() + "/central" + (c.setting ? c.setting : "") + ".db");
        MakeProjectFolder();
        importServices.events.clear();
        ASSERT_NO_THROW(Import()) << log;
        ::unsetenv("MigrateInSeparateTransactions");
        std::vector<std::string> starts;
        int completes = 0;
        for (const std::string& event : importServices.events) {
            if (event.rfind("start:", 0) == 0)
                starts.push_back(event.substr(6));
            completes += event == "complete:";
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(completes, static_cast<int>(c.starts.size())) << "every transaction committed";
    }
}

TEST_F(ExportImport, ALibraryTheStorageHoldsIsUsedOrAskedAbout) {
    struct Case {
        const char* what;
        const char* storedName;
        bool internal;
        int answer;
        ImportReadVisitor::ImportDecision decision;
        size_t boxes;
    };
    const std::vector<Case> cases = {
        {"same identity and name", "Valves", false, platform::ui::kIdOk,
         ImportReadVisitor::ImportDecision::UseStored, 0},
        {"internal under another name, OK", "Taps", true, platform::ui::kIdOk,
         ImportReadVisitor::ImportDecision::UseStored, 1},
        {"internal under another name, Cancel", "Taps", true, platform::ui::kIdCancel,
         ImportReadVisitor::ImportDecision::Abort, 1},
        {"another identity, name free", nullptr, false, platform::ui::kIdOk,
         ImportReadVisitor::ImportDecision::Import, 0},
        {"another identity, name taken", "Valves*", false, platform::ui::kIdOk,
         ImportReadVisitor::ImportDecision::Abort, 1},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        central.reset();
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/decide" +
                                                                          std::to_string(++round) + ".db");
        std::unique_ptr<Project> holder(new Project("Stock", folder.path().c_str()));
        holder->SetIdentityGUID(backend_testing::Id(50));
        CurrentProject = holder.get();
        if (c.storedName != nullptr) {
            const bool otherIdentity = c.storedName[std::string(c.storedName).size() - 1] == '*';
            const std::string name = otherIdentity
                                         ? std::string(c.storedName, std::string(c.storedName).size() - 1)
                                         : c.storedName;
            auto* stored = new LibraryUnit(name.c_str(), folder.path().c_str());
            stored->SetIdentityGUID(backend_testing::Id(otherIdentity ? 40 : 3));
            stored->CreateContents();
            stored->SetInternalLibrary(c.internal);
            holder->InsertLibrary(stored);
            testing::internal::CaptureStdout();
            core.Write(holder.get(), true);
            core.Write(stored, true); // a project write leaves internal libraries out
            testing::internal::GetCapturedStdout();
        }
        SourceStorageServices::Instance().RefreshLibraries();
        std::unique_ptr<LibraryUnit> candidate(new LibraryUnit("Valves", folder.path().c_str()));
        candidate->SetIdentityGUID(backend_testing::Id(3));
        BoxAnswer::answer = c.answer;
        BoxAnswer::asked.clear();
        testing::internal::CaptureStdout();
        const ImportReadVisitor::ImportDecision decision =
            ImportReadVisitor::DecideImport(candidate.get(), false);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(decision, c.decision);
        EXPECT_EQ(BoxAnswer::asked.size(), c.boxes);
        CurrentProject = nullptr;
    }
}

TEST_F(ExportImport, AStopBeforeTheWriteStoresNothingAndResetsTheSwitches) {
    struct Case {
        const char* what;
        bool parserFailed;
        bool conflict;
        bool dialogAnswer;
        const char* detail; // empty: the import goes through
    };
    const std::vector<Case> cases = {
        {"hardware descriptions failed", true, false, true, "The hardware descriptions of the project"},
        {"identity conflict declined", false, true, false, "User abort"},
        {"identity conflict accepted", false, true, true, ""},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        central.reset();
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/stop" +
                                                                          std::to_string(++round) + ".db");
        MakeProjectFolder();
        if (c.conflict) {
            // The second application claims the first one's identity.
            CurrentProject = source.get();
            source->GetApplication("Boiler")->SetIdentityGUID(backend_testing::Id(6));
            core.Export(source.get(), ProjectFolder());
        }
        importServices.parserFailed = c.parserFailed;
        static bool answer;
        answer = c.dialogAnswer;
        SetGuidConflictDialog(
            [](const std::vector<CString>&, const std::vector<CString>&, uintptr_t) { return answer; });
        if (*c.detail == '\0') {
            EXPECT_NO_THROW(Import()) << log;
            EXPECT_EQ(StoredLibraries(), std::vector<std::string>{"Valves"});
            continue;
        }
        try {
            Import();
            ADD_FAILURE() << "the import went on";
        } catch (const SourceError& error) {
            EXPECT_EQ(error.GetCode(), static_cast<HRESULT>(0x80004004));
            EXPECT_EQ(error.GetMessageId(), 23036u);
            EXPECT_NE(error.GetNativeMessage().Find(c.detail), -1) << error.GetNativeMessage().GetString();
        }
        EXPECT_TRUE(StoredLibraries().empty()) << "nothing reached the central storage";
        EXPECT_FALSE(CStorageInterface::Instance().ImportInProgress);
        EXPECT_EQ(core.GetActivityState(), kActivityIdle);
        importServices.parserFailed = false;
    }
}

TEST_F(ExportImport, AMalformedProjectDocumentIsAClearErrorAndStoresNothing) {
    MakeProjectFolder();
    const CString document = FileUtility::mergePaths(ProjectFolder(), source->GetPrefixedFileName());
    std::vector<CString> files;
    FileUtility::findFiles(document, "*", false, true, files);
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(FileUtility::writeFile(document, files[0], "<Project xmlns=\"TavSourceCodeSchema3_0\"><Lib"),
              S_OK);
    EXPECT_THROW(Import(), SourceError);
    EXPECT_TRUE(StoredLibraries().empty());
    EXPECT_FALSE(CStorageInterface::Instance().ImportInProgress);
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);
}

// Whatever the project document in the folder holds: an import or a storage error, the switches
// reset, and the central storage untouched when the import stopped.
TEST_F(ExportImport, FuzzTheImportedProjectDocument) {
    MakeProjectFolder();
    const CString documentFolder = FileUtility::mergePaths(ProjectFolder(), source->GetPrefixedFileName());
    std::vector<CString> files;
    FileUtility::findFiles(documentFolder, "*", false, true, files);
    ASSERT_EQ(files.size(), 1u);
    std::string seed;
    ASSERT_EQ(FileUtility::readFile(documentFolder, files[0], seed, 1u << 20), S_OK);
    const std::vector<std::string> words = {
        "<LibraryRef ", "FilePath=\"", "Guid=\"", "<ApplicationRef ", "<ControllerRef ", "Folder=\"",
        "..\\",         "/>",          "\""};
    platform::os::testing::MutationFuzzer fuzzer({seed}, words);
    fuzzer.MaxSize(8000).Budget(std::chrono::milliseconds(1500));
    fuzzer.Run([&](std::string_view input) {
        FileUtility::writeFile(documentFolder, files[0], input);
        const std::vector<std::string> before = StoredLibraries();
        try {
            Import();
        } catch (const SourceError&) {
            EXPECT_EQ(StoredLibraries(), before);
        }
        EXPECT_FALSE(CStorageInterface::Instance().ImportInProgress);
        EXPECT_FALSE(CStorageInterface::Instance().StorageReadForced);
        EXPECT_EQ(core.GetActivityState(), kActivityIdle);
        imported.reset();
        CurrentProject = nullptr;
    });
}

// ---- The exports of the library lists ----

TEST_F(ExportImport, TheLibraryExportsTakeTheInternalOrTheOtherLibraries) {
    const CString target = FileUtility::mergePaths(CString(folder.path().c_str()), "Export");
    FileUtility::createDirectoryPath(target);
    source.reset(new Project("Plant", folder.path().c_str()));
    CurrentProject = source.get();
    for (const auto& [name, internal] :
         std::vector<std::pair<const char*, bool>>{{"Own", false}, {"Sys", true}}) {
        auto* library = new LibraryUnit(name, folder.path().c_str());
        library->SetIdentityGUID(backend_testing::Id(internal ? 31 : 30));
        library->CreateContents();
        library->SetInternalLibrary(internal);
        source->InsertLibrary(library);
    }
    // An identity shared with the project: a conflict only the internal export checks.
    source->SetIdentityGUID(backend_testing::Id(30));
    auto exported = [&](const char* name) {
        LibraryUnit* library = source->FindLibraryByNameAndVersion(name, CVersion(1, 0, 0));
        return library != nullptr &&
               FileUtility::existsIn(FileUtility::mergePaths(target, library->GetPrefixedFileName()),
                                     library->GetFileNameWithExtension());
    };
    testing::internal::CaptureStdout();
    core.ExportLibraries(source.get(), target, false);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(exported("Own"));
    EXPECT_FALSE(exported("Sys"));
    try {
        core.ExportLibraries(source.get(), target, true);
        ADD_FAILURE() << "the conflict did not stop the export";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_FAIL);
        EXPECT_EQ(error.GetNativeMessage(), CString("GUID conflicts detected. Export aborted."));
    }
    EXPECT_FALSE(exported("Sys"));
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);
    EXPECT_FALSE(CStorageInterface::Instance().ExportInProgress);
    source->SetIdentityGUID(backend_testing::Id(1));
    testing::internal::CaptureStdout();
    core.ExportLibraries(source.get(), target, true);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(exported("Sys"));
}

// The hardware libraries' export: the basic high-integrity libraries only when asked for, and the
// connect-unique library's special type kept out of the export and back in the library afterwards.
TEST_F(ExportImport, TheHardwareLibraryExportLeavesOutWhatTheBasicLibrariesBring) {
    source.reset(new Project("Plant", folder.path().c_str()));
    CurrentProject = source.get();
    auto add = [&](const char* name, uint32_t id) {
        auto* library = new HWLibraryUnit(name, folder.path().c_str());
        library->SetIdentityGUID(backend_testing::Id(id));
        source->InsertHWLibrary(library);
        return library;
    };
    add("BasicHIHwLib", 41);
    HWLibraryUnit* io = add("IoLib", 42);
    add("Installed", 43)->SetInstallationLibrary(true);
    SetConnectUnique(*io, true);
    HWLibraryContents::InsertHWType(*io, new HWType("BusCoupler", "37761799"));
    HWLibraryContents::InsertHWType(*io, new HWType("CardType", "16"));
    auto types = [&] {
        std::string names;
        for (void* type = First(io->HWTypeList()); type != nullptr; type = SuccElem(type))
            names += static_cast<HWType*>(type)->GetName().str() + " ";
        return names;
    };
    const std::string before = types();
    // The exported document of a library, as 8-bit text; empty when it was not exported.
    auto document = [&](const CString& target, const char* name) {
        HWLibraryUnit* library = source->FindHWLibraryByNameAndVersion(name, CVersion(1, 0, 0));
        std::string bytes;
        FileUtility::readFile(FileUtility::mergePaths(target, library->GetPrefixedFileName()),
                              library->GetFileNameWithExtension(), bytes, 1u << 20);
        std::string text;
        for (char c : bytes)
            if (c != '\0')
                text += c;
        return text;
    };
    struct Case {
        bool includeBasicHI;
        bool basicExported;
        bool busCouplerExported;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(c.includeBasicHI);
        const CString target =
            FileUtility::mergePaths(CString(folder.path().c_str()), c.includeBasicHI ? "All" : "Some");
        FileUtility::createDirectoryPath(target);
        testing::internal::CaptureStdout();
        core.ExportHWLibraries(source.get(), target, false, c.includeBasicHI);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(!document(target, "BasicHIHwLib").empty(), c.basicExported);
        EXPECT_TRUE(document(target, "Installed").empty()) << "only the libraries of the kind asked for";
        const std::string ioText = document(target, "IoLib");
        ASSERT_FALSE(ioText.empty());
        EXPECT_NE(ioText.find("CardType"), std::string::npos);
        EXPECT_EQ(ioText.find("BusCoupler") != std::string::npos, c.busCouplerExported);
        EXPECT_EQ(types(), before) << "the type is back in its place";
        EXPECT_EQ(core.GetActivityState(), kActivityIdle);
    }
}

} // namespace
} // namespace TavSourceCodeStorage
