#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include "platform/os/file_system.h"
#include "runtime/base/list.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_store.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Stored files by owner GUID and name; every call recorded.
class RecordingFileStore : public IHWFileStore {
public:
    HRESULT ExtractFile(const GUID& owner, const CString& name, const CString& folder) override {
        calls.push_back("extract " + Key(owner, name));
        if (fail)
            return E_FAIL;
        std::ofstream(fs::path(platform::os::NativePath(folder.str())) / name.str())
            << "stored " << Key(owner, name);
        return S_OK;
    }
    HRESULT AddFile(const GUID& owner, const CString& name, const CString&) override {
        calls.push_back("add " + Key(owner, name));
        return fail ? E_FAIL : S_OK;
    }
    HRESULT RemoveFile(const GUID& owner, const CString& name) override {
        calls.push_back("remove " + Key(owner, name));
        return S_OK;
    }
    static std::string Key(const GUID& owner, const CString& name) {
        return std::to_string(owner.Data1) + "/" + name.str();
    }
    std::vector<std::string> calls;
    bool fail = false;
};

fs::path gProjectDirectory;
CString ProjectDirectory() {
    return CString(gProjectDirectory.string().c_str());
}

class HWTypeTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        gProjectDirectory =
            fs::temp_directory_path() /
            (std::string("hwtype_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(gProjectDirectory);
        fs::create_directories(gProjectDirectory);
        FileUtility::SetProjectDirectoryQuery(ProjectDirectory);
        SetHWFileStore(&store_);
    }
    void TearDown() override {
        SetHWFileStore(nullptr);
        FileUtility::SetProjectDirectoryQuery(nullptr);
        fs::remove_all(gProjectDirectory);
        HWModelTest::TearDown();
    }
    static std::unique_ptr<HWType> NewType(const char* name) {
        return std::make_unique<HWType>(name, "4711");
    }
    static std::vector<HWFileObject*> Walk(HWType& type) {
        std::vector<HWFileObject*> files;
        for (HWFileObject* file = type.GetFirstFileObject(); file != nullptr;
             file = file->GetNextFileObject())
            files.push_back(file);
        return files;
    }

    RecordingFileStore store_;
};

TEST_F(HWTypeTest, NamesBecomeFileSystemNames) {
    auto type = NewType("A/B:C");
    EXPECT_EQ(type->GetName(), "A-B-C");
    EXPECT_EQ(type->GetFileName(), "A-B-C.hwt");
    EXPECT_EQ(HWType::MakeFileSystemName("x\\y*z?w&v\"u<t>s|r"), "x-y-z-w-v-u-t-s-r");
    CString folder;
    CString name;
    CString extension;
    type->GetHWDFileLocation(folder, name, extension);
    EXPECT_EQ(name, "A-B-C");
    EXPECT_EQ(extension, "hwd");
    EXPECT_NE(folder.str().find(type->GetGUID().str()), std::string::npos) << folder.str();
}

TEST_F(HWTypeTest, FilesAreWalkedInTheirFixedOrder) {
    auto type = NewType("T");
    HWHelpFile* help = type->CreateHWHelpFile("help");
    EXPECT_EQ(Walk(*type), std::vector<HWFileObject*>{help});
    EXPECT_EQ(help->GetNextFileObject(), nullptr);

    PHIdxFile* phIdx = type->AddPHIdxFile("phidx");
    PHControllerFile* controller1 = type->AddPHControllerFile("c1");
    PHControllerFile* controller2 = type->AddPHControllerFile("c2");
    PHTavrinFile* binary = type->CreatePHTavrinFile("bin");
    FWIdxFile* fwIdx = type->AddFWIdxFile("fwidx");
    UpdateFile* update = type->CreateUpdateFile("upd");
    FWFile* firmware = type->CreateFWFile("fw");
    HWDFile* definition = type->CreateHWDFile("def");
    EXPECT_EQ(Walk(*type), (std::vector<HWFileObject*>{definition, firmware, update, fwIdx, binary,
                                                       controller1, controller2, phIdx, help}));
    EXPECT_EQ(definition->GetExtension(), "hwd");
    EXPECT_EQ(firmware->GetOwner(), type.get());

    type->ClearNewFlags();
    for (HWFileObject* file : Walk(*type))
        EXPECT_FALSE(file->IsNew()) << file->GetName().str();

    // A file destroyed on its own leaves the walk.
    delete controller1;
    delete update;
    EXPECT_EQ(Walk(*type),
              (std::vector<HWFileObject*>{definition, firmware, fwIdx, binary, controller2, phIdx, help}));
    EXPECT_EQ(type->GetUpdateFile(), nullptr);
}

TEST_F(HWTypeTest, StoredElementsNameTheirFileObjects) {
    auto type = NewType("T");
    HWFileObject* first = type->GetOrCreateFileObject("FWIdxFile", "x");
    HWFileObject* second = type->GetOrCreateFileObject("FWIdxFile", "X");
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->GetName(), "X");
    EXPECT_EQ(Cardinality(type->GetFWIdxFiles()), 1u);

    HWFileObject* definition = type->GetOrCreateFileObject("HWDefinitionFile", "old");
    EXPECT_EQ(type->GetOrCreateFileObject("HWDefinitionFile", "new"), definition);
    EXPECT_EQ(definition->GetName(), "new");
    for (const char* element :
         {"FWFile", "UpdateFile", "PHTavrinFile", "PHControllerFile", "PHIdxFile", "HWHelpFile"})
        EXPECT_NE(type->GetOrCreateFileObject(element, "f"), nullptr) << element;
    EXPECT_EQ(type->GetOrCreateFileObject("HWIconFile", "f"), nullptr);
    EXPECT_EQ(Walk(*type).size(), 8u);
}

TEST_F(HWTypeTest, RenewingTheDefinitionTouchesTheStorageOnlyForANewName) {
    auto type = NewType("Rack");
    type->CreateHWDFile("rack")->SetVersion("1");
    type->RenewHWDFile();
    EXPECT_TRUE(store_.calls.empty());
    ASSERT_NE(type->GetHWDFile(), nullptr);
    EXPECT_EQ(type->GetHWDFile()->GetName(), "Rack");
    EXPECT_EQ(type->GetHWDFile()->GetVersion(), "") << "a new object";

    type->GetHWDFile()->SetName("Older");
    type->RenewHWDFile();
    EXPECT_EQ(store_.calls, std::vector<std::string>{
                                "remove " + RecordingFileStore::Key(type->GetGuidValue(), "Older.hwd")});

    store_.calls.clear();
    type->CreateFWFile("fw");
    type->DeleteFWFile();
    EXPECT_EQ(type->GetFWFile(), nullptr);
    EXPECT_EQ(store_.calls,
              std::vector<std::string>{"remove " + RecordingFileStore::Key(type->GetGuidValue(), "fw.sbin")});
}

TEST_F(HWTypeTest, ACopyIsAnotherTypeWithCopiesOfItsFiles) {
    auto type = NewType("T");
    type->CreateHWDFile("def");
    type->AddPHControllerFile("c1");
    type->SetIcon("icon");
    type->SetTreeDisplayMode(kTreeDisplayAB);
    std::unique_ptr<HWType> copy(static_cast<HWType*>(type->Clone()));
    EXPECT_NE(copy->GetGuidValue(), type->GetGuidValue());
    EXPECT_NE(copy->GetFolder(), type->GetFolder());
    EXPECT_EQ(copy->GetIcon(), "icon");
    EXPECT_EQ(copy->GetTreeDisplayModeText(), "A_B");
    ASSERT_NE(copy->GetHWDFile(), nullptr);
    EXPECT_NE(copy->GetHWDFile(), type->GetHWDFile());
    EXPECT_EQ(copy->GetHWDFile()->GetOwner(), copy.get());
    ASSERT_NE(copy->FindPHControllerFile("C1"), nullptr);
    EXPECT_EQ(copy->FindPHControllerFile("C1")->GetOwner(), copy.get());
    EXPECT_EQ(copy->GetHWTypeInfo(), nullptr);
    EXPECT_EQ(copy->GetHWLibrary(), nullptr);

    // The same file name under two types addresses two stored files.
    EXPECT_NE(copy->GetHWDFile()->GetOwnerGuid(), type->GetHWDFile()->GetOwnerGuid());
}

TEST_F(HWTypeTest, QuestionsWithoutTypeInformationGetNeutralAnswers) {
    auto type = NewType("T");
    EXPECT_EQ(type->GetDescription(), "");
    EXPECT_FALSE(type->RedundancySupported());
    EXPECT_EQ(type->GetMaxNrOfSubUnits(), 0);
    EXPECT_FALSE(type->HasUpperLowerLayout());
    EXPECT_TRUE(type->IsUnitFlagByteClear());
    EXPECT_FALSE(type->IsUsed());
    HWUnitReferenceList units{nullptr};
    type->GetHWUnits(units);
    EXPECT_EQ(units.size(), 1u);

    hw_model_testing::TypeSpec spec;
    spec.description = "Rack unit";
    spec.positions = 6;
    spec.extend = [](HWUnitInfo* record) {
        record->SubUnitDisplayFlag = 1;
        record->UnitFlagByte = 2;
    };
    IHWTypeInfo* info = Type(spec);
    type->SetHWTypeInfo(info);
    EXPECT_EQ(type->GetDescription(), "Rack unit");
    EXPECT_EQ(type->GetMaxNrOfSubUnits(), 6);
    EXPECT_TRUE(type->HasUpperLowerLayout());
    EXPECT_FALSE(type->IsUnitFlagByteClear());
    CCO_HWConfiguration* configuration = Configuration(info);
    EXPECT_TRUE(type->IsUsed());
    EXPECT_TRUE(type->IsUsedIn(configuration));
    EXPECT_FALSE(configuration->GetTopHWUnit()->TypeUnitInfoFlagClear()) << "a unit asks its type";
    type->GetHWUnits(units);
    EXPECT_EQ(units.size(), 1u);
    EXPECT_EQ(units.front(), configuration->GetTopHWUnit());
    type->SetHWTypeInfo(nullptr); // the fixture deletes the information
}

TEST_F(HWTypeTest, TheLocalCopyFollowsTheTimeStamp) {
    auto type = NewType("T");
    HWDFile* file = type->CreateHWDFile("def");
    const fs::path folder = fs::path(platform::os::NativePath(file->GetFolderPath().str()));
    const fs::path path = folder / "def.hwd";

    // Missing: extracted into the folder, which is made first, and stamped.
    EXPECT_EQ(file->UpdateLocalFile(), S_OK);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(file->FileExists());
    EXPECT_TRUE(FileUtility::hasFileTime(file->GetFolderPath(), file->GetFileName(), file->GetTimeStamp()));
    ASSERT_EQ(store_.calls.size(), 1u);

    // Current to the minute: nothing is extracted.
    TimeValue later = file->GetTimeStamp();
    later.ms = later.ms / 60000 * 60000 + (later.ms % 60000 < 30000 ? 30000 : 0);
    CString error;
    FileUtility::setFileTime(file->GetFolderPath(), file->GetFileName(), later, error);
    EXPECT_EQ(file->UpdateLocalFile(), S_OK);
    EXPECT_EQ(store_.calls.size(), 1u);

    // Another minute: extracted again; a failing store is reported and leaves the status.
    file->SetTimeStamp(TimeValue{later.day, (later.ms + 120000) % 86400000});
    store_.fail = true;
    std::vector<std::string> lines =
        hw_model_testing::LogLinesOf([&] { EXPECT_EQ(file->UpdateLocalFile(), E_FAIL); });
    EXPECT_TRUE(hw_model_testing::Contains(lines, "Error extracting FSDFile from Vorl: "));
    lines = hw_model_testing::LogLinesOf([&] { EXPECT_EQ(file->StoreInCentralStorage(), E_FAIL); });
    EXPECT_TRUE(hw_model_testing::Contains(lines, "Error writing FSDFile to Vorl: "));
}

TEST_F(HWTypeTest, WithoutAFileStoreEveryTransferFails) {
    SetHWFileStore(nullptr);
    auto type = NewType("T");
    HWFileObject* file = type->CreateFWFile("fw");
    hw_model_testing::LogLinesOf([&] {
        EXPECT_EQ(file->ExtractFileToFolder(CString((gProjectDirectory / "x").string().c_str())), E_NOTIMPL);
        EXPECT_EQ(file->RemoveFromCentralStorage(), E_NOTIMPL);
    });
    EXPECT_TRUE(fs::is_directory(gProjectDirectory / "x"));
}

} // namespace

namespace {

TEST_F(HWTypeTest, OnlyAControllerTypeMakesAConfiguration) {
    auto type = NewType("Controller");
    EXPECT_EQ(CCO_HWConfiguration::CreateHWConfiguration(type.get(), nullptr), nullptr);
    hw_model_testing::TypeSpec spec;
    spec.code = 0x0F100000;
    type->SetHWTypeInfo(Type(spec));
    std::unique_ptr<CCO_HWConfiguration> configuration(
        CCO_HWConfiguration::CreateHWConfiguration(type.get(), nullptr));
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->GetTopHWUnit(), nullptr);
    spec.code = 0x0F100001;
    type->SetHWTypeInfo(Type(spec));
    EXPECT_EQ(CCO_HWConfiguration::CreateHWConfiguration(type.get(), nullptr), nullptr);
    type->SetHWTypeInfo(nullptr);
}

} // namespace
