#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_hw_library_operations.h"

#include "platform/os/file_system.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_change_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operations_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr char kTypeGuid[] = "{6A0E3C51-1D2B-4F7A-9C11-3E5B8D2F4A61}";
constexpr char kOtherGuid[] = "7B1F4D62-2E3C-4A8B-8D22-4F6C9E3A5B72";

// Hardware libraries below a folder of the test's own, with source files to add from.
class OIHWLibraryOperationsTest : public oiunitchange::UnitChangeTest {
protected:
    void SetUp() override {
        UnitChangeTest::SetUp();
        root_ = fs::temp_directory_path() / ("oi_hw_library_operations_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "source");
        setenv("HWLibraries", (root_ / "hw").string().c_str(), 1);
        io = AddHWLibrary("IO");
        io->SetInstallationLibrary(true);
        module = HWLibraryContents::AddHWType(*io, "Module", "AI810");
        GUID guid{};
        GuidFromString("6A0E3C51-1D2B-4F7A-9C11-3E5B8D2F4A61", &guid);
        module->SetGuidValue(guid);
    }
    void TearDown() override {
        UnitChangeTest::TearDown();
        unsetenv("HWLibraries");
        fs::remove_all(root_);
    }
    CString Source(const std::string& name, const std::string& content) {
        const fs::path path = root_ / "source" / name;
        std::ofstream(path) << content;
        return CString(path.string().c_str());
    }
    static std::string Read(const CString& path) {
        std::ifstream in(platform::os::NativePath(path.str()));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path root_;
    HWLibraryUnit* io = nullptr;
    HWType* module = nullptr;
};

TEST_F(OIHWLibraryOperationsTest, TypesDeletedByGuidOrNameUnlessUsed) {
    EXPECT_EQ(DeleteHardwareType(&scope, nullptr, "Module"), OI_E_PATH);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoHWLibrary));
    EXPECT_EQ(DeleteHardwareType(&scope, io, "Missing"), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoHWType));
    platform.attached = true;
    EXPECT_EQ(DeleteHardwareType(&scope, io, "Missing"), S_OK);

    engine.hwTypeUsed = true;
    EXPECT_EQ(DeleteHardwareType(&scope, io, kTypeGuid), OI_E_INUSE);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgHWTypeInUse));
    EXPECT_EQ(HWLibraryContents::FindHWTypeByGUID(*io, kTypeGuid), module);

    // The type leaves the library also when the storage keeps its stored form.
    engine.hwTypeUsed = false;
    engine.failures["Module"] = oiunitchange::kStorageRefused;
    EXPECT_EQ(DeleteHardwareType(&scope, io, kTypeGuid), oiunitchange::kStorageRefused);
    EXPECT_EQ(scope.GetMessage(), "The storage refused delete hw type Module");
    EXPECT_EQ(HWLibraryContents::FindHWTypeByGUID(*io, kTypeGuid), nullptr);
}

TEST_F(OIHWLibraryOperationsTest, LibraryFilesAddedReplacedAndDeleted) {
    struct Case {
        HWLibraryUnit* library;
        int32_t kind;
        CString path;
        HRESULT result;
        uint32_t message;
    } refusals[] = {
        {nullptr, OI_ICONFILE, Source("a.ico", "A"), OI_E_DOESNTEXIST, kOIMsgNoHWLibrary},
        {io, OI_ICONFILE, "", OI_E_NAME, kOIMsgBadName},
        {io, OI_ICONFILE, Source("a.bmp", "A"), OI_E_NAME, kOIMsgWrongExtension},
        {io, OI_HELPFILE, Source("a.ico", "A"), OI_E_NAME, kOIMsgWrongExtension},
        {io, OI_ICONFILE, (root_ / "source" / "none.ico").string().c_str(), OI_E_DOESNTEXIST, kOIMsgBadName},
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(AddHardwareLibraryFile(&scope, c.library, c.kind, c.path, "1.0"), c.result) << c.path.str();
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.path.str();
    }
    EXPECT_EQ(AddHardwareLibraryFile(&scope, io, 5, Source("a.ico", "A"), "1.0"), E_FAIL);
    EXPECT_TRUE(engine.calls.empty());

    // A second icon of the same name is the same entry with the new file and version.
    ASSERT_EQ(AddHardwareLibraryFile(&scope, io, OI_ICONFILE, Source("Valve.ico", "first"), "1.0"), S_OK);
    ASSERT_EQ(AddHardwareLibraryFile(&scope, io, OI_ICONFILE, Source("Valve.ICO", "second"), "2.0"), S_OK);
    HWIconFile* icon = HWLibraryContents::FindHWIconFile(*io, "valve");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetVersion(), "2.0");
    const CString placed = icon->GetCompleteFileName();
    EXPECT_EQ(Read(placed), "second");
    CString folder, name, extension;
    FileUtility::splitPath(placed, folder, name, extension);
    EXPECT_FALSE(FileUtility::existsIn(folder, "_" + icon->GetFileName()));
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"write hw library IO", "write hw library IO"}));
    // A copy that fails (the source is a folder) puts the earlier file back and writes nothing.
    fs::create_directories(root_ / "broken" / "Valve.ico");
    EXPECT_TRUE(FAILED(AddHardwareLibraryFile(&scope, io, OI_ICONFILE,
                                              (root_ / "broken" / "Valve.ico").string().c_str(), "3.0")));
    EXPECT_FALSE(scope.GetMessage().IsEmpty());
    EXPECT_EQ(Read(placed), "second");
    EXPECT_FALSE(FileUtility::existsIn(folder, "_" + icon->GetFileName()));
    EXPECT_EQ(engine.calls.size(), 2u);

    // A name that matches nothing changes nothing; the help file goes by its name only.
    ASSERT_EQ(AddHardwareLibraryFile(&scope, io, OI_HELPFILE, Source("Manual.chm", "help"), "1.0"), S_OK);
    engine.calls.clear();
    EXPECT_EQ(DeleteHardwareLibraryFile(&scope, io, OI_HELPFILE, "Valve.chm"), S_OK);
    EXPECT_EQ(DeleteHardwareLibraryFile(&scope, io, OI_ICONFILE, "Other.ico"), S_OK);
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(DeleteHardwareLibraryFile(&scope, io, OI_ICONFILE, ""), OI_E_NAME);
    EXPECT_EQ(DeleteHardwareLibraryFile(&scope, io, 9, "Valve.ico"), E_FAIL);
    EXPECT_EQ(DeleteHardwareLibraryFile(&scope, nullptr, OI_ICONFILE, "Valve.ico"), OI_E_DOESNTEXIST);

    // A refused write keeps the local file while the entry is gone.
    engine.failures["IO"] = oiunitchange::kStorageRefused;
    EXPECT_EQ(DeleteHardwareLibraryFile(&scope, io, OI_ICONFILE, "VALVE.ico"), oiunitchange::kStorageRefused);
    EXPECT_EQ(HWLibraryContents::FindHWIconFile(*io, "Valve"), nullptr);
    EXPECT_TRUE(FileUtility::exists(placed));
    engine.failures.clear();
    const CString help = HWLibraryContents::GetHelpFile(*io)->GetCompleteFileName();
    EXPECT_EQ(DeleteHardwareLibraryFile(&scope, io, OI_HELPFILE, "manual"), S_OK);
    EXPECT_EQ(HWLibraryContents::GetHelpFile(*io), nullptr);
    EXPECT_FALSE(FileUtility::exists(help));
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"write hw library IO"}));
}

TEST_F(OIHWLibraryOperationsTest, TypeFilesOnlyInAnInternalLibrary) {
    EXPECT_EQ(
        AddHardwareTypeFile(&scope, nullptr, HardwareFileType_Update, Source("u.bin", "U"), "1", "", "", ""),
        OI_E_DOESNTEXIST);
    EXPECT_EQ(AddHardwareTypeFile(&scope, module, HardwareFileType_CopyRoutines, Source("c.bin", "C"), "1",
                                  "", "", ""),
              E_FAIL);
    ASSERT_EQ(AddHardwareTypeFile(&scope, module, HardwareFileType_Firmware, Source("fw.sbin", "one"), "1",
                                  "Build 7", "2026-01-02", "Core"),
              S_OK);
    ASSERT_EQ(AddHardwareTypeFile(&scope, module, HardwareFileType_Firmware, Source("fw2.sbin", "two"), "2",
                                  "Build 8", "2026-02-03", "Core"),
              S_OK);
    ASSERT_NE(module->GetFWFile(), nullptr);
    EXPECT_EQ(module->GetFWFile()->GetName(), "fw2");
    EXPECT_EQ(module->GetFWFile()->GetFWName(), "Core");
    EXPECT_EQ(Read(module->GetFWFile()->GetCompleteFileName()), "two");
    // Index files are kept side by side.
    ASSERT_EQ(AddHardwareTypeFile(&scope, module, HardwareFileType_FirmwareIdx, Source("a.idx", "a"), "1", "",
                                  "", ""),
              S_OK);
    ASSERT_EQ(AddHardwareTypeFile(&scope, module, HardwareFileType_FirmwareIdx, Source("b.idx", "b"), "1", "",
                                  "", ""),
              S_OK);
    EXPECT_NE(module->FindFWIdxFile("a"), nullptr);
    EXPECT_NE(module->FindFWIdxFile("b"), nullptr);
    EXPECT_EQ(engine.calls.size(), 4u);

    io->SetInstallationLibrary(false);
    EXPECT_EQ(
        AddHardwareTypeFile(&scope, module, HardwareFileType_Update, Source("u.bin", "U"), "1", "", "", ""),
        E_FAIL);
    EXPECT_EQ(scope.GetMessage(), "Hardware Library is not an internal library");
    EXPECT_EQ(module->GetUpdateFile(), nullptr);
}

TEST_F(OIHWLibraryOperationsTest, LibraryCopyChecksNamesVersionsAndGuid) {
    io->SetVersion(CVersion(1, 2, 0));
    struct Case {
        const char* source;
        const char* destination;
        const char* guid;
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {"IO", "Copy", kOtherGuid, OI_E_VERSION, kOIMsgBadVersion},
        {"IO 1.3-0", "Copy", kOtherGuid, OI_E_DOESNTEXIST, kOIMsgNoHWLibrary},
        {"IO 1.2-0", "Copy 1.256-0", kOtherGuid, OI_E_VERSION, kOIMsgBadVersion},
        {"IO 1.2-0", "9Copy", kOtherGuid, OI_E_NAME, kOIMsgBadHWLibraryName},
        {"IO 1.2-0", "Copy", "00000000-0000-0000-0000-000000000000", OI_E_GUID, kOIMsgBadGuid},
        {"IO 1.2-0", "Copy", "nonsense", OI_E_GUID, kOIMsgBadGuid},
        {"IO 1.2-0", "Copy 2.1-4", kOtherGuid, S_OK, 0},
        {"IO 1.2/0", "Plain", kOtherGuid, S_OK, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CopyHardwareLibrary(&scope, c.source, c.destination, c.guid), c.result) << c.destination;
        if (c.message != 0) {
            EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.destination;
        }
    }
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"copy hw library IO to Copy 2.1-4",
                                                      "copy hw library IO to Plain 1.0-0"}));
}

TEST_F(OIHWLibraryOperationsTest, TypeCopyTakesTheNewGuidUnlessTaken) {
    HWLibraryUnit* target = AddHWLibrary("Target");
    EXPECT_EQ(CopyHardwareType(&scope, io, kTypeGuid, nullptr, kOtherGuid), OI_E_DOESNTEXIST);
    EXPECT_EQ(CopyHardwareType(&scope, io, kOtherGuid, target, kOtherGuid), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoHWType));
    EXPECT_EQ(CopyHardwareType(&scope, io, kTypeGuid, target, "{}"), OI_E_GUID);
    // The same type into its own library: the type identifier is taken.
    EXPECT_EQ(CopyHardwareType(&scope, io, kTypeGuid, io, kOtherGuid), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgHWTypeExists));
    HWType* taken = HWLibraryContents::AddHWType(*target, "Taken", "DO820");
    GUID other{};
    GuidFromString(kOtherGuid, &other);
    taken->SetGuidValue(other);
    EXPECT_EQ(CopyHardwareType(&scope, io, kTypeGuid, target, kOtherGuid), OI_E_ALREADYEXIST);
    EXPECT_TRUE(engine.calls.empty());

    taken->SetGuidValue(GUID{});
    ASSERT_EQ(CopyHardwareType(&scope, io, kTypeGuid, target, kOtherGuid), S_OK);
    HWType* copy = HWLibraryContents::FindHWTypeByBinaryGUID(*target, other);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, module);
    EXPECT_EQ(copy->GetTypeIdentifier(), "AI810");
    EXPECT_EQ(copy->GetHWLibrary(), target);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"write hw type Module"}));
}

} // namespace
