// The files kept with stored objects: added through the queue and its worker, extracted, listed and
// removed, against the central storage and against a file store that answers as scripted.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/fsd_handler.h"

#include "platform/os/file_system.h"
#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/storage_class.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/file_queue.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_module.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace backend_testing {
namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : "<missing>";
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The project folder of the tests: <temp>/projects/Plant.
class FileStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        InitFileStoreTrace();
        projects_ = dir_.path() + "/projects";
        env_ = std::make_unique<platform::os::testing::ScopedEnv>("ProjectFolder", projects_);
        FileUtility::SetProjectDirectoryQuery([] { return CString("Plant"); });
        ::mkdir(projects_.c_str(), 0755);
        ::mkdir((projects_ + "/Plant").c_str(), 0755);
        source_ = dir_.path() + "/source";
        out_ = dir_.path() + "/out";
        ::mkdir(source_.c_str(), 0755);
    }
    void TearDown() override {
        FSD2Handler::StopFileQueue();
        SetSessionClock(nullptr);
        SetFileStoreStorage(nullptr);
        FileUtility::SetProjectDirectoryQuery(nullptr);
    }

    std::string TempFolder() const { return platform::os::NativePath(FSD2Handler::GetTempFolder().str()); }

    platform::os::testing::TempDir dir_{"tavrin_filestore"};
    std::unique_ptr<platform::os::testing::ScopedEnv> env_;
    std::string projects_, source_, out_;
};

class CentralFileStore : public FileStoreFixture {
protected:
    void SetUp() override {
        FileStoreFixture::SetUp();
        ConnectCentralStorage(storage_, dir_.path() + "/central.db");
        SetFileStoreStorage(&storage_);
    }

    TestStorageInterface storage_;
};

TEST_F(CentralFileStore, AQueuedFileReachesTheStoreAndItsCopyGoes) {
    const std::string bytes("signals\0\xFF\n", 10);
    WriteFile(source_ + "/Ctrl.signals", bytes);
    const GUID controller = Id(20);
    ASSERT_TRUE(FSD2Handler::AddFileToVorl(controller, "Ctrl.signals", source_.c_str(), true));
    ASSERT_TRUE(FSD2Handler::WaitUntilQueueEmpty(20000));
    EXPECT_FALSE(Exists(TempFolder() + "/Ctrl.signals"));
    EXPECT_TRUE(Exists(source_ + "/Ctrl.signals"));

    ASSERT_TRUE(FSD2Handler::ExtractFileFromVorl(controller, "Ctrl.signals", out_.c_str(), true));
    EXPECT_EQ(ReadFile(out_ + "/Ctrl.signals"), bytes);

    // At once, from a full path; listed by pattern; removed through the queue.
    WriteFile(source_ + "/Ctrl.nav", "nav");
    ASSERT_TRUE(FSD2Handler::AddFileToVorl(controller, CString((source_ + "/Ctrl.nav").c_str()), false));
    std::vector<CString> names;
    ASSERT_EQ(FSD2Handler::ListFilesOfObject(controller, "*.signals", names), S_OK);
    ASSERT_EQ(names.size(), 1u);
    ASSERT_EQ(FSD2Handler::ListFilesOfObject(controller, "", names), S_OK);
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(FSD2Handler::RemoveFileFromQuor(controller, "C:\\elsewhere\\Ctrl.signals", true), S_OK);
    ASSERT_TRUE(FSD2Handler::WaitUntilQueueEmpty(20000));
    ASSERT_EQ(FSD2Handler::ListFilesOfObject(controller, "", names), S_OK);
    EXPECT_EQ(names, std::vector<CString>{CString("Ctrl.nav")});
    EXPECT_EQ(FSD2Handler::RemoveFileFromVorl(controller, "Ctrl.nav", false), S_OK);
    EXPECT_EQ(FSD2Handler::RemoveFileFromVorl(controller, "Ctrl.nav", false), NY_E_NOTFOUND);

    // A failed extraction says nothing when not asked to.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(FSD2Handler::ExtractFileFromVorl(controller, "Missing.bin", out_.c_str(), false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(FSD2Handler::ExtractFileFromVorl(controller, "Missing.bin", out_.c_str(), true));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Extract file from FSD failed."),
              std::string::npos);
}

TEST_F(CentralFileStore, FilesByKindAreNamedByTheirKind) {
    const GUID project = Id(1);
    WriteFile(source_ + "/App1.crv", "values");
    WriteFile(source_ + "/Report.xml", "report");
    ASSERT_TRUE(FSDHandler::AddFileToQuor(project, "App1", source_.c_str(), 4, ""));
    ASSERT_TRUE(FSDHandler::AddFileToQuor(project, "Report", source_.c_str(), 5, "xml"));
    EXPECT_FALSE(FSDHandler::AddFileToQuor(project, "App1", source_.c_str(), 40, ""));
    ASSERT_TRUE(FSD2Handler::WaitUntilQueueEmpty(20000));
    EXPECT_FALSE(Exists(TempFolder() + "/App1.crv"));
    EXPECT_FALSE(Exists(TempFolder() + "/Report.xml"));

    ASSERT_TRUE(FSDHandler::ExtractFileFromQuor(project, "App1", out_.c_str(), 4, "", true));
    EXPECT_EQ(ReadFile(out_ + "/App1.crv"), "values");
    // "xml" and ".xml" name the same file.
    for (const char* extension : {"xml", ".xml"}) {
        ::unlink((out_ + "/Report.xml").c_str());
        ASSERT_TRUE(FSDHandler::ExtractFileFromQuor(project, "Report", out_.c_str(), 5, extension, true));
        EXPECT_EQ(ReadFile(out_ + "/Report.xml"), "report") << extension;
    }

    // Paths relative to the project folder keep files with the project.
    SetFileStoreProjectQuery([] { return Id(1); });
    ::mkdir((projects_ + "/Plant/Out").c_str(), 0755);
    WriteFile(projects_ + "/Plant/Out/App2.cdo", "domain");
    pString relative = NewStringFromCString("Out\\App2");
    ASSERT_TRUE(FSDHandler::AddFileToQuor(relative, 0));
    DeleteString(&relative);
    ASSERT_TRUE(FSD2Handler::WaitUntilQueueEmpty(20000));
    ASSERT_TRUE(FSDHandler::ExtractFileFromQuor(CString("Back/App2"), 0, true));
    EXPECT_EQ(ReadFile(projects_ + "/Plant/Back/App2.cdo"), "domain");
    SetFileStoreProjectQuery(nullptr);
}

TEST_F(CentralFileStore, ADownloadSessionKeepsItsFolderOnlyWhileFilesRemain) {
    FSD2Handler::CreateTempFolder();
    CString session = FSD2Handler::GetTempFolderName();
    EXPECT_EQ(session.Left(7), CString("FSDTemp"));
    EXPECT_GT(session.GetLength(), 7);
    EXPECT_EQ(session.FindOneOf(".:"), -1);
    const std::string folder = TempFolder();
    ASSERT_TRUE(Exists(folder));

    WriteFile(folder + "/left.bin", "x");
    testing::internal::CaptureStdout();
    FSD2Handler::EndDownloadSession();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        log.find("Directory " + session.str() +
                 " was not empty at end of download session. Some files might not have been added to FSD."),
        std::string::npos)
        << log;
    EXPECT_TRUE(Exists(folder + "/left.bin"));
    EXPECT_EQ(FSD2Handler::GetTempFolderName(), CString("FSDTemp"));

    FSD2Handler::CreateTempFolder();
    const std::string empty = TempFolder();
    FSD2Handler::EndDownloadSession();
    EXPECT_FALSE(Exists(empty));
    EXPECT_EQ(FSD2Handler::GetTempFolderName(), CString("FSDTemp"));
}

// Sessions that start in one millisecond each get a folder of their own: one that another session
// still uses (here or in another process) is neither shared nor removed by the session that ends.
TEST_F(FileStoreFixture, SessionsThatStartInOneMillisecondGetFoldersOfTheirOwn) {
    SetSessionClock([] { return int64_t{1700000000123}; });
    std::vector<std::string> names, folders;
    for (int session = 0; session < 3; ++session) {
        FSD2Handler::CreateTempFolder();
        names.push_back(FSD2Handler::GetTempFolderName().str());
        folders.push_back(TempFolder());
        ASSERT_TRUE(Exists(folders.back())) << names.back();
    }
    EXPECT_EQ(names[0].substr(0, 7), "FSDTemp");
    EXPECT_EQ(names[0].substr(names[0].size() - 3), "123") << "the millisecond ends the stamp";
    EXPECT_EQ(names[1], names[0] + "-2");
    EXPECT_EQ(names[2], names[0] + "-3");

    // The first session's folder holds a file; the second session is still under way.
    WriteFile(folders[0] + "/left.bin", "x");
    FSD2Handler::EndDownloadSession();
    EXPECT_FALSE(Exists(folders[2]));
    EXPECT_TRUE(Exists(folders[1]));
    EXPECT_EQ(ReadFile(folders[0] + "/left.bin"), "x");

    // Later sessions of the same millisecond never take a name that is in use.
    FSD2Handler::CreateTempFolder();
    EXPECT_EQ(FSD2Handler::GetTempFolderName().str(), names[0] + "-3");
    FSD2Handler::EndDownloadSession();
}

// A file store that answers adds as scripted and can hold the worker in an add.
class ScriptedFileStore final : public INyFileStore, public INyFileStore2 {
public:
    std::mutex lock;
    std::condition_variable released;
    bool holding = false;
    std::vector<HRESULT> addAnswers; // in turn, then S_OK
    std::vector<std::string> adds;   // name, kind, and whether the local file was there
    std::function<void()> onAdd;

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_INyFileStore)
            *out = static_cast<INyFileStore*>(this);
        else if (iid == IID_INyFileStore2)
            *out = static_cast<INyFileStore2*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }

    HRESULT AddTypedFile(const GUID&, const std::u16string& name, const std::u16string& folder,
                         int32_t kind) override {
        return Add(name, folder, kind);
    }
    HRESULT AddFile(const GUID&, const std::u16string& name, const std::u16string& folder) override {
        return Add(name, folder, 29);
    }
    HRESULT ExtractTypedFile(const GUID&, const std::u16string&, const std::u16string&, int32_t) override {
        return S_OK;
    }
    HRESULT ExtractTypedFileWithExtension(const GUID&, const std::u16string&, const std::u16string&, int32_t,
                                          const std::u16string&) override {
        return S_OK;
    }
    HRESULT ExtractFile(const GUID&, const std::u16string&, const std::u16string&) override { return S_OK; }
    HRESULT RemoveFile(const GUID&, const std::u16string&) override { return S_OK; }
    HRESULT ListFiles(const GUID&, const std::u16string&, std::vector<std::u16string>*) override {
        return S_OK;
    }

    int Adds() {
        std::lock_guard<std::mutex> guard(lock);
        return static_cast<int>(adds.size());
    }
    void Release(bool hold) {
        {
            std::lock_guard<std::mutex> guard(lock);
            holding = hold;
        }
        released.notify_all();
    }

private:
    HRESULT Add(const std::u16string& name, const std::u16string& folder, int32_t kind) {
        std::string n(name.begin(), name.end()), f(folder.begin(), folder.end());
        std::string local =
            kind == 29 || n.find('.') != std::string::npos ? n : n + NyFileKindExtension(kind);
        std::unique_lock<std::mutex> guard(lock);
        adds.push_back(n + "|" + std::to_string(kind) + "|" +
                       (Exists(platform::os::NativePath(f) + "/" + local) ? local : "missing"));
        released.wait(guard, [&] { return !holding; });
        if (onAdd)
            onAdd();
        if (addAnswers.empty())
            return S_OK;
        HRESULT hr = addAnswers.front();
        addAnswers.erase(addAnswers.begin());
        return hr;
    }
};

class ScriptedFiles : public FileStoreFixture {
protected:
    void SetUp() override {
        FileStoreFixture::SetUp();
        platform_.fileStore = static_cast<INyFileStore*>(&files_);
        ASSERT_EQ(storage_.ConnectStorage(), S_OK);
        SetFileStoreStorage(&storage_);
        WriteFile(source_ + "/App1.crv", "values");
    }
    void TearDown() override {
        files_.Release(false);
        FileStoreFixture::TearDown();
    }

    // Adds the file through the queue and returns the session log of its work.
    std::string AddAndWait() {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(FSDHandler::AddFileToQuor(Id(1), "App1", source_.c_str(), 4, ""));
        EXPECT_TRUE(FSD2Handler::WaitUntilQueueEmpty(20000));
        return testing::internal::GetCapturedStdout();
    }

    static int Count(const std::string& log, const std::string& text) {
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }

    FakeStorage platform_;
    FakeStorageClass registered_{&platform_};
    ScriptedFileStore files_;
    TestStorageInterface storage_;
};

// The copy and its entry carry the kind's extension, also behind a name with full stops of its own.
TEST_F(ScriptedFiles, AKindsCopyIsQueuedUnderTheNameItHas) {
    AddAndWait();
    WriteFile(source_ + "/HWLib 1.0-0.hwd", "definition");
    ASSERT_TRUE(FSDHandler::AddFileToQuor(Id(1), "HWLib 1.0-0", source_.c_str(), 7, ""));
    ASSERT_TRUE(FSD2Handler::WaitUntilQueueEmpty(20000));
    EXPECT_EQ(files_.adds,
              (std::vector<std::string>{"App1.crv|4|App1.crv", "HWLib 1.0-0.hwd|7|HWLib 1.0-0.hwd"}));
}

TEST_F(ScriptedFiles, AFailedAddIsTriedAgainWhileItsCopyLasts) {
    const char* failure = "Failed to asynchronously add file App1";
    files_.addAnswers = {E_FAIL, E_FAIL};
    std::string log = AddAndWait();
    EXPECT_EQ(files_.Adds(), 3);
    EXPECT_EQ(Count(log, failure), 0) << log;

    files_.adds.clear();
    files_.addAnswers = {E_FAIL, E_FAIL, E_FAIL, E_FAIL};
    log = AddAndWait();
    EXPECT_EQ(files_.Adds(), 3);
    EXPECT_EQ(Count(log, failure), 1) << log;
    EXPECT_NE(log.find("Number of attempts: 3."), std::string::npos) << log;
    EXPECT_NE(log.find("FileExistsOnDisk='Yes'"), std::string::npos);
    // The copy of an add that never went through stays for the end of the session to find.
    EXPECT_TRUE(Exists(TempFolder() + "/App1.crv"));

    // With the trace of failed adds every attempt is logged.
    int32_t* bits = InitStorageTrace();
    *bits = 8;
    files_.adds.clear();
    files_.addAnswers = {E_FAIL, E_FAIL, E_FAIL};
    log = AddAndWait();
    *bits = 0;
    EXPECT_EQ(Count(log, failure), 3) << log;

    // A copy that is gone is given up after the first failure, without a line.
    files_.adds.clear();
    files_.addAnswers = {E_FAIL, E_FAIL, E_FAIL};
    files_.onAdd = [&] { ::unlink((TempFolder() + "/App1.crv").c_str()); };
    log = AddAndWait();
    EXPECT_EQ(files_.Adds(), 1);
    EXPECT_EQ(Count(log, failure), 0) << log;
}

TEST_F(ScriptedFiles, WaitsForTheQueueEndAtTheTimeOut) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(FSD2Handler::WaitUntilQueueEmpty(60000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    files_.Release(true);
    ASSERT_TRUE(FSDHandler::AddFileToQuor(Id(1), "App1", source_.c_str(), 4, ""));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(FSD2Handler::WaitUntilQueueEmpty(50));
    EXPECT_TRUE(FSD2Handler::WaitUntilQueueEmptyImpl(50, true));
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "FSD2Handler::WaitUntilQueueEmptyImpl - Wait timeout"), 1) << log;
    files_.Release(false);
    EXPECT_TRUE(FSD2Handler::WaitUntilQueueEmpty(20000));
}

TEST_F(ScriptedFiles, AtShutDownTheQueuedFilesAreNotWorkedOff) {
    files_.Release(true);
    WriteFile(source_ + "/App2.crv", "two");
    WriteFile(source_ + "/App3.crv", "three");
    ASSERT_TRUE(FSDHandler::AddFileToQuor(Id(1), "App1", source_.c_str(), 4, ""));
    ASSERT_TRUE(FSDHandler::AddFileToQuor(Id(1), "App2", source_.c_str(), 4, ""));
    ASSERT_TRUE(FSDHandler::AddFileToQuor(Id(1), "App3", source_.c_str(), 4, ""));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        files_.Release(false);
    });
    ShutdownStorageModule(3);
    releaser.join();
    EXPECT_EQ(files_.Adds(), 1);
    EXPECT_FALSE(FSD2Handler::IsFileQueueRunning());
    EXPECT_TRUE(Exists(TempFolder() + "/App3.crv"));
    EXPECT_TRUE(FSD2Handler::WaitUntilQueueEmpty(1000));
}

TEST_F(ScriptedFiles, AChangeOfEnvironmentReconnectsTheWorker) {
    AddAndWait();
    int connects = platform_.Count("GetFileStore");
    ASSERT_EQ(storage_.SetEnvironmentContext(Id(70)), E_FAIL); // no access service here
    EXPECT_EQ(platform_.Count("GetFileStore"), connects);
    FSD2Handler::FlushFileQueue();
    EXPECT_EQ(platform_.Count("GetFileStore"), connects + 1);
}

TEST_F(ScriptedFiles, AFailedAddIsToldToTheUser) {
    std::vector<std::string> boxes;
    static std::vector<std::string>* seen = nullptr;
    seen = &boxes;
    SetStorageMessageBox([](const char* text, const char* caption, uint32_t) {
        seen->push_back(std::string(caption) + "|" + text);
        return 1;
    });
    testing::internal::CaptureStdout();
    FSD2Handler::ReportAddFileFailure("Ctrl.signals", "0000-1", S_OK, "F", 1);
    FSD2Handler::ReportAddFileFailure("Ctrl.signals", "0000-1", E_FAIL, "FSD2Handler::AddFileToVorl", 42);
    std::string log = testing::internal::GetCapturedStdout();
    SetStorageMessageBox(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Ctrl.signals"), std::string::npos) << boxes[0];
    EXPECT_NE(
        log.find("Failed to add file Ctrl.signals {0000-1} to Vorl using FSD. (hr: 0x80004005, function: "
                 "FSD2Handler::AddFileToVorl, line: 42)"),
        std::string::npos)
        << log;
}

} // namespace
} // namespace backend_testing
