#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"

#include "runtime/base/pstring.h"
#include "runtime/system/logs/system_variables.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

using namespace hwd_test;

class HWTypeInfoTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitModules(); }

    std::unique_ptr<CHWTypeInfo> NewType(uint32_t number, FakeType* hwType = nullptr) {
        HWUnitInfo* record = NewUnit(number);
        auto type = std::make_unique<CHWTypeInfo>(record);
        if (hwType != nullptr)
            type->SetHWType(AsHWType(hwType));
        return type;
    }
    FakeFile* NewFile(const char* path, const char* version, int64_t timeStamp) {
        model.files.push_back(std::make_unique<FakeFile>());
        FakeFile* file = model.files.back().get();
        file->path = path;
        file->version = version;
        file->timeStamp = timeStamp;
        return file;
    }

    FakeModel model;
};

TEST_F(HWTypeInfoTest, RecordPointsBackAtItsType) {
    HWUnitInfo* record = NewUnit(7);
    CHWTypeInfo type(record);
    EXPECT_EQ(record->pHWTypeInfo, &type);
    EXPECT_EQ(type.GetHWUnitInfoReference(), record);
    EXPECT_EQ(GetHWUnitInfo(&type), record);
    EXPECT_EQ(ToCHWTypeInfo(&type), &type);
    EXPECT_FALSE(type.IsUndefinedType());
    EXPECT_FALSE(type.IsSimulationClone());
}

TEST_F(HWTypeInfoTest, TypeWithoutLibraryTypeObjectAnswersNeutrally) {
    auto type = NewType(7);
    GUID guid = MakeGuid(1);
    type->GetHWTypeGUID(guid);
    EXPECT_EQ(guid, GUID_NULL);
    guid = MakeGuid(1);
    type->GetLibraryGUID(guid);
    EXPECT_EQ(guid, GUID_NULL);
    CString text = "unchanged";
    EXPECT_EQ(type->GetLibraryName(text), "");
    EXPECT_TRUE(type->IsInLibrary(GUID_NULL));
    EXPECT_FALSE(type->IsInLibrary(MakeGuid(1)));
    EXPECT_FALSE(type->HasHWTypeGUID(GUID_NULL));
    text = "unchanged";
    EXPECT_EQ(type->GetFileName(kHWDFileKind, text), E_FAIL);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(type->GetFileTimeStamp(kFWFileKind), 0);
    EXPECT_EQ(type->GetFirmwareBuildVersion(text), "0.0.0.0");
    EXPECT_EQ(type->GetCompatiblePHControllerFileVersion(1, 2, "3", text), S_OK);
    EXPECT_EQ(text, "0.0.0.0");
}

TEST_F(HWTypeInfoTest, FileKindsSelectTheFilesOfTheLibraryType) {
    FakeLibrary* library = model.AddLibrary("IO", MakeGuid(0x10));
    FakeType* hwType = model.AddType(library, "7", MakeGuid(0x20));
    hwType->files[HWTypeFile::PHTavrinFile] = NewFile("ph.dll", "1.1", 11);
    hwType->files[HWTypeFile::FWFile] = NewFile("fw.bin", "1.3", 13);
    hwType->files[HWTypeFile::FWFile]->buildVersion = "5.1.2.3";
    hwType->files[HWTypeFile::UpdateFile] = NewFile("update.bin", "1.4", 14);
    hwType->files[HWTypeFile::HWDFile] = NewFile("unit.hwd", "1.6", 16);
    hwType->phControllerFiles = {NewFile("ctrl_a.bin", "1.0", 10), NewFile("ctrl_b.bin", "2.0", 20)};
    auto type = NewType(7, hwType);

    struct Case {
        int32_t kind;
        const char* name; // null: the kind selects nothing
        int64_t timeStamp;
    } cases[] = {
        {kPHControllerFileKind, "ctrl_a.bin", 10},
        {kPHTavrinFileKind, "ph.dll", 11},
        {2, nullptr, 0},
        {kFWFileKind, "fw.bin", 13},
        {kUpdateFileKind, "update.bin", 14},
        {5, nullptr, 0},
        {kHWDFileKind, "unit.hwd", 16},
        {7, nullptr, 0},
        {-1, nullptr, 0},
    };
    for (const Case& c : cases) {
        CString name = "none";
        EXPECT_EQ(type->GetFileName(c.kind, name), c.name != nullptr ? S_OK : E_FAIL) << c.kind;
        EXPECT_EQ(name, c.name != nullptr ? c.name : "none") << c.kind;
        EXPECT_EQ(type->GetFileTimeStamp(c.kind), c.timeStamp) << c.kind;
    }
    CString text;
    EXPECT_EQ(type->GetFileVersion(kUpdateFileKind, text), S_OK);
    EXPECT_EQ(text, "1.4");
    EXPECT_EQ(type->GetFirmwareBuildVersion(text), "5.1.2.3");
    EXPECT_EQ(type->GetLibraryName(text), "IO");
    GUID guid;
    type->GetLibraryGUID(guid);
    EXPECT_EQ(guid, MakeGuid(0x10));
    EXPECT_TRUE(type->IsInLibrary(MakeGuid(0x10)));
    EXPECT_TRUE(type->HasHWTypeGUID(MakeGuid(0x20)));
}

TEST_F(HWTypeInfoTest, CompatibleControllerFileIsTheFirstThatFits) {
    FakeLibrary* library = model.AddLibrary("IO", MakeGuid(0x10));
    FakeType* hwType = model.AddType(library, "7", MakeGuid(0x20));
    FakeFile* old = NewFile("old.bin", "1.0", 10);
    old->errorText = "old.bin is too old. ";
    FakeFile* fits = NewFile("fits.bin", "2.0", 20);
    fits->compatible = true;
    FakeFile* later = NewFile("later.bin", "3.0", 30);
    later->compatible = true;
    hwType->phControllerFiles = {old, fits, later};
    auto type = NewType(7, hwType);

    CString version;
    EXPECT_EQ(type->GetCompatiblePHControllerFileVersion(1, 2, "b", version), S_OK);
    EXPECT_EQ(version, "2.0");
    EXPECT_EQ(type->GetCompatiblePHControllerFileTimeStamp(1, 2, "b"), 20);
    EXPECT_EQ(model.checkedFiles, (std::vector<std::string>{"old.bin", "fits.bin", "old.bin", "fits.bin"}));

    // The refusals are logged only while an online upgrade runs.
    fits->compatible = later->compatible = false;
    fits->errorText = "fits.bin refused.";
    {
        LogCapture log;
        EXPECT_EQ(type->GetCompatiblePHControllerFileTimeStamp(1, 2, "b"), 0);
        EXPECT_EQ(log.Text(), "");
    }
    model.onlineUpgradeState = 1;
    LogCapture log;
    EXPECT_EQ(type->FindCompatiblePHControllerFile(1, 2, "b"), nullptr);
    EXPECT_EQ(log.Count("old.bin is too old. fits.bin refused."), 1);
}

TEST_F(HWTypeInfoTest, UnitReferencesAreKeptOnceInArrivalOrder) {
    auto type = NewType(7);
    FakeConfiguration configA, configB;
    FakeUnit* a = model.AddUnit(nullptr, &configA);
    FakeUnit* b = model.AddUnit(nullptr, &configA);
    EXPECT_FALSE(type->HasHWUnitReferences());
    type->AddHWUnitReference(AsUnit(a));
    type->AddHWUnitReference(AsUnit(b));
    type->AddHWUnitReference(AsUnit(a));
    EXPECT_EQ(type->GetHWUnitReferences(), (HWUnitReferenceList{AsUnit(a), AsUnit(b)}));
    EXPECT_TRUE(type->IsUsedInHWConfiguration(AsConfiguration(&configA)));
    EXPECT_FALSE(type->IsUsedInHWConfiguration(AsConfiguration(&configB)));
    type->RemoveHWUnitReference(AsUnit(a));
    EXPECT_EQ(type->GetHWUnitReferences(), (HWUnitReferenceList{AsUnit(b)}));
    type->RemoveHWUnitReference(AsUnit(b));
    EXPECT_FALSE(type->HasHWUnitReferences());
}

TEST_F(HWTypeInfoTest, DeletedTypeLeavesItsUnitsOnTheUndefinedType) {
    IHWTypeInfo* undefined = HWTypeInfoHandler::GetInstance()->GetUndefinedHWTypeInfo();
    ASSERT_NE(undefined, nullptr);
    auto type = NewType(7);
    FakeUnit* a = model.AddUnit(type.get());
    FakeUnit* b = model.AddUnit(type.get());
    type.reset();
    EXPECT_EQ(a->type, undefined);
    EXPECT_EQ(b->type, undefined);
    EXPECT_EQ(undefined->GetHWUnitReferences(), (HWUnitReferenceList{AsUnit(a), AsUnit(b)}));
    undefined->RemoveHWUnitReference(AsUnit(a));
    undefined->RemoveHWUnitReference(AsUnit(b));
}

TEST_F(HWTypeInfoTest, TakeOverMovesTheUnitsAndRebuildsThemAll) {
    auto oldType = NewType(7);
    auto newType = NewType(7);
    FakeUnit* moved1 = model.AddUnit(oldType.get());
    FakeUnit* moved2 = model.AddUnit(oldType.get());
    FakeUnit* own = model.AddUnit(newType.get());
    newType->TakeOverFrom(oldType.get());
    EXPECT_FALSE(oldType->HasHWUnitReferences());
    EXPECT_EQ(newType->GetHWUnitReferences(),
              (HWUnitReferenceList{AsUnit(own), AsUnit(moved1), AsUnit(moved2)}));
    for (FakeUnit* unit : {moved1, moved2, own}) {
        EXPECT_EQ(unit->type, newType.get());
        EXPECT_EQ(unit->unlinks, 1);
        EXPECT_EQ(unit->links, 1);
    }
    ASSERT_EQ(model.storedLists.size(), 1u);
    EXPECT_EQ(model.storedLists[0], (std::vector<FakeUnit*>{own, moved1, moved2}));
    for (FakeUnit* unit : {moved1, moved2, own})
        newType->RemoveHWUnitReference(AsUnit(unit));
}

TEST_F(HWTypeInfoTest, SimulationCloneAnswersFromItsSource) {
    FakeLibrary* library = model.AddLibrary("IO", MakeGuid(0x10));
    FakeType* hwType = model.AddType(library, "7", MakeGuid(0x20));
    HWUnitInfo* record = CreateUndefinedHWUnitInfo();
    CHWTypeInfo source(record);
    source.SetHWType(AsHWType(hwType));
    std::unique_ptr<CHWTypeInfo> clone(CHWTypeInfo::CreateSimulationClone(&source));
    EXPECT_TRUE(clone->IsSimulationClone());
    EXPECT_EQ(clone->GetHWUnitInfoReference(), record);
    EXPECT_EQ(clone->GetHWType(), source.GetHWType());
    EXPECT_TRUE(clone->IsUndefinedType());
    EXPECT_TRUE(clone->HasHWTypeGUID(MakeGuid(0x20)));
    EXPECT_EQ(record->pHWTypeInfo, &source);
}

TEST_F(HWTypeInfoTest, InsertabilityByTypeNumberAndSetting) {
    struct Case {
        uint32_t number;
        bool withoutSetting;
        bool withSetting;
    } cases[] = {
        {0x02430851, true, true},
        {0x02440852, true, true},
        {0x02400810, true, false},
        {0x02400811, false, false},
    };
    for (bool allow : {false, true}) {
        int32_t status = 0;
        SetSysVarBool("AllowAddClassicHWTypes", allow, &status);
        ASSERT_EQ(status, kSysVarOk);
        for (const Case& c : cases)
            EXPECT_EQ(NewType(c.number)->IsNotInsertable(), allow ? c.withSetting : c.withoutSetting)
                << c.number;
    }
    int32_t status = 0;
    SetSysVarBool("AllowAddClassicHWTypes", false, &status);
}

TEST_F(HWTypeInfoTest, AutoAttachedSubTypesKeepTheFirstMatchingEntry) {
    HWUnitInfo* parentRecord = NewUnit(1);
    parentRecord->pAutoAttachInfo =
        NewAutoAttachInfo({{MakeGuid(0xA), {1}}, {MakeGuid(0xB), {}}, {MakeGuid(0xA), {2}}}, GUID_NULL);
    CHWTypeInfo parent(parentRecord);
    HWUnitInfo* subRecord = NewUnit(2);
    subRecord->pAutoAttachInfo = NewAutoAttachInfo({}, MakeGuid(0xA));
    CHWTypeInfo sub(subRecord);
    auto plain = NewType(3);

    parent.BuildAutoAttachedSubTypes({&sub, plain.get()});
    parent.BuildAutoAttachedSubTypes({&sub});
    ASSERT_EQ(parent.AutoAttachedSubTypes().size(), 1u);
    const AutoAttachEntry* entry = parent.AutoAttachedSubTypes().at(&sub);
    EXPECT_EQ(entry, &parentRecord->pAutoAttachInfo->AutoAttachEntries[0]);
    parent.RemoveAutoAttachedSubType(&sub);
    EXPECT_TRUE(parent.AutoAttachedSubTypes().empty());
}

void LogToStderr() {
    std::fflush(stdout);
    dup2(2, 1);
}

using HWTypeInfoDeathTest = HWTypeInfoTest;

TEST_F(HWTypeInfoDeathTest, BrokenInvariantsStopTheProgram) {
    EXPECT_EXIT(
        {
            LogToStderr();
            GetHWUnitInfo(nullptr);
        },
        testing::ExitedWithCode(2), "pHWTypeInfo is NULL");
    EXPECT_EXIT(
        {
            LogToStderr();
            HWUnitInfo* record = NewUnit(1);
            CHWTypeInfo source(record);
            std::unique_ptr<CHWTypeInfo> clone(CHWTypeInfo::CreateSimulationClone(&source));
            GetHWUnitInfo(clone.get());
            clone->TakeOverFrom(&source);
        },
        testing::ExitedWithCode(2), "Assertion");
}

} // namespace
