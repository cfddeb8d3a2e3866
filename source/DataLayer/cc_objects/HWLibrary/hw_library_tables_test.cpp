#include "source/DataLayer/cc_objects/HWLibrary/hw_library_tables.h"

#include "platform/os/file_system.h"
#include "runtime/base/heap.h"
#include "runtime/system/files/file_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_store.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TableFileStore : public IHWFileStore {
public:
    HRESULT ExtractFile(const GUID&, const CString& name, const CString& folder) override {
        extracted.push_back(name.str());
        if (fail)
            return E_FAIL;
        std::ofstream(fs::path(platform::os::NativePath(folder.str())) / name.str()) << "<stored/>";
        return S_OK;
    }
    HRESULT AddFile(const GUID&, const CString& name, const CString&) override {
        added.push_back(name.str());
        return S_OK;
    }
    HRESULT RemoveFile(const GUID&, const CString&) override { return S_OK; }
    std::vector<std::string> extracted;
    std::vector<std::string> added;
    bool fail = false;
};

// A table object as the libraries give them back: a class object of the typed heap.
struct FakeRoutineTable final : HeapObj {};

// "bad" in a file does not parse.
class FakeTables : public IHWLibraryTableServices {
public:
    void* LoadCopyRoutines(const CString& path) override {
        const std::string text = path.str();
        loadedFrom.push_back(path.IsEmpty() ? "built-in" : text.substr(text.find_last_of("\\/") + 1));
        if (!path.IsEmpty() && ReadAll(path).find("bad") != std::string::npos)
            return nullptr;
        return new FakeRoutineTable();
    }
    void* LoadFirmwareFunctions(const CString& path, bool& ok) override {
        ok = ReadAll(path).find("bad") == std::string::npos;
        return new FakeRoutineTable();
    }
    HRESULT WriteHWLibrary(HWLibraryUnit&) override {
        ++writes;
        return S_OK;
    }
    static std::string ReadAll(const CString& path) {
        std::ifstream in(platform::os::NativePath(path.str()));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> loadedFrom;
    int writes = 0;
};

class HWLibraryTablesTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        root_ = fs::temp_directory_path() /
                (std::string("hwtables_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        setenv("HWLibraries", root_.string().c_str(), 1);
        SetHWFileStore(&store_);
        SetHWLibraryTableServices(&tables_);
        library_ = new HWLibraryUnit("Basic", "");
        library_->SetVersion(CVersion(6, 1, 0));
        library_->SetBasicLibrary(true);
        folder_ = root_ / "H_Basic-6-1-0";
    }
    void TearDown() override {
        delete library_;
        SetHWLibraryTableServices(nullptr);
        SetHWFileStore(nullptr);
        unsetenv("HWLibraries");
        fs::remove_all(root_);
        HWModelTest::TearDown();
    }
    void WriteFile(const char* name, const char* text) {
        fs::create_directories(folder_);
        std::ofstream(folder_ / name) << text;
    }

    TableFileStore store_;
    FakeTables tables_;
    HWLibraryUnit* library_ = nullptr;
    fs::path root_;
    fs::path folder_;
};

TEST_F(HWLibraryTablesTest, OnlyTheBasicLibraryHasACopyRoutineTable) {
    EXPECT_EQ(HWLibraryTables::LoadCopyRoutines(*library_), S_OK);
    EXPECT_NE(library_->CopyRoutines(), nullptr);
    EXPECT_EQ(tables_.loadedFrom, (std::vector<std::string>{"built-in"}));

    WriteFile("CopyRoutines.xml", "<CopyFunctions/>");
    EXPECT_EQ(HWLibraryTables::LoadCopyRoutines(*library_), S_OK);
    EXPECT_EQ(tables_.loadedFrom.back(), "CopyRoutines.xml");

    // A file that does not parse leaves no table: the built-in one is no fallback for it.
    WriteFile("CopyRoutines.xml", "bad");
    EXPECT_EQ(HWLibraryTables::LoadCopyRoutines(*library_), E_FAIL);
    EXPECT_EQ(library_->CopyRoutines(), nullptr);
    EXPECT_EQ(tables_.loadedFrom.size(), 3u);

    library_->SetBasicLibrary(false);
    WriteFile("CopyRoutines.xml", "<CopyFunctions/>");
    EXPECT_EQ(HWLibraryTables::LoadCopyRoutines(*library_), S_OK);
    EXPECT_EQ(library_->CopyRoutines(), nullptr);
}

TEST_F(HWLibraryTablesTest, TheFirmwareTableNeedsItsFile) {
    EXPECT_EQ(HWLibraryTables::LoadFirmwareFunctions(*library_), S_OK);
    EXPECT_EQ(library_->FirmwareFunctions(), nullptr);
    WriteFile("FirmwareFunctions.xml", "bad");
    EXPECT_EQ(HWLibraryTables::LoadFirmwareFunctions(*library_), E_FAIL);
    EXPECT_NE(library_->FirmwareFunctions(), nullptr); // kept although it did not load
    WriteFile("FirmwareFunctions.xml", "<Functions/>");
    EXPECT_EQ(HWLibraryTables::LoadFirmwareFunctions(*library_), S_OK);
}

TEST_F(HWLibraryTablesTest, ExtractionRespectsTheVersionAndRemovesStaleFiles) {
    library_->SetVersion(CVersion(6, 0, 5));
    EXPECT_EQ(HWLibraryTables::ExtractCopyRoutines(*library_), S_OK);
    EXPECT_TRUE(store_.extracted.empty());
    EXPECT_EQ(HWLibraryTables::ExtractFirmwareFunctions(*library_), S_OK);
    EXPECT_EQ(store_.extracted, (std::vector<std::string>{"FirmwareFunctions.xml"}));

    library_->SetVersion(CVersion(6, 1, 0));
    folder_ = root_ / "H_Basic-6-1-0";
    WriteFile("CopyRoutines.xml", "old");
    store_.fail = true;
    EXPECT_EQ(HWLibraryTables::ExtractCopyRoutines(*library_), E_FAIL);
    EXPECT_FALSE(fs::exists(folder_ / "CopyRoutines.xml"));
    store_.fail = false;
    EXPECT_EQ(HWLibraryTables::ExtractCopyRoutines(*library_), S_OK);
    EXPECT_TRUE(fs::exists(folder_ / "CopyRoutines.xml"));
}

TEST_F(HWLibraryTablesTest, AddingStoresTheFileAndWritesTheLibrary) {
    const fs::path source = root_ / "source.xml";
    std::ofstream(source) << "<CopyFunctions BuildVersion=\"6.1.80.16\"/>";
    EXPECT_EQ(HWLibraryTables::AddCopyRoutines(*library_, source.string().c_str()), S_OK);
    EXPECT_EQ(store_.added, (std::vector<std::string>{"CopyRoutines.xml"}));
    EXPECT_EQ(tables_.writes, 1);
    std::string text;
    ASSERT_EQ(FileUtility::readFile(CString((folder_ / "CopyRoutines.xml").string().c_str()), text, 0), S_OK);
    EXPECT_EQ(text, "<CopyFunctions BuildVersion=\"6.1.80.16\"/>");

    // An empty source path stores what lies in the folder already.
    EXPECT_EQ(HWLibraryTables::AddCopyRoutines(*library_, ""), S_OK);
    EXPECT_EQ(tables_.writes, 2);
    EXPECT_LT(HWLibraryTables::AddFirmwareFunctions(*library_, ""), 0); // nothing there
    EXPECT_EQ(tables_.writes, 2);
}

} // namespace
