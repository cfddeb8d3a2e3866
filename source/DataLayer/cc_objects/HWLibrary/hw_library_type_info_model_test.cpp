#include "source/DataLayer/cc_objects/HWLibrary/hw_library_type_info_model.h"

#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A library of the project model with the libraries' answers layered on the fixture's model.
class LibraryModelTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        model_ = std::make_unique<HWLibraryTypeInfoModel>(HWTypeInfoModel());
        library_ = new HWLibraryUnit("IO", "Libs");
        library_->SetVersion(CVersion(6, 1, 2));
        library_->SetBasicLibrary(true);
        library_->SetIdentityGUID(hw_model_testing::TestGuid(0x4242));
    }
    void TearDown() override {
        delete library_; // with its types
        HWModelTest::TearDown();
    }

    std::unique_ptr<HWLibraryTypeInfoModel> model_;
    HWLibraryUnit* library_ = nullptr;
};

TEST_F(LibraryModelTest, TypesAreFoundAndMadeByIdentifierText) {
    HWType* rack = model_->GetOrCreateHWType(library_, "37761800", "Rack");
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->GetHWLibrary(), library_);
    EXPECT_EQ(model_->GetOrCreateHWType(library_, "37761800", "Other"), rack);
    HWType* module = model_->GetOrCreateHWType(library_, "{ab-cd}", "Module");
    EXPECT_EQ(model_->GetOrCreateHWType(library_, "{AB-CD}", "Module"), module);
    EXPECT_EQ(Cardinality(library_->HWTypeList()), 2u);

    // Only a type whose definition is loaded gives type information.
    EXPECT_EQ(model_->FindHWTypeInfo(library_, "37761800"), nullptr);
    hw_model_testing::TypeSpec spec;
    IHWTypeInfo* info = Type(spec);
    model_->SetHWTypeInfo(rack, info);
    EXPECT_EQ(model_->FindHWTypeInfo(library_, "37761800"), info);
    EXPECT_EQ(model_->FindHWTypeInfo(library_, "1"), nullptr);
    rack->SetHWTypeInfo(nullptr); // the fixture deletes the information
}

TEST_F(LibraryModelTest, LibrariesAndTypesAnswerFromTheirObjects) {
    EXPECT_EQ(model_->GetLibraryGUID(library_), hw_model_testing::TestGuid(0x4242));
    EXPECT_EQ(model_->GetLibraryName(library_), "IO");
    EXPECT_TRUE(model_->IsBasicHWLibrary(library_));
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    model_->GetLibraryVersion(library_, major, minor, build);
    EXPECT_EQ(major * 100 + minor * 10 + build, 612);

    HWType* type = model_->GetOrCreateHWType(library_, "7", "Seven");
    EXPECT_EQ(model_->GetHWTypeGUID(type), type->GetGuidValue());
    EXPECT_EQ(model_->GetTypeFile(type, HWTypeFile::HWDFile), nullptr);
    model_->RefreshHWDFile(type);
    ASSERT_NE(model_->GetTypeFile(type, HWTypeFile::HWDFile), nullptr);
    EXPECT_EQ(model_->GetTypeFile(type, HWTypeFile::HWDFile)->GetName(), "Seven");
    FWFile* firmware = type->CreateFWFile("fw");
    firmware->SetBuildVersion("6.1.0.18");
    EXPECT_EQ(model_->GetFirmwareBuildVersion(firmware).str().substr(0, 8), "6.1.0.18");
    firmware->SetVersion("2.0");
    EXPECT_EQ(model_->GetFileVersion(firmware), "2.0");
    type->AddPHControllerFile("a");
    type->AddPHControllerFile("b");
    EXPECT_EQ(model_->GetPHControllerFiles(type).size(), 2u);
    firmware->SetTimeStamp(TimeValue{3, 5});
    EXPECT_EQ(model_->GetFileTimeStamp(firmware), (int64_t{3} << 32) + 5);
    CString folder;
    CString name;
    CString extension;
    model_->GetHWDFileNameParts(type, folder, name, extension);
    EXPECT_EQ(name, "Seven");
    EXPECT_NE(folder.str().find(type->GetGUID().str()), std::string::npos);
}

} // namespace

namespace {

TEST_F(LibraryModelTest, StoredUnitsFindTheLoadedTypeOfTheirControllersLibraries) {
    HWType* type = model_->GetOrCreateHWType(library_, "7", "Seven");
    hw_model_testing::TypeSpec spec;
    IHWTypeInfo* info = Type(spec);
    type->SetHWTypeInfo(info);
    ControlSystem* controller = Controller("C1");
    EXPECT_EQ(FindHWTypeInfoOfController(controller, type->GetGuidValue()), nullptr)
        << "no library connected";
    controller->AddHWLibraryReference(library_);
    EXPECT_EQ(FindHWTypeInfoOfController(controller, type->GetGuidValue()), nullptr)
        << "definition not loaded";
    type->SetStorageState(kHWTypeLoaded);
    EXPECT_EQ(FindHWTypeInfoOfController(controller, type->GetGuidValue()), info);
    EXPECT_EQ(FindHWTypeInfoOfController(controller, hw_model_testing::TestGuid(1)), nullptr);
    EXPECT_EQ(FindHWTypeInfoOfController(nullptr, type->GetGuidValue()), nullptr);
    controller->DeleteHWLibraryRef(library_);
    type->SetHWTypeInfo(nullptr);
}

} // namespace
