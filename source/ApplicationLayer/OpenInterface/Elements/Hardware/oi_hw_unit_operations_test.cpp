#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit_operations.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_hardware_translation.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_model_hardware.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_hw_insert_operations.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operations_test_util.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_param_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_type_lookup.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CC_Objects::IHWUnit;
using hw_model_testing::TypeSpec;
using oihw::MessageCount;
using oitest::Text;

OIHWTypeArgument TypeText(const char* text) {
    OIHWTypeArgument argument;
    argument.text = text;
    return argument;
}

OIHWTypeArgument TypeNumber(uint32_t number, uint16_t variantType = OIHWTypeArgument::kInt32) {
    OIHWTypeArgument argument;
    argument.variantType = variantType;
    argument.number = number;
    return argument;
}

class OIHWUnitOperationsTest : public oihw::OIHardwareTest {
protected:
    // Controller C1 whose positions 0 to 3 take the module type 0x0A000001 ("Module").
    void SetUp() override {
        OIHardwareTest::SetUp();
        controller = NamedController("C1");
        TypeSpec module;
        module.code = 0x0A000001;
        module.description = "Module";
        module.extend = hw_model_testing::WithParams({{.name = "Gain", .value = 2, .limits = {0, 9, 0, 9}}});
        moduleType = Type(module);
        TypeSpec top;
        top.code = 0x0F100000;
        top.description = "Controller";
        top.subUnits = {{0x0A000001, {0, 1, 2, 3}}};
        CCO_HWConfiguration* configuration = Configuration(Type(top), controller);
        top_ = configuration->GetTopHWUnit();
    }

    HRESULT New(const char* path, const OIHWTypeArgument& type, const std::string& content = "",
                const char* qualifier = "") {
        return NewHardwareUnit(&scope, path, type, qualifier, CString(content.c_str()), "", &messages);
    }

    OpenIF scope{false};
    std::u16string messages;
    ControlSystem* controller = nullptr;
    IHWUnit* top_ = nullptr;
    IHWTypeInfo* moduleType = nullptr;
};

TEST_F(OIHWUnitOperationsTest, TypesResolveByNumberNameOrNothing) {
    IHWTypeInfo* type = nullptr;
    EXPECT_EQ(ResolveHardwareType(top_, "", 0x0A000001, "", type), 0);
    EXPECT_EQ(type, moduleType);
    EXPECT_EQ(ResolveHardwareType(top_, "MODULE", 0, "", type), 0) << "names match without regard to case";
    EXPECT_EQ(type, moduleType);
    EXPECT_EQ(ResolveHardwareType(top_, "167772161", 0, "", type), 2003)
        << "a number given as text is a type name";
    EXPECT_EQ(type, nullptr);
    EXPECT_EQ(ResolveHardwareType(top_, "Module", 0, "Lib 9.0-0", type), 2003) << "another library";
    EXPECT_EQ(ResolveHardwareType(top_, "", 0x0A000009, "", type), 2003);
}

TEST_F(OIHWUnitOperationsTest, NewUnitsTakeTheirContent) {
    ASSERT_EQ(New("C1.2", TypeText("Module"),
                  "<HWUnit xmlns=\"TavOpenIFSchema3_0\" InstanceName=\"Pump\"><ParameterSettings>"
                  "<ParameterSetting Name=\"Gain\" Value=\"5\"/><ParameterSetting Name=\"Nope\" Value=\"5\"/>"
                  "</ParameterSettings></HWUnit>"),
              S_OK)
        << scope.GetMessage();
    EXPECT_EQ(MessageCount(messages), 1);
    IHWUnit* unit = top_->FindChildAtPosition(2);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetInstanceName(), "Pump");
    EXPECT_EQ(scope.GetHWUnitInWork(), CCO_HWUnit::From(top_)) << "the parent is saved afterwards";

    ASSERT_EQ(New("C1.3", TypeNumber(0x0A000001, OIHWTypeArgument::kUInt32)), S_OK);
    EXPECT_EQ(MessageCount(messages), 0) << "an empty content gives an empty messages document";
    EXPECT_FALSE(messages.empty());
}

TEST_F(OIHWUnitOperationsTest, NewUnitsAreRefusedWithTheirCodes) {
    ASSERT_EQ(New("C1.1", TypeText("Module")), S_OK);
    struct Case {
        const char* path;
        OIHWTypeArgument type;
        HRESULT code;
        uint32_t message;
    };
    const Case cases[] = {
        {"C1.1", TypeText("Module"), OI_E_ALREADYEXIST, kOIMsgHWUnitExists},
        {"C1.2", TypeText("Nothing"), OI_E_TYPE, kOIMsgBadHWType},
        {"C1.2", TypeNumber(7, 5), OI_E_TYPE, kOIMsgBadHWType},
        {"C1.9", TypeText("Module"), E_FAIL, kOIMsgPositionRefused},
        {"C1.1.1.1", TypeText("Module"), OI_E_PATH, kOIMsgBadPath},
        {"C1", TypeText("Module"), OI_E_PATH, kOIMsgBadPath},
        {"C9.1", TypeText("Module"), OI_E_DOESNTEXIST, kOIMsgNoController},
    };
    for (const Case& c : cases) {
        messages = u"untouched";
        EXPECT_EQ(New(c.path, c.type), c.code) << c.path;
        EXPECT_EQ(scope.GetMessage(), Text(c.message)) << c.path;
        EXPECT_TRUE(messages.empty()) << c.path;
    }
    EXPECT_EQ(NewHardwareUnit(&scope, "C1.2", TypeText("Module"), "", "", "", nullptr), E_INVALIDARG);
}

TEST_F(OIHWUnitOperationsTest, ValidPositionsAreThoseThatTakeTheType) {
    ASSERT_EQ(New("C1.1", TypeText("Module")), S_OK);
    XMLTextWriter writer;
    ASSERT_EQ(GetValidHardwarePositions(&scope, top_, TypeNumber(0x0A000001), "", writer), S_OK);
    const std::string text = writer.GetText();
    EXPECT_NE(text.find("<HWPosition Value=\"2\"/>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<HWPosition Value=\"1\"/>"), std::string::npos) << "position 1 is taken";
    EXPECT_NE(text.find("<HWPosition Value=\"3\"/>"), std::string::npos);

    XMLTextWriter refused;
    EXPECT_EQ(GetValidHardwarePositions(&scope, top_, TypeNumber(1, 5), "", refused), OI_E_TYPE);
    EXPECT_EQ(GetValidHardwarePositions(&scope, top_, TypeNumber(0), "", refused), OI_E_TYPE);
    EXPECT_EQ(GetValidHardwarePositions(&scope, nullptr, TypeNumber(0x0A000001), "", refused), OI_E_PATH);
}

TEST_F(OIHWUnitOperationsTest, UnitsMoveUnderTheirParent) {
    RegisterOIModelHardware();
    ASSERT_EQ(New("C1.1", TypeText("Module")), S_OK);
    ASSERT_EQ(New("C1.2", TypeText("Module")), S_OK);
    IHWUnit* first = top_->FindChildAtPosition(1);
    IHWUnit* second = top_->FindChildAtPosition(2);
    first->SetInstanceName("First");

    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.1", "C1.3", false), S_OK) << scope.GetMessage();
    EXPECT_EQ(top_->FindChildAtPosition(3), first);
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.3", "C1.2", false), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgPositionRefused));
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.3", "C1.3", false), E_FAIL) << "its own position is taken";
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.3", "C1.2", true), S_OK) << scope.GetMessage();
    EXPECT_EQ(top_->FindChildAtPosition(2), first);
    EXPECT_EQ(top_->FindChildAtPosition(3), second);

    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.2", "C2.1", false), OI_E_PATH);
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.2", "C1.3.0", false), OI_E_PATH) << "another parent";
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.7", "C1.1", false), OI_E_DOESNTEXIST);
    EXPECT_EQ(MoveHardwareUnitTo(&scope, "C1.2", "C1.9", false), E_FAIL) << "a position the parent lacks";
    EXPECT_EQ(top_->FindChildAtPosition(2), first);
    SetOIHardwareModel(nullptr);
}

// A module with a sub-module at 1 and a plain module at 2; the unit at 1 turned into its redundant
// pair's primary on request.
class OIHWUnitRemovalTest : public OIHWUnitOperationsTest {
protected:
    void SetUp() override {
        OIHWUnitOperationsTest::SetUp();
        RegisterOIModelHardware();
        TypeSpec sub;
        sub.code = 0x0A000002;
        sub.description = "Sub";
        TypeSpec holder;
        holder.code = 0x0A000004;
        holder.description = "Holder";
        holder.subUnits = {{0x0A000002}};
        TypeSpec other;
        other.code = 0x0A000003;
        other.description = "Other";
        other.extend = [](HWUnitInfo* record) { record->puHWExtConfigInfo = NewHWExtConfigInfo(1, 0, 0, 0); };
        // A rack makes its sub-units itself, read-only.
        TypeSpec rack;
        rack.code = 0x0A000005;
        rack.description = "Rack";
        rack.subUnits = {{0x0A000002}};
        rack.extend = [](HWUnitInfo* record) { record->AutoCreateSubUnits = 2; };
        TypeSpec top;
        top.code = 0x0F100001;
        top.subUnits = {{0x0A000004, {1, 2, 3}},
                        {0x0A000003, {2, 3}},
                        {0x0A000001, {0, 1, 2, 3}, {}, 0, {0}},
                        {0x0A000005, {3}}};
        otherType = Type(other);
        IHWTypeInfo* holderType = Type(holder);
        subType = Type(sub);
        rackType = Type(rack);
        CCO_HWConfiguration* configuration = Configuration(Type(top), NamedController("C2"));
        tree = configuration->GetTopHWUnit();
        ASSERT_TRUE(tree->AddHWUnit(1, holderType, 1));
        ASSERT_TRUE(tree->FindChildAtPosition(1)->AddHWUnit(0, subType, 0));
        ASSERT_TRUE(tree->AddHWUnit(2, holderType, 2));
        ASSERT_TRUE(tree->AddHWUnit(0, moduleType, 0));
    }
    void TearDown() override {
        SetHWTypeInfoLookup(nullptr);
        SetOIStorageCalls(nullptr);
        SetOIHardwareModel(nullptr);
        OIHWUnitOperationsTest::TearDown();
    }
    void ReserveByOther(IHWUnit* unit) {
        storage.states[GetOIHardwareModel().GetReservationOwner(CCO_HWUnit::From(unit))] =
            OIReservationState::ReservedByOther;
    }

    IHWUnit* tree = nullptr;
    IHWTypeInfo* otherType = nullptr;
    IHWTypeInfo* subType = nullptr;
    IHWTypeInfo* rackType = nullptr;
};

TEST_F(OIHWUnitRemovalTest, UnitsAreDeletedWithTheirSubUnits) {
    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.1", false), S_OK) << scope.GetMessage();
    EXPECT_EQ(tree->FindChildAtPosition(1), nullptr);
    EXPECT_NE(tree->FindChildAtPosition(2), nullptr);
    EXPECT_EQ(scope.GetHWUnitInWork(), CCO_HWUnit::From(tree)) << "the parent is saved afterwards";

    struct Case {
        const char* path;
        bool redundantOnly;
        HRESULT code;
        uint32_t message;
    };
    const Case cases[] = {
        {"C2.1", false, OI_E_DOESNTEXIST, kOIMsgNoHWUnit},
        {"C2.2", true, OI_E_DOESNTEXIST, kOIMsgNoHWUnit}, // not one of a redundant pair
        {"C2", false, OI_E_PATH, kOIMsgBadPath},
        {"C9.2", false, OI_E_DOESNTEXIST, kOIMsgNoController},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeleteHardwareUnit(&scope, c.path, c.redundantOnly), c.code) << c.path;
        EXPECT_EQ(scope.GetMessage(), Text(c.message)) << c.path;
    }
    EXPECT_NE(tree->FindChildAtPosition(2), nullptr);
}

TEST_F(OIHWUnitRemovalTest, RefusedDeletesLeaveTheTree) {
    IHWUnit* holder = tree->FindChildAtPosition(1);
    ReserveByOther(holder->FindChildAtPosition(0));
    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.1", false), OI_E_RESERVATION) << "a sub-unit held by another";
    EXPECT_EQ(tree->FindChildAtPosition(1), holder);
    EXPECT_NE(holder->FindChildAtPosition(0), nullptr);

    storage.states.clear();
    holder->SetUnitKind(2);
    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.1.0", false), E_ACCESSDENIED) << "the parent is closed";
    EXPECT_NE(scope.GetMessage().Find("C2.1"), -1) << scope.GetMessage();
    EXPECT_NE(holder->FindChildAtPosition(0), nullptr);
}

// A unit of a kind the open interface does not know is not open to it, whether it is the parent of
// the unit to delete or, when only the redundancy goes, the unit itself.
TEST_F(OIHWUnitRemovalTest, OnlyUnitsOpenToTheInterfaceAreChanged) {
    IHWUnit* holder = tree->FindChildAtPosition(1);
    IHWUnit* single = tree->FindChildAtPosition(2);
    single->SetRedundancyState(2);
    single->SetHWUnitBackupPosition(3);
    for (uint32_t kind : {2u, 3u, 7u}) {
        holder->SetUnitKind(kind);
        EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.1.0", false), E_ACCESSDENIED) << kind;
        EXPECT_NE(scope.GetMessage().Find("C2.1"), -1) << scope.GetMessage();
        single->SetUnitKind(kind);
        EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.2", true), E_ACCESSDENIED) << kind;
    }
    EXPECT_NE(holder->FindChildAtPosition(0), nullptr);
    EXPECT_TRUE(single->IsRedundant());
    holder->SetUnitKind(1);
    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.1.0", false), S_OK) << scope.GetMessage();
    single->SetUnitKind(1);
    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.2", true), S_OK) << scope.GetMessage();
}

// A unit at a position that its parent's type fixes is not removable; below a unit whose type makes its
// sub-units read-only none is, unless the scope configures by IEC 61850.
TEST_F(OIHWUnitRemovalTest, FixedAndReadOnlySubUnitsStay) {
    ASSERT_TRUE(tree->AddHWUnit(3, rackType, 3));
    IHWUnit* rack = tree->FindChildAtPosition(3);
    if (rack->FindChildAtPosition(0) == nullptr) {
        ASSERT_TRUE(rack->AddHWUnit(0, subType, 0));
    }

    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.0", false), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgHWUnitLocked));
    EXPECT_NE(tree->FindChildAtPosition(0), nullptr);
    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.3.0", false), E_ACCESSDENIED);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgHWUnitLocked));
    EXPECT_NE(rack->FindChildAtPosition(0), nullptr);

    scope.SetIEC61850Conf(true);
    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.0", false), E_FAIL) << "fixed whatever the configuration";
    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.3.0", false), S_OK) << scope.GetMessage();
    EXPECT_EQ(rack->FindChildAtPosition(0), nullptr);
    scope.SetIEC61850Conf(false);
    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.3", false), S_OK) << "the rack itself stands in an open unit";
}

TEST_F(OIHWUnitRemovalTest, ARedundantPairTurnsBackIntoOneUnit) {
    IHWUnit* unit = tree->FindChildAtPosition(2);
    unit->SetRedundancyState(2);
    unit->SetHWUnitBackupPosition(3);
    EXPECT_EQ(DeleteHardwareUnit(&scope, "C2.2", true), S_OK) << scope.GetMessage();
    EXPECT_EQ(tree->FindChildAtPosition(2), unit);
    EXPECT_FALSE(unit->IsRedundant());
    EXPECT_EQ(unit->GetHWUnitBackupPosition(), -1);
    EXPECT_EQ(scope.GetHWUnitInWork(), CCO_HWUnit::From(unit));
}

TEST_F(OIHWUnitRemovalTest, ReplacedTypesKeepTheSubUnitsTheyTake) {
    IHWUnit* holder = tree->FindChildAtPosition(2);
    holder->SetInstanceName("Kept");
    ASSERT_EQ(ReplaceHardwareUnitType(&scope, "C2.2", TypeText("Other"), ""), S_OK) << scope.GetMessage();
    EXPECT_EQ(tree->FindChildAtPosition(2), holder) << "the unit itself stays";
    EXPECT_EQ(holder->GetHWTypeInfo(), otherType);
    EXPECT_EQ(GetHWTypeIdText(*holder), "167772163");
    EXPECT_EQ(holder->GetInstanceName(), "Kept");

    struct Case {
        const char* path;
        OIHWTypeArgument type;
        HRESULT code;
        uint32_t message;
    };
    const Case cases[] = {
        {"C2.1", TypeText("Other"), OI_E_PATH, kOIMsgPositionRefused}, // the parent refuses it there
        {"C2.1", TypeText("Nothing"), OI_E_DOESNTEXIST, kOIMsgHWTypeNotPlaceable},
        {"C2.1", TypeNumber(7, 5), OI_E_TYPE, kOIMsgBadHWType},
        {"C2.0", TypeText("Holder"), OI_E_PATH, kOIMsgHWUnitLocked}, // fixed at its position
        {"C2.3", TypeText("Other"), OI_E_DOESNTEXIST, kOIMsgNoHWUnit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceHardwareUnitType(&scope, c.path, c.type, ""), c.code) << c.path;
        EXPECT_EQ(scope.GetMessage(), Text(c.message)) << c.path;
    }
    IHWUnit* first = tree->FindChildAtPosition(1);
    EXPECT_NE(first->GetHWTypeInfo(), otherType);
    ReserveByOther(first->FindChildAtPosition(0));
    EXPECT_EQ(ReplaceHardwareUnitType(&scope, "C2.1", TypeText("Nothing"), ""), OI_E_RESERVATION)
        << "a sub-unit's reservation is checked before the type is looked up";
}

TEST_F(OIHWUnitRemovalTest, ExternallyConfigurableUnitsAreThoseWhoseTypeSaysSo) {
    ASSERT_EQ(ReplaceHardwareUnitType(&scope, "C2.2", TypeText("Other"), ""), S_OK) << scope.GetMessage();
    const struct {
        const char* path;
        bool configurable;
    } cases[] = {{"C2.2", true}, {"C2.1", false}, {"C2.3", false},
                 {"C2", false},  {"C9.2", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsExternallyConfigurableHWUnitPath(c.path), c.configurable) << c.path;
    tree->FindChildAtPosition(2)->SetUnitKind(2);
    EXPECT_FALSE(IsExternallyConfigurableHWUnitPath("C2.2")) << "a unit closed to the open interface";
}

IHWTypeInfo* gHolderType = nullptr;

// The storage's read of a unit: the registered reader of the stored document; the controller's
// hardware libraries know the holder type.
TEST_F(OIHWUnitRemovalTest, StoredUnitsAreInsertedBelowTheirParent) {
    oitest::RegisterLaxSourceCodeSchema();
    IHWUnit* stored = tree->FindChildAtPosition(2);
    gHolderType = stored->GetHWTypeInfo();
    SetHWTypeInfoLookup([](ControlSystem*, const GUID&) { return gHolderType; });
    GUID guid{};
    ASSERT_TRUE(GuidFromString("3a0b0c0d-1111-2222-3333-444455556666", &guid));
    stored->SetHWUnitGuid(guid);
    stored->SetInstanceName("Stored");
    OpenIF storageScope(true);
    XMLTextWriter writer;
    ASSERT_EQ(GetHardwareUnit(&storageScope, controller, stored, false, writer), S_OK);
    const std::string document = writer.GetText();
    ASSERT_EQ(DeleteHardwareUnit(&scope, "C2.2", false), S_OK);

    oiunitchange::RecordingStorageCalls engine;
    engine.readHWUnit = [&](CCO_HWUnit* unit, CString& error) {
        platform::xml::Document parsed;
        EXPECT_TRUE(parsed.LoadXml(document));
        return ReadOIHWUnitDocument(*unit, parsed.DocumentElement(), error);
    };
    SetOIStorageCalls(&engine);
    const char* guidText = "{3A0B0C0D-1111-2222-3333-444455556666}";
    EXPECT_EQ(InsertHardwareUnit(&scope, "C2", guidText), S_OK) << scope.GetMessage();
    IHWUnit* inserted = tree->FindChildAtPosition(2);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetHWUnitGuid(), guid);
    EXPECT_EQ(inserted->GetInstanceName(), "Stored");
    EXPECT_FALSE(inserted->HasUndefinedType());

    const uint32_t children = tree->GetNumberOfChildUnits();
    struct Case {
        const char* parent;
        const char* guid;
        HRESULT code;
    };
    const Case cases[] = {
        {"C9", guidText, OI_E_PATH},
        {"C2.7", guidText, OI_E_PATH},
        {"C2", "00000000-0000-0000-0000-000000000000", OI_E_GUID},
        {"C2", "no guid", OI_E_GUID},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertHardwareUnit(&scope, c.parent, c.guid), c.code) << c.parent << " " << c.guid;
    // A read the storage refuses leaves no half-read unit behind.
    engine.readHWUnit = [](CCO_HWUnit*, CString& error) {
        error = "no such unit";
        return oiunitchange::kStorageRefused;
    };
    EXPECT_EQ(InsertHardwareUnit(&scope, "C2", "4a0b0c0d-1111-2222-3333-444455556666"),
              MapStorageError(oiunitchange::kStorageRefused));
    EXPECT_EQ(scope.GetMessage(), "no such unit");
    EXPECT_EQ(tree->GetNumberOfChildUnits(), children);

    // A unit whose type no library knows is not kept.
    engine.readHWUnit = [&](CCO_HWUnit* unit, CString& error) {
        platform::xml::Document parsed;
        EXPECT_TRUE(parsed.LoadXml(document));
        return ReadOIHWUnitDocument(*unit, parsed.DocumentElement(), error);
    };
    SetHWTypeInfoLookup(nullptr);
    ASSERT_EQ(DeleteHardwareUnit(&scope, "C2.2", false), S_OK);
    EXPECT_EQ(InsertHardwareUnit(&scope, "C2", guidText), OI_E_TYPE);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgUndefinedHWType));
    EXPECT_EQ(tree->FindChildAtPosition(2), nullptr);
    SetOIStorageCalls(nullptr);
}

} // namespace
