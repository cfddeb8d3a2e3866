#include "source/DataLayer/AppObjects/POU/Base/change_report.h"

#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using pou_test::FakeUnit;
using pou_test::FakeUnitServices;
using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

class ChangeReports : public ::testing::Test {
protected:
    ~ChangeReports() override { SetChangeTracking(true); }
    FakeUnitServices services;
    FakeUnit app;
};

TEST_F(ChangeReports, AChangeDeepInsideSingleModulesMarksTheApplication) {
    Ptr<RootModType> root(new RootModType(Id("App")));
    root->SetOwningUnit(app.AsUnit());
    SingleModType* outerType = pou_test::AddSubModule(root.get(), "Outer");
    SingleModType* innerType = pou_test::AddSubModule(outerType, "Inner");

    ReportChange(innerType, kChangeEdit);
    EXPECT_EQ(app.changes, 1);
}

TEST_F(ChangeReports, StampsMoveByCode) {
    Ptr<SimpleType> type(new SimpleType(Id("T")));
    type->SetOwningUnit(app.AsUnit());
    const struct {
        int32_t code;
        bool newTime, interfaceMoves;
    } cases[] = {{kChangeEdit, true, false},
                 {kChangeRevision, false, false},
                 {kChangeStructural, true, true},
                 {kChangeStructuralRevision, false, true}};
    for (const auto& c : cases) {
        type->GetDeclarationStamp() = ChangeStamp();
        type->GetInterfaceStamp() = ChangeStamp();
        type->BuildMemberIndex();
        SetPendingRevision();
        const uint32_t revision = GetTypeChangeCount() + 1;
        ReportChange(type.get(), c.code);
        EXPECT_EQ(GetTypeChangeCount(), revision) << c.code;
        EXPECT_EQ(type->GetDeclarationStamp().ModelVersion(), static_cast<int32_t>(revision)) << c.code;
        EXPECT_EQ(type->GetDeclarationStamp().IsValid(), c.newTime) << c.code;
        EXPECT_EQ(type->GetInterfaceStamp().ModelVersion(),
                  c.interfaceMoves ? static_cast<int32_t>(revision) : 0)
            << c.code;
    }
    EXPECT_EQ(app.changes, 4);
}

TEST_F(ChangeReports, AReusableTypeWithoutUnitStillGetsItsStamps) {
    Ptr<SimpleType> type(new SimpleType(Id("T")));
    SetPendingRevision();
    type->ReportChange(true);
    EXPECT_EQ(type->GetInterfaceStamp().ModelVersion(), static_cast<int32_t>(GetTypeChangeCount()));
    EXPECT_EQ(app.changes, 0);
}

TEST_F(ChangeReports, WithTrackingOffOnlyTheUnitIsMarked) {
    int32_t limit = 1;
    SetSymTableMinLimitSource(&limit);
    Ptr<StructType> type(new StructType(Id("T")));
    type->SetOwningUnit(app.AsUnit());
    auto* component = new StructComponent(Id("c"));
    type->AppendComponent(component);
    type->BuildMemberIndex();
    ASSERT_TRUE(type->HasMemberIndex());
    const int32_t before = type->GetInterfaceStamp().ModelVersion();
    SetPendingRevision();
    SetChangeTracking(false);
    ReportChange(type.get(), kChangeStructural);
    EXPECT_EQ(app.changes, 1);
    EXPECT_EQ(type->GetInterfaceStamp().ModelVersion(), before);
    EXPECT_TRUE(type->HasMemberIndex());
    SetChangeTracking(true);
    ReportChange(type.get(), kChangeStructural);
    EXPECT_FALSE(type->HasMemberIndex());
    SetSymTableMinLimitSource(nullptr);
}

TEST_F(ChangeReports, OneCompileRevisionIsCountedOnce) {
    Ptr<SimpleType> a(new SimpleType(Id("A")));
    const uint32_t count = GetTypeChangeCount();
    SetPendingRevision();
    ReportChange(a.get(), kChangeEdit);
    ReportChange(a.get(), kChangeEdit);
    EXPECT_EQ(GetTypeChangeCount(), count + 1);
}

TEST_F(ChangeReports, CodesOutsideTheRangeChangeNothing) {
    Ptr<SimpleType> type(new SimpleType(Id("T")));
    type->SetOwningUnit(app.AsUnit());
    const ChangeStamp before = type->GetDeclarationStamp();
    for (int32_t code : {0, 5, -1})
        ReportChange(type.get(), code);
    EXPECT_EQ(app.changes, 0);
    EXPECT_TRUE(type->GetDeclarationStamp() == before);
}

TEST_F(ChangeReports, UndefinedPlaceholdersCarryTheNewestRevision) {
    Ptr<SimpleType> undefined(new SimpleType(Id("<Undefined>")));
    Ptr<FBType> undefinedFB(new FBType(Id("<Undefined>")));
    SetPlaceholderTypes(kIdClassData, undefined.get(), nullptr);
    SetPlaceholderTypes(kIdClassFB, undefinedFB.get(), nullptr);
    const uint32_t count = GetTypeChangeCount();
    InvalidateUndefinedPlaceholders();
    EXPECT_EQ(GetTypeChangeCount(), count + 1);
    EXPECT_EQ(undefined->GetInterfaceStamp().ModelVersion(), static_cast<int32_t>(count + 1));
    EXPECT_EQ(undefinedFB->GetInterfaceStamp().ModelVersion(), static_cast<int32_t>(count + 1));
    // An edit of a placeholder moves its interface stamp as well.
    SetPendingRevision();
    ReportChange(undefined.get(), kChangeEdit);
    EXPECT_EQ(undefined->GetInterfaceStamp().ModelVersion(), static_cast<int32_t>(count + 2));
    SetPlaceholderTypes(kIdClassData, nullptr, nullptr);
    SetPlaceholderTypes(kIdClassFB, nullptr, nullptr);
}

TEST_F(ChangeReports, TheTypeChangeCountOnlyGrows) {
    Ptr<SimpleType> type(new SimpleType(Id("T")));
    type->SetOwningUnit(app.AsUnit());
    uint32_t count = GetTypeChangeCount();
    int32_t declaration = type->GetDeclarationStamp().ModelVersion();
    // Each step may raise the count by the one pending step at most, and never lowers it or a stamp.
    const auto expectGrowth = [&](const char* step, bool pending) {
        EXPECT_EQ(GetTypeChangeCount(), count + (pending ? 1 : 0)) << step;
        EXPECT_GE(type->GetDeclarationStamp().ModelVersion(), declaration) << step;
        count = GetTypeChangeCount();
        declaration = type->GetDeclarationStamp().ModelVersion();
    };
    for (int32_t code = kChangeEdit; code <= kChangeStructuralRevision; ++code) {
        SetPendingRevision();
        ReportChange(type.get(), code);
        expectGrowth("a report commits the pending step", true);
        ReportChange(type.get(), code);
        expectGrowth("a second report finds nothing pending", false);
    }
    SetPendingRevision();
    Ptr<SimpleType> fresh(new SimpleType(Id("U")));
    expectGrowth("a new type commits the pending step", true);
    InvalidateUndefinedPlaceholders();
    ReportChange(fresh.get(), kChangeEdit);
    expectGrowth("a compile's step is counted once", true);
    SetPendingRevision();
    SetChangeTracking(false);
    ReportChange(type.get(), kChangeStructural);
    expectGrowth("without tracking nothing is committed", false);
    SetChangeTracking(true);
    type->GetDeclarationStamp().SetChangeCount(1);
    expectGrowth("a stamp is never set back", false);
    MarkTypeChanged(type.get(), false, false);
    expectGrowth("the editor's marking commits the step left pending", true);
    ResetRevisionCounters();
    expectGrowth("setting the model up again does not set the count back", false);
}

// Counts what it hears; may leave while it is told.
class CountingListener : public IChangeReportListener {
public:
    void TypeChanged(SourceCodeUnit* unit, ObjType* type, int32_t code) override {
        ++reports;
        lastUnit = unit;
        lastType = type;
        lastCode = code;
        if (leaveWhenTold)
            RemoveChangeReportListener(this);
    }
    int reports = 0;
    SourceCodeUnit* lastUnit = nullptr;
    ObjType* lastType = nullptr;
    int32_t lastCode = 0;
    bool leaveWhenTold = false;
};

TEST_F(ChangeReports, AListenerHearsEachReportOnceWithItsUnitTypeAndCode) {
    Ptr<RootModType> root(new RootModType(Id("App")));
    root->SetOwningUnit(app.AsUnit());
    SingleModType* inner = pou_test::AddSubModule(root.get(), "Inner");
    CountingListener listener;
    AddChangeReportListener(&listener);
    AddChangeReportListener(&listener);

    ReportChange(inner, kChangeStructuralRevision);
    EXPECT_EQ(listener.reports, 1);
    EXPECT_EQ(listener.lastUnit, app.AsUnit());
    EXPECT_EQ(listener.lastType, inner);
    EXPECT_EQ(listener.lastCode, kChangeStructuralRevision);

    // Code 0 reports nothing; with tracking off the listener still hears of the change.
    ReportChange(inner, 0);
    SetChangeTracking(false);
    ReportChange(inner, kChangeEdit);
    EXPECT_EQ(listener.reports, 2);

    RemoveChangeReportListener(&listener);
    ReportChange(inner, kChangeEdit);
    EXPECT_EQ(listener.reports, 2);
}

TEST_F(ChangeReports, AListenerThatLeavesWhileToldDoesNotStopTheOthers) {
    Ptr<SimpleType> type(new SimpleType(Id("T")));
    CountingListener leaving, staying;
    leaving.leaveWhenTold = true;
    AddChangeReportListener(&leaving);
    AddChangeReportListener(&staying);
    ReportChange(type.get(), kChangeEdit);
    ReportChange(type.get(), kChangeEdit);
    EXPECT_EQ(leaving.reports, 1);
    EXPECT_EQ(staying.reports, 2);
    RemoveChangeReportListener(&staying);
}

} // namespace
