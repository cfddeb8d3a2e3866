#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_impl.h"

#include "runtime/base/version_text.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;
using engine_testing::MessageBoxes;
using engine_testing::OutputPane;

// An engine that records the operations it is asked for and fails them as the test says.
class ScriptedCore final : public SourceStorageCore {
public:
    std::vector<std::string> calls;
    std::function<void()> failure; // run by every recorded operation
    void* found = nullptr;         // what the refresh-and-find operations return

    void Record(std::string call) {
        calls.push_back(std::move(call));
        if (failure)
            failure();
    }
    void ReloadType(ObjType*, bool update) override { Record(update ? "ReloadType(update)" : "ReloadType"); }
    void ReadApplication(ApplicationUnit*) override { Record("ReadApplication"); }
    void ReadProject(Project*, bool notify) override {
        Record(notify ? "ReadProject(notify)" : "ReadProject");
    }
    void RefreshProject(Project*, bool forced, bool notify) override {
        Record(std::string("RefreshProject(") + (forced ? "forced" : "") + (notify ? ",notify" : "") + ")");
    }
    void RefreshHWUnits(const HWUnitList&, bool) override { Record("RefreshHWUnits"); }
    void WriteContainerOnly(FileOrganizationUnit*) override { Record("WriteContainerOnly"); }
    void WriteContainerOnlyAgain(FileOrganizationUnit*) override { Record("WriteContainerOnlyAgain"); }
    void WriteChangedObjects(const NameList& paths) override {
        Record("WriteChangedObjects(" + std::to_string(paths.size()) + ")");
    }
    void DeleteDocuments(ControlSystem*) override { Record("DeleteDocuments(ControlSystem)"); }
    void DeleteDocuments(ApplicationUnit*) override { Record("DeleteDocuments(ApplicationUnit)"); }
    void Write(ControlSystem*, bool whole) override {
        Record(whole ? "Write(ControlSystem, whole)" : "Write(ControlSystem)");
    }
    void Write(FileOrganizationUnit*, bool) override { Record("Write(FileOrganizationUnit)"); }
    void RewriteUnit(FileOrganizationUnit*) override { Record("RewriteUnit"); }
    void UpgradeRead(Project*, const CString& build) override {
        Record("UpgradeRead(" + build.str() +
               (SourceStorageServices::IsUpgradeInProgress() ? ", upgrading)" : ")"));
    }
    void UpgradeWrite(Project*) override { Record("UpgradeWrite"); }
    void New(DataType*) override { Record("New(DataType)"); }
    void MakeSpareCopy(FileOrganizationUnit*) override { Record("MakeSpareCopy"); }
    void MoveHWUnitToPosition(CCO_HWUnit*, CCO_HWUnit*, uint16_t, bool) override {
        Record("MoveHWUnitToPosition");
    }
    void PreMoveHardwareUnit(CCO_HWUnit*, CCO_HWUnit*) override { Record("PreMoveHardwareUnit"); }
    LibraryUnit* RefreshAndFindLibrary(LibraryUnit*) override {
        Record("RefreshAndFindLibrary");
        return static_cast<LibraryUnit*>(found);
    }
    HWLibraryUnit* RefreshAndFindHWLibrary(HWLibraryUnit*) override {
        Record("RefreshAndFindHWLibrary");
        return static_cast<HWLibraryUnit*>(found);
    }
    ApplicationUnit* RefreshAndFindApplication(ApplicationUnit*) override {
        Record("RefreshAndFindApplication");
        return static_cast<ApplicationUnit*>(found);
    }
    ControlSystem* RefreshAndFindController(ControlSystem*) override {
        Record("RefreshAndFindController");
        return static_cast<ControlSystem*>(found);
    }
    using SourceStorageCore::DeleteDocuments;
    using SourceStorageCore::New;
    using SourceStorageCore::Write;
};

std::function<void()> Throws(HRESULT code, uint32_t messageId = 23001) {
    return [code, messageId] {
        throw SourceError(code, messageId, "core.cpp", "TavSourceCodeStorage::SourceStorageCore::X", 1,
                          "App1", CString("it failed"), false);
    };
}

class PublicStorage : public ::testing::Test {
protected:
    void SetUp() override { engine_testing::InitEngineRuntime(); }
    void TearDown() override { SetStorageQuietQuery(nullptr); }

    ScriptedCore core;
    SourceStorageImpl storage{core};
};

TEST_F(PublicStorage, EachOperationReachesTheEnginesOperationOfTheSameMeaning) {
    struct Case {
        const char* operation;
        std::function<HRESULT(ISourceStorage&)> call;
        std::string reached;
    };
    const Case kCases[] = {
        {"ReadType", [](ISourceStorage& s) { return s.ReadType(nullptr, true); }, "ReloadType(update)"},
        {"ReadApplication", [](ISourceStorage& s) { return s.ReadApplication(nullptr); }, "ReadApplication"},
        {"RefreshProject", [](ISourceStorage& s) { return s.RefreshProject(nullptr, true, false); },
         "RefreshProject(forced)"},
        {"RefreshHardwareUnits", [](ISourceStorage& s) { return s.RefreshHardwareUnits({}, false); },
         "RefreshHWUnits"},
        {"WriteUnitDocument", [](ISourceStorage& s) { return s.WriteUnitDocument(nullptr); },
         "WriteContainerOnly"},
        {"WriteUnitDocumentAgain", [](ISourceStorage& s) { return s.WriteUnitDocumentAgain(nullptr); },
         "WriteContainerOnlyAgain"},
        {"WriteControllersByName",
         [](ISourceStorage& s) {
             return s.WriteControllersByName({"C1", "C2"});
         },
         "WriteChangedObjects(2)"},
        {"WriteController", [](ISourceStorage& s) { return s.WriteController(nullptr, true); },
         "Write(ControlSystem, whole)"},
        {"WriteUnit", [](ISourceStorage& s) { return s.WriteUnit(nullptr, false); },
         "Write(FileOrganizationUnit)"},
        {"DeleteController", [](ISourceStorage& s) { return s.DeleteController(nullptr); },
         "DeleteDocuments(ControlSystem)"},
        {"DeleteApplication", [](ISourceStorage& s) { return s.DeleteApplication(nullptr); },
         "DeleteDocuments(ApplicationUnit)"},
        {"ReWriteProject", [](ISourceStorage& s) { return s.ReWriteProject(nullptr); }, "RewriteUnit"},
        {"UpgradeRead", [](ISourceStorage& s) { return s.UpgradeRead(nullptr, "5.1.22.2"); },
         "UpgradeRead(5.1.22.2)"},
        {"UpgradeReadCurrentBuild", [](ISourceStorage& s) { return s.UpgradeReadCurrentBuild(nullptr); },
         std::string("UpgradeRead(") + GetBuildVersionref() + ")"},
        {"NewDataType", [](ISourceStorage& s) { return s.NewDataType(nullptr); }, "New(DataType)"},
    };
    for (const Case& c : kCases) {
        core.calls.clear();
        EXPECT_EQ(c.call(storage), S_OK) << c.operation;
        EXPECT_EQ(core.calls, std::vector<std::string>{c.reached}) << c.operation;
    }
    // These have nothing to do at this door.
    core.calls.clear();
    EXPECT_EQ(storage.MakeSpareCopy(nullptr), S_OK);
    EXPECT_EQ(storage.MoveHardwareUnit(nullptr, nullptr, 3, true), S_OK);
    EXPECT_EQ(storage.PreMoveHardwareUnit(nullptr, nullptr), S_OK);
    EXPECT_TRUE(core.calls.empty());
}

TEST_F(PublicStorage, AStorageErrorBecomesItsCodeAfterItsMessageBox) {
    core.failure = Throws(static_cast<HRESULT>(0x8C3D0906u), 23016);
    EXPECT_EQ(storage.ReadApplication(nullptr), static_cast<HRESULT>(0x8C3D0906u));
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0], "Refreshing source code failed|The source code could not be read from the "
                                 "storage.\nSourceBlock: App1\nErrorMessage: it failed");

    // No box for what the user knows already, nor while an automation client works.
    MessageBoxes().clear();
    core.failure = Throws(kSourceErrorCheckSumCodePage, 23002);
    EXPECT_EQ(storage.ReadApplication(nullptr), kSourceErrorCheckSumCodePage);
    core.failure = Throws(E_FAIL);
    SetStorageQuietQuery([] { return true; });
    EXPECT_EQ(storage.WriteController(nullptr, false), E_FAIL);
    EXPECT_TRUE(MessageBoxes().empty());

    // Other failures are not the storage's to turn into codes.
    core.failure = [] { throw std::length_error("list too long"); };
    EXPECT_THROW(storage.ReadApplication(nullptr), std::length_error);
}

TEST_F(PublicStorage, RefreshAndFindGivesTheObjectOrNull) {
    LibraryUnit* library = new LibraryUnit("Lib1", "");
    core.found = library;
    EXPECT_EQ(storage.RefreshAndGetLibrary(library), library);
    core.found = nullptr;
    EXPECT_EQ(storage.RefreshAndGetLibrary(library), nullptr) << "gone after the refresh";
    EXPECT_TRUE(MessageBoxes().empty());

    core.found = library;
    core.failure = Throws(E_FAIL, 23016);
    EXPECT_EQ(storage.RefreshAndGetLibrary(library), nullptr);
    EXPECT_EQ(MessageBoxes().size(), 1u);
    delete library;
}

TEST_F(PublicStorage, RefreshAndGetUnitDispatchesByTheUnitsKind) {
    struct Case {
        const char* what;
        std::function<FileOrganizationUnit*()> make;
        std::vector<std::string> reached;
        bool found;
    };
    const Case kCases[] = {
        {"library", [] { return new LibraryUnit("Lib1", ""); }, {"RefreshAndFindLibrary"}, true},
        {"application", [] { return new ApplicationUnit("App1", ""); }, {"RefreshAndFindApplication"}, true},
        {"hardware library", [] { return new HWLibraryUnit("HW1", ""); }, {"RefreshAndFindHWLibrary"}, true},
        {"controller", [] { return new ControlSystem("C1", ""); }, {"RefreshAndFindController"}, true},
        {"project", [] { return new Project("P", ""); }, {}, false},
    };
    for (const Case& c : kCases) {
        FileOrganizationUnit* unit = c.make();
        core.calls.clear();
        core.found = unit;
        EXPECT_EQ(storage.RefreshAndGetUnit(unit), c.found ? unit : nullptr) << c.what;
        EXPECT_EQ(core.calls, c.reached) << c.what;
        delete unit;
    }
    EXPECT_EQ(storage.RefreshAndGetUnit(nullptr), nullptr);
}

TEST_F(PublicStorage, TheOnlineOverridesAreTheEnginesSwitches) {
    storage.SetReadOnlineOverride(true);
    EXPECT_TRUE(core.IsForceRead());
    EXPECT_TRUE(storage.GetReadOnlineOverride());
    EXPECT_FALSE(storage.GetRefreshOnlineOverride());
    storage.SetRefreshOnlineOverride(true);
    EXPECT_TRUE(core.IsSkipCheck());
    storage.SetReadOnlineOverride(false);
    EXPECT_FALSE(core.IsForceRead());
    EXPECT_EQ(SourceStorageImpl::Instance(), SourceStorageImpl::Instance());
}

TEST_F(PublicStorage, ReadingTheProjectIsTimedAndACorruptedOneIsSaidSo) {
    std::unique_ptr<Project> project(new Project("Plant", ""));
    testing::internal::CaptureStdout();
    EXPECT_EQ(storage.ReadProject(project.get()), S_OK);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(core.calls, std::vector<std::string>{"ReadProject(notify)"});
    EXPECT_EQ(Count(log, "| Performance Measure - Read project Plant"), 1) << log;
    EXPECT_EQ(Count(log, "Read Project: "), 1) << log;

    core.failure = [] {
        throw ProjectCorruptedError(23001, "r.cpp", "TavSourceCodeStorage::SourceCodeReader::Read", 1,
                                    "Plant (Plant.prj)", "damaged");
    };
    OutputPane().clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(storage.ReadProject(project.get()), kSourceErrorProjectCorrupted);
    log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(MessageBoxes().size(), 1u) << "the error's own box";
    EXPECT_EQ(Count(log, "The project is corrupted in the central storage. It was closed."), 1) << log;
    EXPECT_EQ(Count(log, "| Performance Measure - Read project Plant"), 1) << log;
    ASSERT_FALSE(OutputPane().empty());
    EXPECT_NE(OutputPane().back().find("The project could not be opened"), std::string::npos);
}

// The question's answer, for the handler of the storage's message boxes.
int gUpgradeAnswer = 0;
std::vector<std::string>& Questions() {
    static std::vector<std::string> questions;
    return questions;
}

TEST_F(PublicStorage, AProjectOfAnOlderBuildIsOfferedItsUpgrade) {
    std::unique_ptr<Project> project(new Project("Plant", ""));
    SetStorageMessageBox([](const char* text, const char* caption, uint32_t) {
        Questions().push_back(std::string(caption) + "|" + text);
        return gUpgradeAnswer;
    });
    struct Case {
        const char* what;
        int answer;
        std::function<void()> upgradeFailure;
        HRESULT result;
        std::vector<std::string> reached;
    };
    const Case kCases[] = {
        {"declined", 7, nullptr, kSourceErrorDeclined, {"ReadProject(notify)"}},
        {"upgraded",
         6,
         nullptr,
         S_OK,
         {"ReadProject(notify)", "UpgradeRead(5.1.22.2, upgrading)", "UpgradeWrite"}},
        {"the upgrade read fails",
         6,
         Throws(E_FAIL, 23008),
         E_FAIL,
         {"ReadProject(notify)", "UpgradeRead(5.1.22.2, upgrading)"}},
    };
    for (const Case& c : kCases) {
        core.calls.clear();
        Questions().clear();
        MessageBoxes().clear();
        gUpgradeAnswer = c.answer;
        bool first = true;
        core.failure = [&] {
            if (first) {
                first = false;
                throw SourceCodeVersionError(23001, "r.cpp", "TavSourceCodeStorage::FOUSourceCodeReader::X",
                                             1, "Plant (Plant.prj)", "Upgrade required",
                                             "Upgrade required (5.1.22.2)", "5.1.22.2");
            }
            if (c.upgradeFailure)
                c.upgradeFailure();
        };
        EXPECT_EQ(storage.ReadProject(project.get()), c.result) << c.what;
        EXPECT_EQ(core.calls, c.reached) << c.what;
        ASSERT_EQ(Questions().size(), 1u) << c.what;
        EXPECT_EQ(Questions()[0],
                  "Upgrade project|The project Plant was stored by an older version of the program "
                  "and must be upgraded before it can be opened: Upgrade required (5.1.22.2)\n\n"
                  "Upgrade the project now?");
        EXPECT_EQ(MessageBoxes().size(), c.upgradeFailure ? 1u : 0u)
            << "only the upgrade's own error is shown";
        EXPECT_FALSE(SourceStorageServices::IsUpgradeInProgress()) << c.what;
    }
    SetStorageMessageBox(nullptr);
}

} // namespace
} // namespace TavSourceCodeStorage
