#include "source/DataLayer/AppObjects/POU/Queries/kind_tests.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_collections.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"
#include "source/DataLayer/AppObjects/POU/Queries/small_operations.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_lock.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_names.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/Operations/model_fixture_test_util.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <string>

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

CString QueryIdentName(const char* ident) {
    CString text;
    IdentToCString(ident, text);
    return text;
}

TEST(ModelQueries, CheckedKindTestsLookAtTheElementTypeFirst) {
    auto data = Make<SimpleType>("Int");
    auto module = Make<ReusableModType>("Valve");
    auto program = Make<ReusableProgType>("Main");
    auto fbInstance = Make<FBInst>("F");
    auto progInstance = Make<ProgInst>("P");
    auto cmInstance = Make<CMInst>("C");
    int32_t notAnObject[8] = {};
    void* picture = model_fixture::NewPicture(1);
    struct Case {
        const void* object;
        bool type, inst, pou, prog, mod, cm, fb, data, pouInst, progInst, modInst, cmInst, fbInst;
    } cases[] = {
        {data.get(), true, false, false, false, false, false, false, true, false, false, false, false, false},
        {module.get(), true, false, true, false, true, true, false, false, false, false, false, false, false},
        // A program type is a function-block type, a program instance is not a function-block instance.
        {program.get(), true, false, true, true, false, false, true, false, false, false, false, false,
         false},
        {fbInstance.get(), false, true, false, false, false, false, false, false, true, false, false, false,
         true},
        {progInstance.get(), false, true, false, false, false, false, false, false, true, true, false, false,
         false},
        {cmInstance.get(), false, true, false, false, false, false, false, false, true, false, true, true,
         false},
        {picture, false, false, false, false, false, false, false, false, false, false, false, false, false},
        {nullptr, false, false, false, false, false, false, false, false, false, false, false, false, false},
    };
    (void)notAnObject;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(IsObjTypeElement(c.object), c.type);
        EXPECT_EQ(IsObjInstElement(c.object), c.inst);
        EXPECT_EQ(IsPOUTypeObject(c.object), c.pou);
        EXPECT_EQ(IsProgTypeObject(c.object), c.prog);
        EXPECT_EQ(IsModTypeObject(c.object), c.mod);
        EXPECT_EQ(IsCMTypeObject(c.object), c.cm);
        EXPECT_EQ(IsFBTypeObject(c.object), c.fb);
        EXPECT_EQ(IsDataTypeObject(c.object), c.data);
        EXPECT_EQ(IsPOUInstObject(c.object), c.pouInst);
        EXPECT_EQ(IsProgInstObject(c.object), c.progInst);
        EXPECT_EQ(IsModInstObject(c.object), c.modInst);
        EXPECT_EQ(IsCMInstObject(c.object), c.cmInst);
        EXPECT_EQ(IsFBInstObject(c.object), c.fbInst);
    }
    FreeElem(&picture);
}

TEST(ModelQueries, TasksComeFromTextsAndOnlyOrdinaryKindsRunWithOne) {
    auto type = Make<ReusableProgType>("Main");
    auto instance = Make<ProgInst>("P");
    SetWithTaskText(*instance, "Fast.ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    EXPECT_EQ(GetWithTask(*instance).str(), "Fast.ABCDEFGHIJKLMNOPQRSTUVWXY");
    SetWithTaskText(*instance, "Slow");
    EXPECT_EQ(GetWithTask(*instance).str(), "Slow");
    SetWithTaskText(*instance, "");
    EXPECT_EQ(GetWithTask(*instance).str(), "");
    type->SetSubKind(3);
    instance->SetType(type.get());
    SetWithTaskText(*instance, "Slow");
    EXPECT_EQ(GetWithTask(*instance).str(), "");
    instance->SetType(nullptr);
}

TEST(ModelQueries, RenamingAnInstanceRefusesASiblingsName) {
    auto holder = Make<ReusableModType>("Area");
    auto* valve = new CMInst(Id("Valve"));
    holder->AppendCMInst(valve);
    holder->AppendCMInst(new CMInst(Id("Pump")));
    EXPECT_TRUE(RenameChecked(*valve, "VALVE")); // its own name in another case
    EXPECT_EQ(QueryIdentName(valve->OwnIdent()).str(), "VALVE");
    EXPECT_FALSE(RenameChecked(*valve, "pump"));
    EXPECT_FALSE(RenameChecked(*valve, "1Valve"));
    EXPECT_FALSE(RenameChecked(*valve, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG")); // 33 characters
    EXPECT_TRUE(RenameChecked(*valve, "Inlet"));
    EXPECT_EQ(QueryIdentName(valve->OwnIdent()).str(), "Inlet");
}

TEST(ModelQueries, GeneratedNamesNeedTheDoubleUnderscore) {
    auto type = Make<ReusableModType>("Area");
    EXPECT_FALSE(CheckGeneratedNames(*type, "Ladder1_x"));
    EXPECT_FALSE(CheckGeneratedNames(*type, "__Ladder1_x")); // no such block
}

TEST(ModelQueries, MemberNamesAreLookedForInEveryListAndInTheHolderOfASingleProgram) {
    auto area = Make<ReusableModType>("Area");
    area->AppendVariable(new UserDefVar(Id("Level")));
    area->AppendFBInst(new FBInst(Id("Timer")));
    EXPECT_TRUE(IsMemberNameUsed(Id("level"), *area));
    EXPECT_TRUE(IsMemberNameUsed(Id("TIMER"), *area));
    EXPECT_FALSE(IsMemberNameUsed(Id("Other"), *area));
    EXPECT_FALSE(IsMemberNameUsed(Id(""), *area));
}

TEST(ModelQueries, ShortAndLongIdentifiers) {
    EXPECT_TRUE(IsValidShortIdentifier("ABCDEFGHIJKLMNOPQRSTUVWXY")); // 25
    EXPECT_FALSE(IsValidShortIdentifier("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_FALSE(IsValidShortIdentifier("9A"));
    EXPECT_EQ(StripParentheses("(Valve)").str(), "Valve");
    EXPECT_EQ(StripParentheses("Valve").str(), "Valve");
}

TEST(ModelQueries, IOConnectableTypesByTheirIds) {
    const struct {
        int32_t id;
        bool connectable;
        bool value;
    } cases[] = {{100001, true, true},
                 {100002, false, false},
                 {200007, true, true},
                 {200011, true, false},
                 {200012, false, false}};
    for (const auto& c : cases) {
        auto type = Make<SimpleType>("T");
        type->SetTypeId(c.id);
        EXPECT_EQ(IsIOConnectableType(type.get()), c.connectable) << c.id;
        EXPECT_EQ(IsIOConnectableValueType(type.get()), c.value) << c.id;
    }
    EXPECT_FALSE(IsIOConnectableType(nullptr));
}

TEST(ModelQueries, AStringTakesTheLongerDeclaredLength) {
    auto text = Make<SimpleType>("String");
    text->SetTypeCode(8);
    auto other = Make<SimpleType>("Real");
    const auto make = [](const char* name, ObjType* type, int32_t length) {
        auto* v = new UserDefVar(Id(name));
        v->SetTypeNameIdent(Id(name));
        v->SetType(type);
        v->SetStringLength(length);
        return Ptr<UserDefVar>(v);
    };
    auto target = make("Target", text.get(), -1);
    auto shortOne = make("Short", text.get(), 20);
    auto undeclared = make("Undeclared", text.get(), -1);
    auto real = make("Real", other.get(), -1);
    AdoptTypeFrom(*target, *shortOne, *undeclared); // 40 beats 20
    EXPECT_EQ(QueryIdentName(target->GetTypeNameIdent()).str(), "Undeclared");
    EXPECT_FALSE(target->HasStringLength());

    auto second = make("Target2", text.get(), -1);
    AdoptTypeFrom(*second, *real, *shortOne);
    EXPECT_EQ(QueryIdentName(second->GetTypeNameIdent()).str(), "Short");
    EXPECT_EQ(second->GetStringLength(), 20);

    auto third = make("Target3", text.get(), -1);
    AdoptTypeFrom(*third, *real, *real);
    EXPECT_EQ(QueryIdentName(third->GetTypeNameIdent()).str(), "Target3"); // neither matches
}

// Lock answers from a table; every question is allowed unless a test says otherwise.
class TableLocks : public ITypeLockServices {
public:
    TableLocks() { SetTypeLockServices(this); }
    ~TableLocks() override { SetTypeLockServices(nullptr); }
    bool IsProtectedAndNotOverridden(const ObjType& type) override { return type.IsProtected(); }
    bool HasPassword(SourceCodeUnit*) override { return password; }
    int32_t GetProtectionState(SourceCodeUnit*) override { return overridden; }
    bool IsClosedOrReleased(SourceCodeUnit*) override { return closed; }
    bool UserAllowed(const ObjType&) override { return allowed; }
    bool IsPermissionSettingOn() override { return permissionSetting; }
    bool ReservationAllowsChange(SourceCodeUnit*) override { return reservationAllows; }
    bool IsReservedByCurrentUser(SourceCodeUnit*) override { return reservedByMe; }
    int32_t GetProjectState() override { return projectState; }

    bool password = false;
    int32_t overridden = 0;
    bool closed = false;
    bool allowed = true;
    bool permissionSetting = false;
    bool reservationAllows = true;
    bool reservedByMe = true;
    int32_t projectState = 0;
};

TEST(ModelQueries, TheEditingLockTestsInItsOrder) {
    TableLocks locks;
    pou_test::FakeUnit unit;
    auto type = Make<ReusableModType>("Valve");
    type->SetOwningUnit(unit.AsUnit());
    type->SetEditPermitted(true);
    EXPECT_FALSE(IsLockedForEditing(*type, 0));

    const struct {
        const char* what;
        void (*change)(TableLocks&, ObjType&);
        uint32_t flags;
        bool locked;
    } cases[] = {
        {"protected, whatever the flags", [](TableLocks&, ObjType& t) { t.SetProtected(true); }, 0x7F, true},
        {"a password not given", [](TableLocks& l, ObjType&) { l.password = true; }, 0x7F, true},
        {"a password given", [](TableLocks& l, ObjType&) { l.password = true, l.overridden = 1; }, 0, false},
        {"a closed unit", [](TableLocks& l, ObjType&) { l.closed = true; }, 0, true},
        {"a closed unit, bits 4 and 5", [](TableLocks& l, ObjType&) { l.closed = true; }, 0x30, false},
        {"a closed unit, bit 4 alone", [](TableLocks& l, ObjType&) { l.closed = true; }, 0x10, true},
        {"no permission", [](TableLocks& l, ObjType&) { l.allowed = false; }, 0x7F, true},
        {"a lock text", [](TableLocks&, ObjType& t) { t.SetLockText("busy"); }, 0, true},
        {"a lock text, bit 0", [](TableLocks&, ObjType& t) { t.SetLockText("busy"); }, 0x01, false},
        {"not reserved", [](TableLocks& l, ObjType&) { l.permissionSetting = true, l.reservedByMe = false; },
         0, true},
        {"not reserved, bit 2",
         [](TableLocks& l, ObjType&) { l.permissionSetting = true, l.reservedByMe = false; }, 0x04, false},
        {"not reserved, the storage's test",
         [](TableLocks& l, ObjType&) { l.permissionSetting = true, l.reservedByMe = false; }, 0x02, false},
        {"the project closed", [](TableLocks& l, ObjType&) { l.projectState = 2; }, 0x40, true},
        {"not edit-permitted", [](TableLocks&, ObjType& t) { t.SetEditPermitted(false); }, 0, true},
        {"not edit-permitted, bit 6", [](TableLocks&, ObjType& t) { t.SetEditPermitted(false); }, 0x40,
         false},
    };
    for (const auto& c : cases) {
        TableLocks fresh;
        auto subject = Make<ReusableModType>("Valve");
        subject->SetOwningUnit(unit.AsUnit());
        subject->SetEditPermitted(true);
        c.change(fresh, *subject);
        EXPECT_EQ(IsLockedForEditing(*subject, c.flags), c.locked) << c.what;
    }
    SetTypeLockServices(&locks);
    auto function = Make<FuncType>("F");
    function->SetOwningUnit(unit.AsUnit());
    function->SetEditPermitted(true);
    EXPECT_TRUE(IsLockedForEditing(*function, 0x7F));
    auto homeless = Make<ReusableModType>("Nowhere");
    homeless->SetEditPermitted(true);
    EXPECT_TRUE(IsLockedForEditing(*homeless, 0x7F));
}

TEST(ModelQueries, RenamingATypeLeavesInstancesInLockedTypesAlone) {
    model_fixture::FakeUnitContext units;
    TableLocks locks;
    pou_test::FakeUnit unit;
    auto valve = Make<ReusableModType>("Valve");
    auto open = Make<ReusableModType>("Open");
    auto closed = Make<ReusableModType>("Closed");
    for (ReusableModType* t : {valve.get(), open.get(), closed.get()})
        t->SetOwningUnit(unit.AsUnit());
    open->SetEditPermitted(true);
    auto* inOpen = new CMInst(Id("V1"));
    auto* inClosed = new CMInst(Id("V2"));
    for (CMInst* i : {inOpen, inClosed})
        i->SetTypeNameIdent(Id("Valve"));
    open->AppendCMInst(inOpen);
    closed->AppendCMInst(inClosed);
    inOpen->SetType(valve.get());
    inClosed->SetType(valve.get());

    EXPECT_FALSE(RenameType(*valve, "1Bad", true));
    ASSERT_TRUE(RenameType(*valve, "Gate", true));
    EXPECT_EQ(QueryIdentName(valve->OwnIdent()).str(), "Gate");
    EXPECT_EQ(QueryIdentName(inOpen->GetTypeNameIdent()).str(), "Gate");
    EXPECT_EQ(inOpen->GetType(), valve.get()); // bound by name, and the name still fits
    EXPECT_EQ(QueryIdentName(inClosed->GetTypeNameIdent()).str(), "Valve");
    EXPECT_EQ(inClosed->GetType(), valve.get());
    EXPECT_EQ(units.rebuilds, 1);
    inClosed->SetType(nullptr);
}

TEST(ModelQueries, NewModuleTypesNeedAFreeNameAndAnActiveApplication) {
    model_fixture::FakeUnitContext units;
    model_fixture::SmallApplication app{units};
    bool ok = true;
    EXPECT_EQ(CreateReusableModTypeByName("Valve", &ok), nullptr); // no active application
    EXPECT_FALSE(ok);
    units.active = app.unit.AsUnit();
    EXPECT_EQ(CreateReusableModTypeByName("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG", &ok), nullptr);
    EXPECT_FALSE(ok);
    CMType* created = CreateReusableModTypeByName("Valve", &ok);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(ok);
    ASSERT_EQ(units.added.size(), 1u);
    EXPECT_EQ(units.added[0], created);
    delete created;

    CMInst* unnamed = NewUnnamedSingleModule();
    EXPECT_EQ(unnamed->GetName().str(), "Unnamed");
    ASSERT_NE(unnamed->GetType(), nullptr);
    EXPECT_TRUE(unnamed->GetType()->IsSingleModType());
    delete unnamed;
}

TEST(ModelQueries, ANewPictureReplacesTheOldOneAndTheGeneratedVariables) {
    model_fixture::RegisterPictureHandler();
    model_fixture::PictureLog().clear();
    auto type = Make<ReusableModType>("Valve");
    type->AppendSysGenVar(new CompGenVar(Id("Gen")));
    void* first = model_fixture::NewPicture(1);
    SetModTypePicture(*type, first);
    EXPECT_EQ(type->GetPicture(), first);
    EXPECT_EQ(type->CountSysGenVars(), 0);
    SetModTypePicture(*type, first); // the same picture stays
    EXPECT_TRUE(model_fixture::PictureLog().empty());
    void* second = model_fixture::NewPicture(2);
    SetModTypePicture(*type, second);
    EXPECT_EQ(model_fixture::PictureLog(), (std::vector<std::string>{"1:21"}));
    EXPECT_EQ(type->GetPicture(), second);

    auto instance = Make<CMInst>("V1");
    SetCMInstPicture(*instance, model_fixture::NewPicture(3));
    SetCMInstPicture(*instance, nullptr);
    EXPECT_EQ(model_fixture::PictureLog().back(), "3:21");
    EXPECT_EQ(instance->GetPicture(), nullptr);
}

} // namespace
