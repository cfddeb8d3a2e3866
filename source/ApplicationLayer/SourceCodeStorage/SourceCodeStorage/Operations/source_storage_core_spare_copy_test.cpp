// Spare copies in a project folder: a copy made of a unit is what its restore brings back, a new copy
// replaces the former one whole, and a copy or restore that fails leaves the files as they were.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

namespace fs = std::filesystem;

// A path of the storage ("\" between its parts) as the file system takes it.
std::string Native(const CString& path) {
    std::string text = path.GetString();
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

bool Online() {
    return false;
}

class SpareCopies : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        SCEntityTracker::SetInstance(&tracker);
        project = std::make_unique<engine_testing::LocalFileProject>(folder.path() + "/Plant");
        mixer = new ApplicationUnit("Mixer", (*project)->GetDirectory().GetString());
        mixer->CreateContents();
        mixer->SetIdentityGUID(backend_testing::Id(6));
        (*project)->AppendApplication(mixer);

        // The spare copy holds the released application and a file of its own.
        mixer->SetState(kUnitReleased);
        core.Write(mixer, false);
        unitFolder = Native(mixer->GetSourceCodePath());
        documentPath = (fs::path(Native(DescribeContainer(mixer).directory)) /
                        mixer->GetFileNameWithExtension().GetString())
                           .string();
        const fs::path spare = fs::path(Native(mixer->GetDirectory())) / "SpareCopy~";
        spareFolder = (spare / mixer->GetPrefixedFileName().GetString()).string();
        spareDocument = (spare / mixer->GetFileNameWithExtension().GetString()).string();
        fs::create_directories(spareFolder);
        fs::copy_file(documentPath, spareDocument);
        std::ofstream(spareFolder + "/notes.txt") << "kept";

        // Since then the application was opened again and a file added.
        mixer->SetState(kUnitOpen);
        core.Write(mixer, false);
        std::ofstream(unitFolder + "/scratch.txt") << "new";
        documentBefore = engine_testing::ReadWholeFile(documentPath);
    }
    void TearDown() override {
        SetStorageOfflineQuery(nullptr);
        project.reset();
        SCEntityTracker::SetInstance(nullptr);
    }
    bool LeftOvers() const {
        for (const auto& entry : fs::directory_iterator(Native(mixer->GetDirectory())))
            if (entry.path().filename().string().front() == '~')
                return true;
        return false;
    }
    void ExpectAsBefore(const char* what) {
        EXPECT_EQ(engine_testing::ReadWholeFile(documentPath), documentBefore) << what;
        EXPECT_TRUE(fs::exists(unitFolder + "/scratch.txt")) << what;
        EXPECT_FALSE(fs::exists(unitFolder + "/notes.txt")) << what;
        EXPECT_FALSE(LeftOvers()) << what;
    }

    platform::os::testing::TempDir folder{"spare_copies"};
    engine_testing::StubEntityTracker tracker;
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn translation;
    std::unique_ptr<engine_testing::LocalFileProject> project;
    ApplicationUnit* mixer = nullptr;
    std::string unitFolder, documentPath, spareFolder, spareDocument, documentBefore;
    SourceStorageCore& core = SourceStorageCore::Instance();
};

TEST_F(SpareCopies, TheSpareCopyReplacesTheFilesAndTheModelFollows) {
    testing::internal::CaptureStdout();
    core.RestoreSpareCopy(mixer);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine_testing::ReadWholeFile(documentPath), engine_testing::ReadWholeFile(spareDocument));
    EXPECT_TRUE(fs::exists(unitFolder + "/notes.txt"));
    EXPECT_FALSE(fs::exists(unitFolder + "/scratch.txt"));
    EXPECT_EQ(mixer->GetState(), kUnitReleased) << "the model was refreshed from the restored document";
    EXPECT_FALSE(LeftOvers());
}

TEST_F(SpareCopies, AFailedStageLeavesTheUnitsFilesAsTheyWere) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& spareDocument, const std::string& spareFolder);
    };
    const Case kCases[] = {
        {"the spare copy lacks the document",
         [](const std::string& document, const std::string&) { fs::remove(document); }},
        {"the spare folder cannot be copied",
         [](const std::string&, const std::string& spare) {
             fs::remove_all(spare);
             std::ofstream(spare) << "not a folder";
         }},
    };
    for (const Case& c : kCases) {
        if (&c != kCases) {
            TearDown();
            fs::remove_all(folder.path() + "/Plant");
            SetUp();
        }
        c.spoil(spareDocument, spareFolder);
        testing::internal::CaptureStdout();
        try {
            core.RestoreSpareCopy(mixer);
            ADD_FAILURE() << c.what;
        } catch (const SourceError& error) {
            EXPECT_EQ(error.GetMessageId(), 23038u) << c.what;
        }
        testing::internal::GetCapturedStdout();
        ExpectAsBefore(c.what);
        EXPECT_EQ(mixer->GetState(), kUnitOpen) << c.what;
    }
}

TEST_F(SpareCopies, NothingIsRestoredWhileOnlineOrForTheProject) {
    core.RestoreSpareCopy(project->operator->());
    SetStorageOfflineQuery(&Online);
    core.RestoreSpareCopy(mixer);
    SetStorageOfflineQuery(nullptr);
    ExpectAsBefore("not restored");
}

TEST_F(SpareCopies, AMadeSpareCopyIsWhatTheRestoreBringsBack) {
    fs::remove_all(fs::path(spareFolder).parent_path());
    mixer->SetState(kUnitReleased);
    core.Write(mixer, false);
    std::ofstream(unitFolder + "/notes.txt") << "kept";
    const std::string released = engine_testing::ReadWholeFile(documentPath);
    core.MakeSpareCopy(mixer);

    // Work goes on after the copy.
    mixer->SetState(kUnitOpen);
    core.Write(mixer, false);
    fs::remove(unitFolder + "/notes.txt");
    std::ofstream(unitFolder + "/later.txt") << "later";

    testing::internal::CaptureStdout();
    core.RestoreSpareCopy(mixer);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine_testing::ReadWholeFile(documentPath), released);
    EXPECT_TRUE(fs::exists(unitFolder + "/notes.txt"));
    EXPECT_TRUE(fs::exists(unitFolder + "/scratch.txt")) << "the copy holds every file the unit had";
    EXPECT_FALSE(fs::exists(unitFolder + "/later.txt"));
    EXPECT_EQ(mixer->GetState(), kUnitReleased);
    EXPECT_FALSE(LeftOvers());
}

TEST_F(SpareCopies, ANewSpareCopyReplacesTheFormerWholeAndAFailedOneKeepsIt) {
    const std::string formerDocument = engine_testing::ReadWholeFile(spareDocument);
    auto spareEntries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(spareFolder).parent_path()))
            names.push_back(fs::relative(entry.path(), fs::path(spareFolder).parent_path()).string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> former = spareEntries();

    // Without its document the unit has nothing to copy: the former copy stays as it was.
    const std::string moved = documentPath + ".aside";
    fs::rename(documentPath, moved);
    try {
        core.MakeSpareCopy(mixer);
        ADD_FAILURE() << "a copy without document";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetMessageId(), 23038u);
    }
    fs::rename(moved, documentPath);
    EXPECT_EQ(spareEntries(), former);
    EXPECT_EQ(engine_testing::ReadWholeFile(spareDocument), formerDocument);

    core.MakeSpareCopy(mixer);
    EXPECT_EQ(engine_testing::ReadWholeFile(spareDocument), documentBefore);
    EXPECT_TRUE(fs::exists(spareFolder + "/scratch.txt"));
    EXPECT_FALSE(fs::exists(spareFolder + "/notes.txt")) << "nothing of the former copy is left in it";
    for (const std::string& name : spareEntries())
        EXPECT_NE(name.front(), '~') << name;

    // The project keeps none.
    core.MakeSpareCopy(project->operator->());
    EXPECT_FALSE(fs::exists(fs::path(Native((*project)->GetDirectory())) / "SpareCopy~" /
                            (*project)->GetFileNameWithExtension().GetString()));
}

} // namespace
} // namespace TavSourceCodeStorage
