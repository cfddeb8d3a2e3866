#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"

#include "platform/xml/xml.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"

#include <gtest/gtest.h>

namespace {

using oitest::FakeUnit;
using oitest::Id;
using oitest::OITest;
using oitest::Text;

// A library with the function-block type Pump, whose instance P1 lies in the control-module type
// Station; Station holds the control module Sub with a single module type.
class OITypeChecksTest : public OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        library.name = "Lib1";
        library.application = false;
        library.protectionText = "secret";
        pump = new FBType(Id("Pump"));
        pump->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
        station = new ReusableModType(Id("Station"));
        station->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
        instance = new FBInst(Id("P1"));
        instance->SetType(pump);
        station->AppendFBInst(instance);
        auto* sub = new CMInst(Id("Sub"));
        subType = new SingleModType(Id("Sub"));
        sub->SetSingleType(subType);
        station->AppendCMInst(sub);
    }
    void TearDown() override {
        SetInsertedObjectGuid(GUID{});
        delete station;
        delete pump;
        OITest::TearDown();
    }
    platform::xml::Node Probe(OIComponent& component, const char* attributes) {
        CString text = CString("<Probe xmlns=\"TavSourceCodeSchema3_0\" Name=\"P\" ") + attributes +
                       "><Item Direction=\"in\"/></Probe>";
        platform::xml::Node root = component.ParseOpenIFDocument(text);
        EXPECT_TRUE(root) << component.GetMessage().GetString();
        return root;
    }

    FakeUnit library;
    FBType* pump = nullptr;
    ReusableModType* station = nullptr;
    FBInst* instance = nullptr;
    SingleModType* subType = nullptr;
};

TEST_F(OITypeChecksTest, ProtectedTypesAreRefusedUnlessTheScopeOverrides) {
    model.protectedTypes.insert(pump);
    OpenIF scope(false);
    OIComponent writing(&scope);
    EXPECT_EQ(writing.CheckTypeModifiable(pump, true), E_ACCESSDENIED);
    EXPECT_EQ(writing.GetMessage(), Text(kOIMsgTypeProtectedWrite));
    OIComponent reading(&scope);
    EXPECT_EQ(reading.CheckTypeModifiable(pump, false), E_ACCESSDENIED);
    EXPECT_EQ(reading.GetMessage(), Text(kOIMsgTypeProtectedRead));

    scope.SetProtectionOverride(true);
    EXPECT_EQ(OIComponent(&scope).CheckTypeModifiable(pump, true), S_OK);
    // Past the protection the unit's checks follow.
    library.open = false;
    OIComponent closed(&scope);
    EXPECT_EQ(closed.CheckTypeModifiable(pump, true), OI_E_STATE);
    EXPECT_EQ(closed.GetMessage(), Text(kOIMsgUnitNotOpen));
}

TEST_F(OITypeChecksTest, InstancesAndSignalsAreCheckedThroughTheTypeThatHoldsThem) {
    model.protectedTypes.insert(station);
    OpenIF scope(false);
    OIComponent component(&scope);
    EXPECT_EQ(component.CheckInstanceModifiable(instance), E_ACCESSDENIED);
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgTypeProtectedWrite));
    model.protectedTypes.clear();
    EXPECT_EQ(OIComponent(&scope).CheckInstanceModifiable(instance), S_OK);
    OIComponent none(&scope);
    EXPECT_EQ(none.CheckInstanceModifiable(nullptr), OI_E_DOESNTEXIST);
}

TEST_F(OITypeChecksTest, StoredPasswordTextsMustMatchTheUnits) {
    OpenIF scope(true);
    OIComponent component(&scope);
    EXPECT_EQ(component.CheckEncryptedPassword(pump, Probe(component, "")), S_OK);
    EXPECT_EQ(component.CheckEncryptedPassword(pump, Probe(component, "EncPassword=\"secret\"")), S_OK);

    platform::xml::Node wrong = Probe(component, "EncPassword=\"guess\"");
    EXPECT_EQ(component.CheckEncryptedPassword(pump, wrong), OI_E_DECRYPTION);
    EXPECT_EQ(component.GetResult(), E_FAIL);

    // The type being inserted, or a single module inside it, may bring a text of its own.
    SetInsertedObjectGuid(pump->GUIDRef());
    EXPECT_EQ(OIComponent(&scope).CheckEncryptedPassword(pump, wrong), S_OK);
    SetInsertedObjectGuid(station->GUIDRef());
    EXPECT_EQ(OIComponent(&scope).CheckEncryptedPassword(subType, wrong), S_OK);
    EXPECT_EQ(OIComponent(&scope).CheckEncryptedPassword(pump, wrong), OI_E_DECRYPTION);

    // Outside the storage's passes nothing is compared.
    OpenIF automation(false);
    EXPECT_EQ(OIComponent(&automation).CheckEncryptedPassword(pump, wrong), S_OK);

    // An element that has no such attribute at all cannot be judged.
    EXPECT_THROW(OIComponent(&scope).CheckEncryptedPassword(pump, wrong.FirstChild()), OpenIFError);
}

} // namespace
