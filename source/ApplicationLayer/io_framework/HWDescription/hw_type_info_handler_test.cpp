#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"

#include "runtime/base/cstring.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/crc_hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace hwd_test;

class HWTypeInfoHandlerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitModules(); }
    void SetUp() override {
        registry = HWTypeInfoHandler::GetInstance();
        libraryA = model.AddLibrary("IO", MakeGuid(0xA));
        libraryB = model.AddLibrary("IO old", MakeGuid(0xB));
    }
    void TearDown() override {
        // Every test leaves the process-wide registry as it found it.
        while (!registry->HWTypeInfos().empty()) {
            IHWTypeInfo* type = registry->HWTypeInfos().front();
            registry->RemoveHWTypeInfo(type);
        }
    }

    // As the parser front end registers an accepted unit.
    CHWTypeInfo* Register(HWUnitInfo* record, FakeLibrary* library) {
        record->UnitInfoCRC = CCRCHWUnitInfo(record).CalculateCRC();
        InsertParsedHWUnitInfo(record);
        CHWTypeInfo* type = nullptr;
        registry->CreateHWTypeInfo(record, AsLibrary(library), type);
        registry->AddHWTypeInfo(type);
        return type;
    }

    FakeModel model;
    HWTypeInfoHandler* registry = nullptr;
    FakeLibrary* libraryA = nullptr;
    FakeLibrary* libraryB = nullptr;
};

TEST_F(HWTypeInfoHandlerTest, OneRegistryBehindBothInterfaces) {
    EXPECT_EQ(IHWTypeInfoHandler::GetInterface(), registry);
    EXPECT_EQ(IHWDSafety::GetInterface(), registry);
    IHWTypeInfo* undefined = registry->GetUndefinedHWTypeInfo();
    ASSERT_NE(undefined, nullptr);
    EXPECT_TRUE(undefined->IsUndefinedType());
    EXPECT_EQ(undefined->GetHWType(), nullptr);
    EXPECT_EQ(registry->FindHWTypeInfo(HWTypeIdentifier(0xFFFFFFFFu), GUID_NULL), nullptr);
}

TEST_F(HWTypeInfoHandlerTest, TypesAreFoundByIdentifierAndLibrary) {
    CHWTypeInfo* inA = Register(NewUnit(0x100, "in A"), libraryA);
    CHWTypeInfo* inB = Register(NewUnit(0x100, "in B"), libraryB);
    Register(NewUnit(0x200), libraryA);
    EXPECT_EQ(registry->FindHWTypeInfo(HWTypeIdentifier(0x100u), MakeGuid(0xA)), inA);
    EXPECT_EQ(registry->LookUpHWTypeInfo(HWTypeIdentifier(0x100u), MakeGuid(0xB)), inB);
    EXPECT_EQ(registry->FindHWTypeInfo(HWTypeIdentifier(0x100u), MakeGuid(0xC)), nullptr);
    HWTypeInfoList found;
    registry->CollectHWTypeInfosByIdentifier(HWTypeIdentifier(0x100u), found);
    EXPECT_EQ(found, (HWTypeInfoList{inA, inB}));
}

TEST_F(HWTypeInfoHandlerTest, LookUpsFollowRegistrationOrderThroughRemovals) {
    IHWTypeInfo* first = Register(NewUnit(0x100, "first in A"), libraryA);
    CHWTypeInfo* inB = Register(NewUnit(0x100, "in B"), libraryB);
    CHWTypeInfo* byGuid = Register(NewUnit(MakeGuid(0x100)), libraryA);
    CHWTypeInfo* second = Register(NewUnit(0x100, "second in A"), libraryA);
    EXPECT_EQ(registry->FindHWTypeInfo(HWTypeIdentifier(0x100u), MakeGuid(0xA)), first);
    EXPECT_EQ(registry->FindHWTypeInfo(HWTypeIdentifier(MakeGuid(0x100)), MakeGuid(0xA)), byGuid);
    EXPECT_EQ(registry->FindHWTypeInfo(HWTypeIdentifier(MakeGuid(0x100)), MakeGuid(0xB)), nullptr);
    EXPECT_EQ(registry->FindHWTypeInfo(HWTypeIdentifier(), MakeGuid(0xA)), nullptr);

    registry->RemoveHWTypeInfo(first);
    EXPECT_EQ(registry->FindHWTypeInfo(HWTypeIdentifier(0x100u), MakeGuid(0xA)), second);
    HWTypeInfoList found;
    registry->CollectHWTypeInfosByIdentifier(HWTypeIdentifier(0x100u), found);
    EXPECT_EQ(found, (HWTypeInfoList{inB, second}));
    EXPECT_EQ(registry->HWTypeInfos(), (std::list<CHWTypeInfo*>{inB, byGuid, second}));
    IHWTypeInfo* gone = second;
    registry->RemoveHWTypeInfo(gone);
    EXPECT_EQ(registry->FindHWTypeInfo(HWTypeIdentifier(0x100u), MakeGuid(0xA)), nullptr);
}

TEST_F(HWTypeInfoHandlerTest, EachAutoAttachEntryMeetsTheTypesOfItsGUID) {
    HWUnitInfo* parentRecord = NewUnit(0x10, "parent");
    parentRecord->pAutoAttachInfo =
        NewAutoAttachInfo({{MakeGuid(0xA1), {0}}, {MakeGuid(0xA2), {1}}}, GUID_NULL);
    CHWTypeInfo* parent = Register(parentRecord, libraryA);
    std::vector<CHWTypeInfo*> attachable;
    for (uint32_t guid : {0xA2u, 0xA3u, 0xA1u}) {
        HWUnitInfo* record = NewUnit(0x20 + guid);
        record->pAutoAttachInfo = NewAutoAttachInfo({}, MakeGuid(guid));
        attachable.push_back(Register(record, libraryA));
    }
    registry->ResolveAutoAttachedSubTypes();
    const auto& subTypes = parent->AutoAttachedSubTypes();
    ASSERT_EQ(subTypes.size(), 2u);
    const auto& entries = parentRecord->pAutoAttachInfo->AutoAttachEntries;
    EXPECT_EQ(subTypes.at(attachable[2]), &entries[0]);
    EXPECT_EQ(subTypes.at(attachable[0]), &entries[1]);
}

TEST_F(HWTypeInfoHandlerTest, TypesAreFoundByLibraryTypeGUIDOrUnitIdentifierGUID) {
    CHWTypeInfo* numbered = Register(NewUnit(0x100), libraryA);
    CHWTypeInfo* byGuid = Register(NewUnit(MakeGuid(0x5151)), libraryA);
    GUID libraryTypeGuid;
    numbered->GetHWTypeGUID(libraryTypeGuid);
    EXPECT_EQ(registry->FindHWTypeInfoByGUID(GUID_NULL), nullptr);
    EXPECT_EQ(registry->FindHWTypeInfoByGUID(libraryTypeGuid), numbered);
    EXPECT_EQ(registry->FindHWTypeInfoByGUID(MakeGuid(0x5151)), byGuid);
    EXPECT_EQ(registry->FindHWTypeInfoByGUID(MakeGuid(0x5152)), nullptr);
}

TEST_F(HWTypeInfoHandlerTest, ReparsedTypeGetsTheSameLibraryTypeObject) {
    CHWTypeInfo* first = Register(NewUnit(0x0AB10001, "first"), libraryA);
    ASSERT_EQ(libraryA->types.size(), 1u);
    FakeType* hwType = libraryA->types[0].get();
    EXPECT_EQ(hwType->idText, "179372033");
    EXPECT_EQ(hwType->name, "first");
    EXPECT_TRUE(hwType->changed);
    EXPECT_EQ(first->GetHWType(), AsHWType(hwType));
    EXPECT_EQ(hwType->typeInfo, first);

    hwType->changed = false;
    HWUnitInfo* record = NewUnit(0x0AB10001, "second");
    CHWTypeInfo* second = nullptr;
    registry->CreateHWTypeInfo(record, AsLibrary(libraryA), second);
    EXPECT_EQ(libraryA->types.size(), 1u);
    EXPECT_EQ(second->GetHWType(), AsHWType(hwType));
    EXPECT_EQ(hwType->name, "second");
    EXPECT_FALSE(hwType->changed);
    EXPECT_EQ(registry->FindReplacedHWTypeInfo(second), first);
    delete second;
}

TEST_F(HWTypeInfoHandlerTest, ReplacedTypeLeavesEveryListAndMap) {
    // A type that others auto-attach to, with a unit in use.
    HWUnitInfo* parentRecord = NewUnit(0x10, "parent");
    parentRecord->pAutoAttachInfo = NewAutoAttachInfo({{MakeGuid(0xAA), {}}}, GUID_NULL);
    CHWTypeInfo* parent = Register(parentRecord, libraryA);
    HWUnitInfo* oldRecord = NewUnit(0x20, "Old module");
    oldRecord->pAutoAttachInfo = NewAutoAttachInfo({}, MakeGuid(0xAA));
    IHWTypeInfo* oldType = Register(oldRecord, libraryA);
    registry->ResolveAutoAttachedSubTypes();
    ASSERT_EQ(parent->AutoAttachedSubTypes().count(ToCHWTypeInfo(oldType)), 1u);
    FakeUnit* unit = model.AddUnit(oldType);
    HWType* hwType = oldType->GetHWType();

    HWUnitInfo* newRecord = NewUnit(0x20, "New module");
    newRecord->pAutoAttachInfo = NewAutoAttachInfo({}, MakeGuid(0xAA));
    newRecord->UnitInfoCRC = CCRCHWUnitInfo(newRecord).CalculateCRC();
    InsertParsedHWUnitInfo(newRecord);
    CHWTypeInfo* newType = nullptr;
    registry->CreateHWTypeInfo(newRecord, AsLibrary(libraryB), newType);
    registry->AddHWTypeInfo(newType);
    libraryA->types[1]->changed = false;
    LogCapture log;
    registry->ReplaceHWTypeInfo(newType, oldType, true);
    EXPECT_EQ(log.Count("Hardware type \"Old module\" was replaced by \"New module\"."), 1);
    EXPECT_EQ(oldType, nullptr);

    EXPECT_EQ(registry->HWTypeInfos(), (std::list<CHWTypeInfo*>{parent, newType}));
    EXPECT_EQ(registry->AutoAttachableHWTypeInfos(), (std::list<CHWTypeInfo*>{newType}));
    EXPECT_TRUE(parent->AutoAttachedSubTypes().empty()) << "joins the maps only at the next group end";
    EXPECT_EQ(unit->type, newType);
    EXPECT_EQ(newType->GetHWUnitReferences(), (HWUnitReferenceList{AsUnit(unit)}));
    EXPECT_EQ(newType->GetHWType(), hwType) << "takes the old type's library type object";
    EXPECT_TRUE(libraryA->types[1]->changed);
    registry->ResolveAutoAttachedSubTypes();
    EXPECT_EQ(parent->AutoAttachedSubTypes().count(newType), 1u);
    newType->RemoveHWUnitReference(AsUnit(unit));
}

TEST_F(HWTypeInfoHandlerTest, ReplacingNothingDoesNothing) {
    CHWTypeInfo* type = Register(NewUnit(0x30), libraryA);
    IHWTypeInfo* none = nullptr;
    LogCapture log;
    registry->ReplaceHWTypeInfo(type, none, true);
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(registry->HWTypeInfos().size(), 1u);
}

TEST_F(HWTypeInfoHandlerTest, RemovedTypeLeavesTheParsedList) {
    HWUnitInfo* record = NewUnit(0x40);
    IHWTypeInfo* type = Register(record, libraryA);
    ASSERT_EQ(ListHeadOf(record), lParsedHWUnitInfo);
    uint32_t before = Cardinality(lParsedHWUnitInfo);
    registry->RemoveHWTypeInfo(type);
    EXPECT_EQ(type, nullptr);
    EXPECT_TRUE(registry->HWTypeInfos().empty());
    EXPECT_EQ(Cardinality(lParsedHWUnitInfo), before - 1);
}

TEST_F(HWTypeInfoHandlerTest, IntegrityCheckFindsChangedAndMissingCRCs) {
    EXPECT_EQ(registry->VerifyHWUnitInfoCRCs(), 0u);
    HWUnitInfo* full = NewFullUnit();
    Register(full, libraryA);
    HWUnitInfo* plain = NewUnit(0x50);
    Register(plain, libraryB);
    EXPECT_EQ(registry->VerifyHWUnitInfoCRCs(), 0u);

    StringTextPtr(full->Description)[0] = 'X';
    EXPECT_EQ(registry->VerifyHWUnitInfoCRCs(), kHWUnitInfoCRCMismatch);
    StringTextPtr(full->Description)[0] = 'D';
    EXPECT_EQ(registry->VerifyHWUnitInfoCRCs(), 0u);
    plain->UnitInfoCRC = 0;
    EXPECT_EQ(registry->VerifyHWUnitInfoCRCs(), kHWUnitInfoCRCMismatch);
}

TEST_F(HWTypeInfoHandlerTest, SettingsAreOffUntilSet) {
    EXPECT_FALSE(HWTypeInfoHandler::AllowAddClassicHWTypes());
    EXPECT_FALSE(HWTypeInfoHandler::AllowAddHWTypesFromAllLibraries());
    EXPECT_FALSE(HWTypeInfoHandler::PrintHWDAlarmsAndEvents());
    EXPECT_FALSE(GetPrintHWDAlarmsAndEvents());
    EXPECT_FALSE(HWTypeInfoHandler::HWDShowWarnings());
    LogCapture log;
    HWTypeInfoHandler::ReadSettings();
    EXPECT_EQ(log.Count("Supported hardware definition syntax: 3.23"), 1);
}

TEST_F(HWTypeInfoHandlerTest, GlobalListsGoOnlyInThePhaseThree) {
    for (int32_t phase : {0, 1, 2}) {
        HWTypeInfoHandler::ReleaseGlobalLists(phase);
        EXPECT_NE(lParsedHWUnitInfo, nullptr);
        EXPECT_NE(lCIGIODataCopies, nullptr);
        EXPECT_NE(lRedundancyDataCopies, nullptr);
    }
    const uint8_t bytes[] = {1};
    Into(NewHWByteData(bytes, 1), lCIGIODataCopies);
    HWTypeInfoHandler::ReleaseGlobalLists(3);
    EXPECT_EQ(lParsedHWUnitInfo, nullptr);
    EXPECT_EQ(lCIGIODataCopies, nullptr);
    EXPECT_EQ(lRedundancyDataCopies, nullptr);
    LogCapture log;
    HWTypeInfoHandler::ReadSettings();
    EXPECT_TRUE(Empty(lParsedHWUnitInfo));
}

} // namespace
