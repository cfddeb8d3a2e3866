#pragma once
// Tests and benchmarks of the read family: a project of libraries and applications whose documents
// are written to the project folder, and readers of each unit's frame that record on which thread they
// fetched and applied each document, and that raise the faults or report the missing libraries a test
// asks for.

#include "platform/os/temp_dir_test_util.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace read_visitor_testing {

using namespace TavSourceCodeStorage;

class FrameReadLog {
public:
    enum class Fault { None, Broken, Version, Cancelled };
    struct Threads {
        std::set<std::thread::id> fetching;
        std::set<std::thread::id> applying;
    };

    static FrameReadLog& Get() {
        static FrameReadLog log;
        return log;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        threads_ = {};
        reads_.clear();
    }
    void Fetched() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threads_.fetching.insert(std::this_thread::get_id());
        }
        if (onFetch)
            onFetch();
    }
    void Applied(const CString& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        threads_.applying.insert(std::this_thread::get_id());
        ++reads_[name.GetString()];
    }
    Threads GetThreads() {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }
    int ReadCount(const char* name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return reads_[name];
    }

    // Set before a read, read by the workers.
    std::map<std::string, Fault> faults;
    std::map<std::string, std::vector<FOUProperties>> missing;
    std::function<void()> onFetch;

private:
    std::mutex mutex_;
    Threads threads_;
    std::map<std::string, int> reads_;
};

inline const char* FrameRootOf(FileOrganizationUnit* unit) {
    if (unit->IsHWLibraryUnit())
        return "HardwareLibrary";
    return unit->IsLibraryUnit() ? "Library" : unit->IsApplicationUnit() ? "Application" : "Controller";
}

// The frame of a unit's own document.
class GroupFrameWriter final : public FOUWriter {
public:
    explicit GroupFrameWriter(FileOrganizationUnit* unit) : FOUWriter(unit, true), unit_(unit) {}
    const char* GetRootNodeName() override { return FrameRootOf(unit_); }
    void WriteContent() override { project_testing::WriteUnitFrame(GetTextWriter(), *unit_); }

private:
    FileOrganizationUnit* unit_;
};

// Reads the frame back; its faults and missing libraries come from the log.
class GroupFrameReader final : public FOUReader, public IUnitReadReport {
public:
    explicit GroupFrameReader(FileOrganizationUnit* unit) : FOUReader(unit), unit_(unit) {}
    static std::unique_ptr<FOUReader> Make(FileOrganizationUnit* unit) {
        return std::make_unique<GroupFrameReader>(unit);
    }
    void ReadDocument() override {
        FrameReadLog& log = FrameReadLog::Get();
        log.Fetched();
        auto fault = log.faults.find(unit_->GetName().GetString());
        if (fault != log.faults.end()) {
            switch (fault->second) {
            case FrameReadLog::Fault::Broken:
                throw SourceError(kSourceErrorNotXml, kIdsSourceRead, __FILE__, "GroupFrameReader", __LINE__,
                                  unit_->GetName(), "broken", false);
            case FrameReadLog::Fault::Version:
                throw SourceCodeVersionError(kIdsSourceRead, __FILE__, "GroupFrameReader", __LINE__,
                                             unit_->GetName(), "newer", "hint", "9.9.9.9");
            case FrameReadLog::Fault::Cancelled:
                throw SourceError(E_ABORT, kIdsSourceRead, __FILE__, "GroupFrameReader", __LINE__,
                                  unit_->GetName(), "cancelled", false);
            case FrameReadLog::Fault::None:
                break;
            }
        }
        FOUReader::ReadDocument();
    }
    void ReleaseDataProvider() override { root_ = XMLNode(); }
    const char* GetRootNodeName() override { return FrameRootOf(unit_); }
    CString GetUnitName() override { return unit_->GetName(); }
    const std::vector<FOUProperties>& GetMissingLibraries() const override { return missing_; }
    bool AreChildrenChanged() const override { return false; }

protected:
    void CreateXMLDataProvider(const XMLNode& root, bool) override { root_ = root; }
    void Direct() override {
        FrameReadLog& log = FrameReadLog::Get();
        log.Applied(unit_->GetName());
        auto missing = log.missing.find(unit_->GetName().GetString());
        if (missing != log.missing.end())
            missing_ = missing->second;
        project_testing::ReadUnitFrame(root_, *unit_);
    }

private:
    FileOrganizationUnit* unit_;
    XMLNode root_;
    std::vector<FOUProperties> missing_;
};

// A project of libraries and applications in the project folder, with the frame readers registered.
class StoredProjectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        project_testing::InitColorTableOnce();
        for (const char* name : {"BL_DEF_DIR", "HWLibraries"}) {
            const char* value = std::getenv(name);
            kept_.push_back({name, value != nullptr ? value : "", value != nullptr});
        }
        ::setenv("BL_DEF_DIR", folder_.path().c_str(), 1);
        ::setenv("HWLibraries", (folder_.path() + "/HWLibraries").c_str(), 1);
        for (ContainerKind kind : kFrameKinds) {
            keptReaders_.push_back(FindContainerReader(kind));
            RegisterContainerReader(kind, GroupFrameReader::Make);
        }
        engine_testing::ProgramStorage().platformAnswer = 1;
        CStorageInterface& storage = CStorageInterface::Instance();
        storage.ExportInProgress = true;
        storage.TemplateReadInProgress = true;
    }
    void TearDown() override {
        // The readers the engine registered come back.
        for (size_t i = 0; i < keptReaders_.size(); ++i)
            RegisterContainerReader(kFrameKinds[i], keptReaders_[i]);
        keptReaders_.clear();
        for (const Kept& k : kept_) {
            if (k.present)
                ::setenv(k.name, k.value.c_str(), 1);
            else
                ::unsetenv(k.name);
        }
        engine_testing::ProgramStorage().platformAnswer = 0;
        CStorageInterface& storage = CStorageInterface::Instance();
        storage.ExportInProgress = false;
        storage.TemplateReadInProgress = false;
        CurrentProject = nullptr;
    }

    // Libraries Lib00.., applications App00..; each with its own save date and state.
    std::unique_ptr<Project> MakeProject(int libraries, int applications) {
        const CString directory = FileUtility::mergePaths(
            FileUtility::mergePaths(FileUtility::getDefaultDirectory(), "Projects"), "Plant");
        std::unique_ptr<Project> project(new Project("Plant", directory.GetString()));
        project->SetIdentityGUID(backend_testing::Id(1));
        project->SetSecondaryGUID(GUID_NULL);
        project->SetBuildVersionText("6.1.1000.69");
        int serial = 10;
        auto stamp = [&serial](FileOrganizationUnit* unit) {
            unit->SetIdentityGUID(backend_testing::Id(serial));
            unit->SetVersion(CVersion(1, serial % 3, 0));
            unit->SetState(serial % 3);
            unit->SetBuildVersionText("6.1.0.0");
            unit->SetSaveDate(1000 + static_cast<uint64_t>(serial));
            ++serial;
        };
        char name[16];
        for (int i = 0; i < libraries; ++i) {
            std::snprintf(name, sizeof name, "Lib%02d", i);
            auto* library = new LibraryUnit(name, directory.GetString());
            stamp(library);
            project->InsertLibrary(library);
        }
        for (int i = 0; i < applications; ++i) {
            std::snprintf(name, sizeof name, "App%02d", i);
            auto* application = new ApplicationUnit(name, directory.GetString());
            stamp(application);
            project->AppendApplication(application);
        }
        return project;
    }

    void StoreUnit(FileOrganizationUnit* unit) {
        GroupFrameWriter writer(unit);
        writer.WriteDocument();
        writer.Write();
    }

    void Store(Project* project) {
        CurrentProject = project;
        ProjectWriter writer(project, false, true);
        writer.WriteDocument();
        writer.Write();
        for (FileOrganizationUnit* unit = project->FirstLibrary(); unit; unit = unit->NextInList())
            StoreUnit(unit);
        for (FileOrganizationUnit* unit = project->FirstApplication(); unit; unit = unit->NextInList())
            StoreUnit(unit);
        CurrentProject = nullptr;
    }

    std::unique_ptr<Project> Fresh(const Project& saved) {
        std::unique_ptr<Project> project(
            new Project(saved.GetName().GetString(), saved.GetDirectory().GetString()));
        project->SetIdentityGUID(saved.GetIdentityGUID());
        project->SetSecondaryGUID(GUID_NULL);
        return project;
    }

    platform::os::testing::TempDir folder_{"engine_read_visitor"};
    project_testing::TestProjectServices services_;
    struct Kept {
        const char* name;
        std::string value;
        bool present;
    };
    std::vector<Kept> kept_;
    static constexpr ContainerKind kFrameKinds[] = {ContainerKind::Library, ContainerKind::Application,
                                                    ContainerKind::HWLibrary};
    std::vector<ContainerReaderMaker> keptReaders_;
};

} // namespace read_visitor_testing
