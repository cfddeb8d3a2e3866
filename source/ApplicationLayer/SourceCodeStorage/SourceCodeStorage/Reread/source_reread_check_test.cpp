#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Reread/source_reread_check.h"

#include "runtime/base/list.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Id;

TEST(SourceReread, StampsCompareOnlyWhenBothAreValid) {
    struct Case {
        int32_t dayA, msA, dayB, msB;
        bool equal;
        int32_t status;
    } cases[] = {
        {100, 5, 100, 5, true, 1},
        {100, 5, 100, 6, false, 1},
        {1000000000, 86399999, 1000000000, 86399999, true, 1},
        {1000000001, 5, 1000000001, 5, false, -20},
        {100, 86400000, 100, 86400000, false, -20},
        {100, 5, 100, 86400000, false, -20},
    };
    for (const Case& c : cases) {
        ChangeStamp a(c.dayA, c.msA, true);
        ChangeStamp b(c.dayB, c.msB, true);
        int32_t status = 0;
        EXPECT_EQ(CompareTimeStamps(a, b, status), c.equal) << c.dayA << " " << c.msA;
        EXPECT_EQ(status, c.status) << c.dayA << " " << c.msA;
    }
}

// An application's data types and control module types, as the model and as read again.
class TypeListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        application_ = std::make_unique<ApplicationUnit>("App", "");
        application_->CreateContents();
    }
    StructType* AddDataType(const char* name, int32_t day) {
        auto* type = new StructType(Id(name));
        type->GetDeclarationStamp() = ChangeStamp(day, 1000, true);
        application_->GetTypeDefs()->InsertDataType(type);
        return type;
    }
    ReusableModType* AddCMType(const char* name, int32_t singles) {
        auto* type = new ReusableModType(Id(name));
        type->GetDeclarationStamp() = ChangeStamp(7, 1000, true);
        for (int32_t i = 0; i < singles; ++i) {
            auto* single = new CMInst(Id(("S" + std::to_string(i)).c_str()));
            single->SetSingleType(new SingleModType(Id(("S" + std::to_string(i)).c_str())));
            type->AppendCMInst(single);
        }
        application_->GetTypeDefs()->InsertCMType(type);
        return type;
    }
    std::unique_ptr<ApplicationUnit> application_;
};

TEST_F(TypeListFixture, TypeListsDifferByCountMissingTypesStampsAndSingleInstances) {
    StructType* valve = AddDataType("Valve", 10);
    AddDataType("Pump", 11);
    AddCMType("Station", 1);

    // The old lists are the other application's; it reads the same documents again.
    auto rereadOwned = std::make_unique<ApplicationUnit>("App", "");
    ApplicationUnit& reread = *rereadOwned;
    reread.CreateContents();
    auto copy = [&](const char* name, int32_t day) {
        auto* type = new StructType(Id(name));
        type->GetDeclarationStamp() = ChangeStamp(day, 1000, true);
        reread.GetTypeDefs()->InsertDataType(type);
    };
    copy("Pump", 11);
    copy("Valve", 10);
    EXPECT_FALSE(TypeListDiffers(SnapshotTypes(*application_, 0), reread, 0))
        << "same types in another order";

    valve->GetDeclarationStamp() = ChangeStamp(99, 1000, true);
    EXPECT_TRUE(TypeListDiffers(SnapshotTypes(*application_, 0), reread, 0)) << "a stamp differs";
    valve->GetDeclarationStamp() = ChangeStamp(1000000001, 1000, true);
    EXPECT_FALSE(TypeListDiffers(SnapshotTypes(*application_, 0), reread, 0))
        << "an invalid stamp is no difference";
    copy("Extra", 12);
    EXPECT_TRUE(TypeListDiffers(SnapshotTypes(*application_, 0), reread, 0)) << "a type more";

    // A single control module added in the storage.
    auto* station = new ReusableModType(Id("Station"));
    station->GetDeclarationStamp() = ChangeStamp(7, 1000, true);
    for (const char* name : {"S0", "S1"}) {
        auto* single = new CMInst(Id(name));
        single->SetSingleType(new SingleModType(Id(name)));
        station->AppendCMInst(single);
    }
    reread.GetTypeDefs()->InsertCMType(station);
    EXPECT_TRUE(TypeListDiffers(SnapshotTypes(*application_, 1), reread, 1));
}

TEST_F(TypeListFixture, InstanceTreesDifferBelowSingleInstancesOnly) {
    ReusableModType* a = AddCMType("A", 2);
    ReusableModType* b = AddCMType("B", 2);
    const InstanceList left = SnapshotMembers(a)[1];
    EXPECT_FALSE(InstanceTreeDiffers(left, SnapshotMembers(b)[1]));

    // One level down: a single control module inside the second tree's first one.
    auto* nested = new CMInst(Id("Deep"));
    nested->SetSingleType(new SingleModType(Id("Deep")));
    static_cast<SingleModType*>(static_cast<CMInst*>(b->FirstCMInst())->GetType())->AppendCMInst(nested);
    InstanceList right = SnapshotMembers(b)[1];
    EXPECT_TRUE(InstanceTreeDiffers(left, right));
    right.pop_back();
    EXPECT_TRUE(InstanceTreeDiffers(left, right)) << "lengths differ";
}

TEST_F(TypeListFixture, NewListsTakeTheOrderOfTheOldOnes) {
    AddDataType("C", 1);
    AddDataType("A", 1);
    AddDataType("B", 1);
    const TypeList old = SnapshotTypes(*application_, 0);
    auto rereadOwned = std::make_unique<ApplicationUnit>("App", "");
    ApplicationUnit& reread = *rereadOwned;
    reread.CreateContents();
    for (const char* name : {"A", "B", "C"})
        reread.GetTypeDefs()->InsertDataType(new StructType(Id(name)));
    ReorderLikeOld(old, reread.GetTypeDefs()->GetList(0));
    std::vector<std::string> names;
    for (void* type = reread.FirstDataType(); type != nullptr; type = SuccElem(type))
        names.push_back(static_cast<ObjType*>(type)->GetName().str());
    EXPECT_EQ(names, (std::vector<std::string>{"C", "A", "B"}));
}

class RereadStandIn final : public IRereadStorage {
public:
    void SetRereadMode(bool on) override { modes.push_back(on); }
    bool RereadLibrary(LibraryUnit& library) override {
        reads.push_back(library.GetName().str());
        if (library.GetName() == CString(failing))
            return false;
        library.GetChangeStamp() = libraryStamp;
        return true;
    }
    bool RereadProject(Project& project) override {
        reads.push_back(project.GetName().str());
        project.GetChangeStamp() = projectStamp;
        return true;
    }
    bool RereadApplication(ApplicationUnit& application) override {
        reads.push_back(application.GetName().str());
        if (applicationRead)
            applicationRead(application);
        return !applicationFails;
    }
    bool RereadType(ObjType& type) override {
        reads.push_back(type.GetName().str());
        return true;
    }
    void RebuildObjectStruct(SourceCodeUnit& unit) override { rebuilt.push_back(unit.GetName().str()); }
    std::function<void(ApplicationUnit&)> applicationRead;
    bool applicationFails = false;
    std::vector<std::string> rebuilt;
    std::vector<bool> modes;
    std::vector<std::string> reads;
    ChangeStamp libraryStamp{5, 5, true};
    ChangeStamp projectStamp{6, 6, true};
    std::string failing;
};

TEST(SourceReread, ALibraryWhoseStoredStampDiffersMarksTheProjectChanged) {
    engine_testing::InitEngineModel();
    auto owned = std::make_unique<Project>("Plant", "");
    Project& project = *owned;
    auto* library = new LibraryUnit("Lib", "");
    library->GetChangeStamp() = ChangeStamp(5, 5, true);
    project.InsertLibrary(library);
    project.GetChangeStamp() = ChangeStamp(6, 6, true);

    RereadStandIn storage;
    bool changed = true;
    EXPECT_TRUE(RereadProjectAndLibraries(project, storage, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(storage.reads, (std::vector<std::string>{"Lib", "Plant"}));
    EXPECT_EQ(storage.modes, (std::vector<bool>{true, false}));

    storage.libraryStamp = ChangeStamp(5, 7, true);
    EXPECT_TRUE(RereadProjectAndLibraries(project, storage, changed));
    EXPECT_TRUE(changed);

    // A failed read stops the check and leaves the library's stamp as it was.
    storage.failing = "Lib";
    storage.reads.clear();
    const ChangeStamp before = library->GetChangeStamp();
    EXPECT_FALSE(RereadProjectAndLibraries(project, storage, changed));
    EXPECT_EQ(storage.reads, std::vector<std::string>{"Lib"});
    EXPECT_TRUE(library->GetChangeStamp() == before);
    EXPECT_FALSE(storage.modes.back());
}

// The read puts the types back in another order, as a fresh read of the documents may; nothing changed
// keeps the old order, a changed stamp or a new single control module marks the application changed.
TEST_F(TypeListFixture, AnApplicationReadAgainIsComparedWithWhatItWas) {
    AddDataType("Valve", 10);
    AddDataType("Pump", 11);
    AddCMType("Station", 1);
    application_->GetChangeStamp() = ChangeStamp(3, 3, true);
    RereadStandIn storage;
    storage.applicationRead = [](ApplicationUnit& application) {
        application.GetChangeStamp() = ChangeStamp(3, 3, true);
        void* list = application.GetTypeDefs()->GetList(0);
        void* valve = First(list);
        TakeOut(valve);
        Into(valve, list);
    };
    bool changed = false;
    ASSERT_TRUE(RereadApplication(*application_, storage, changed));
    EXPECT_FALSE(changed);
    std::vector<std::string> names;
    for (void* type = application_->FirstDataType(); type != nullptr; type = SuccElem(type))
        names.push_back(static_cast<ObjType*>(type)->GetName().str());
    EXPECT_EQ(names, (std::vector<std::string>{"Valve", "Pump"}));
    EXPECT_EQ(storage.rebuilt, std::vector<std::string>{"App"});

    storage.applicationRead = [](ApplicationUnit& application) {
        application.GetChangeStamp() = ChangeStamp(3, 3, true);
        auto* station = static_cast<ReusableModType*>(application.FirstCMType());
        auto* added = new CMInst(Id("Added"));
        added->SetSingleType(new SingleModType(Id("Added")));
        station->AppendCMInst(added);
    };
    ASSERT_TRUE(RereadApplication(*application_, storage, changed));
    EXPECT_TRUE(changed);

    // A failed read reports nothing and keeps the stamp.
    changed = false;
    storage.applicationRead = nullptr;
    storage.applicationFails = true;
    EXPECT_FALSE(RereadApplication(*application_, storage, changed));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(application_->GetChangeStamp() == ChangeStamp(3, 3, true));
}

} // namespace
} // namespace TavSourceCodeStorage
