#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_content.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"
#include "source/DataLayer/AppObjects/POU/Binding/placeholder_types.h"
#include "source/DataLayer/AppObjects/POU/Binding/type_binding.h"
#include "source/DataLayer/AppObjects/POU/Binding/type_change_tracker.h"

#include "runtime/base/list.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Paths/name_stack.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using pou_test::FakeUnit;
using pou_test::FakeUnitServices;
using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

// Types found by placement, by (name, id class); the unit is not looked at.
std::map<std::pair<std::string, int32_t>, ObjType*> gBindingTypes;

ObjType* LookUpBindingType(SourceCodeUnit*, const char* name, const char*, int32_t idClass) {
    CString text;
    IdentToCString(name, text);
    auto it = gBindingTypes.find({text.str(), idClass});
    return it != gBindingTypes.end() ? it->second : nullptr;
}

class RecordingEditor : public IModuleEditorServices {
public:
    void* ParseModuleDrawing(const char* definition) override {
        definitions.emplace_back(definition);
        return parses ? NewModelObject(16, vPicture) : nullptr;
    }
    void ReleaseDrawingState(CMInst*) override { ++released; }
    void RefreshPicture(void*) override { ++refreshed; }
    void SetPictureHidden(void*, bool hidden) override { hides += hidden ? 1 : -1; }
    void BeginTypeReplacement(const CString& name) override { replacements += "<" + name.str(); }
    void EndTypeReplacement(const CString& name) override { replacements += name.str() + ">"; }

    bool parses = true;
    std::vector<std::string> definitions;
    int released = 0;
    int refreshed = 0;
    int hides = 0;
    std::string replacements;
};

class CodeRecorder : public IChangeReportListener {
public:
    void TypeChanged(SourceCodeUnit*, ObjType* type, int32_t code) override {
        codes.emplace_back(type, code);
    }
    std::vector<std::pair<ObjType*, int32_t>> codes;
};

class Binding : public ::testing::Test {
protected:
    Binding() {
        SetModuleEditorServices(&editor);
        SetInstanceTypeLookup(&LookUpBindingType);
        AddChangeReportListener(&recorder);
        config.AddSection("UNDEFMODTYPE", "Undefined module\n");
        config.AddSection("RECURMODTYPE", "Recursive module\n");
        CreatePlaceholderTypes();
    }
    ~Binding() override {
        RemoveChangeReportListener(&recorder);
        SetInstanceTypeLookup(nullptr);
        gBindingTypes.clear();
        for (int32_t idClass = kIdClassData; idClass < kIdClassFunction; ++idClass) {
            delete GetUndefinedPlaceholder(idClass);
            delete GetRecursivePlaceholder(idClass);
            SetPlaceholderTypes(idClass, nullptr, nullptr);
        }
        SetModuleEditorServices(nullptr);
    }

    static FBInst* AddFB(POUType* holder, const char* name, const char* typeName) {
        auto* instance = new FBInst(Id(name));
        instance->SetTypeNameIdent(Id(typeName));
        holder->AppendFBInst(instance);
        return instance;
    }
    static void Offer(ObjType* type, const char* name) { gBindingTypes[{name, type->GetIdClass()}] = type; }
    int CodesOn(ObjType* type, int32_t code) const {
        int n = 0;
        for (const auto& [t, c] : recorder.codes)
            n += t == type && c == code;
        return n;
    }

    system_test::TestConfigFile config;
    RecordingEditor editor;
    CodeRecorder recorder;
    FakeUnitServices services;
    FakeUnit app;
};

TEST_F(Binding, EveryIdClassButFunctionsHasBothPlaceholders) {
    for (const char* name : {"<Undefined>", "<Recursive>"}) {
        const bool undefined = name[1] == 'U';
        ObjType* set[5];
        for (int32_t idClass = kIdClassData; idClass < kIdClassFunction; ++idClass) {
            set[idClass] = undefined ? GetUndefinedPlaceholder(idClass) : GetRecursivePlaceholder(idClass);
            ASSERT_NE(set[idClass], nullptr);
            EXPECT_EQ(set[idClass]->GetIdClass(), idClass);
            EXPECT_EQ(set[idClass]->GetName().str(), name);
            EXPECT_TRUE(set[idClass]->IsEditPermitted());
            EXPECT_EQ(set[idClass]->IsUndefinedType(), undefined);
            EXPECT_EQ(set[idClass]->IsRecursiveType(), !undefined);
            EXPECT_TRUE(set[idClass]->IsPlaceholderType());
        }
        EXPECT_TRUE(set[kIdClassData]->IsSimpleType());
        EXPECT_TRUE(set[kIdClassCM]->IsReusableModType());
        EXPECT_TRUE(set[kIdClassDiagram]->IsReusableDiagramType());
        EXPECT_TRUE(set[kIdClassFB]->IsFBType() && !set[kIdClassFB]->IsProgType());
        EXPECT_TRUE(set[kIdClassProgram]->IsReusableProgType());
        EXPECT_NE(static_cast<CMType*>(set[kIdClassCM])->GetPicture(), nullptr);
    }
    EXPECT_EQ(GetUndefinedPlaceholder(kIdClassFunction), nullptr);
    EXPECT_EQ(GetRecursivePlaceholder(kIdClassFunction), nullptr);
    Ptr<FuncType> function = Make<FuncType>("Missing");
    EXPECT_FALSE(function->IsUndefinedType());
    EXPECT_FALSE(Make<FBType>("Real")->IsPlaceholderType());
}

TEST_F(Binding, ModuleDrawingsCarryTheCaptionsBetweenFixedClauses) {
    ASSERT_EQ(editor.definitions.size(), 2u);
    EXPECT_EQ(editor.definitions[0], UndefinedModuleDrawing("Undefined module"));
    EXPECT_EQ(editor.definitions[1], RecursiveModuleDrawing("Recursive module"));
    const std::string blanks24(24, ' ');
    EXPECT_EQ(UndefinedModuleDrawing("Cap").substr(0, 9 + 24 + 14),
              "ModuleDef" + blanks24 + "ClippingBounds");
    EXPECT_NE(UndefinedModuleDrawing("Cap").find("( 1.0 , -0.4 ) 'Cap' FillColour_ : Colour0_ := 9" +
                                                 blanks24 + "TextObject_ ( 0.0 , -0.4 ) ( 0.0 , 1.0 )" +
                                                 blanks24 + "'?'"),
              std::string::npos);
    const std::string recursive = RecursiveModuleDrawing("");
    EXPECT_NE(recursive.find("Grid := 0.005" + std::string(17, ' ') + "GraphObjects_ :"), std::string::npos);
    EXPECT_EQ(recursive.find(std::string(18, ' ')), std::string::npos); // runs of exactly 17
    EXPECT_NE(recursive.find("''"), std::string::npos);                 // an empty caption
    EXPECT_EQ(recursive.substr(recursive.size() - 31), "OutlineColour_ : Colour0_ := -3");
}

TEST_F(Binding, WithoutCaptionsOrParsedPicturesThePlaceholdersStillExist) {
    SetConfigFileReader(nullptr);
    editor.parses = false;
    std::vector<ObjType*> earlier;
    for (int32_t idClass = kIdClassData; idClass < kIdClassFunction; ++idClass) {
        earlier.push_back(GetUndefinedPlaceholder(idClass));
        earlier.push_back(GetRecursivePlaceholder(idClass));
    }
    CreatePlaceholderTypes();
    EXPECT_EQ(editor.definitions.back(), RecursiveModuleDrawing(""));
    ObjType* module = GetUndefinedPlaceholder(kIdClassCM);
    EXPECT_NE(module, earlier[2]);
    EXPECT_EQ(static_cast<CMType*>(module)->GetPicture(), nullptr);
    for (ObjType* type : earlier) // the fixture frees the current set only
        delete type;
}

TEST_F(Binding, AMissingTypeBindsToTheUndefinedPlaceholderUntilItAppears) {
    Ptr<FBType> plant = Make<FBType>("Plant");
    plant->SetOwningUnit(app.AsUnit());
    FBInst* motor = AddFB(plant.get(), "M1", "Motor");

    PlaceTypeMembers(plant.get(), 0);
    EXPECT_EQ(motor->GetType(), GetUndefinedPlaceholder(kIdClassFB));
    EXPECT_EQ(motor->GetHoldingType(), plant.get());
    EXPECT_EQ(CodesOn(plant.get(), kChangeRevision), 1);

    Ptr<FBType> motorType = Make<FBType>("Motor");
    Offer(motorType.get(), "Motor");
    PlaceTypeMembers(plant.get(), 0);
    EXPECT_EQ(motor->GetType(), motorType.get());
    EXPECT_EQ(motorType->GetInstanceCount(), 1);
    EXPECT_EQ(GetUndefinedPlaceholder(kIdClassFB)->GetInstanceCount(), 0);
}

TEST_F(Binding, RebindNamesChooseWhichMembersAreLookedUpAgain) {
    Ptr<FBType> plant = Make<FBType>("Plant");
    Ptr<FBType> motorA = Make<FBType>("Motor");
    Ptr<FBType> pumpA = Make<FBType>("Pump");
    Offer(motorA.get(), "Motor");
    Offer(pumpA.get(), "Pump");
    FBInst* motor = AddFB(plant.get(), "M1", "Motor");
    FBInst* pump = AddFB(plant.get(), "P1", "Pump");
    PlaceTypeMembers(plant.get(), 0);
    ASSERT_EQ(motor->GetType(), motorA.get());

    Ptr<FBType> motorB = Make<FBType>("Motor");
    Ptr<FBType> pumpB = Make<FBType>("Pump");
    Offer(motorB.get(), "Motor");
    Offer(pumpB.get(), "Pump");
    PlaceTypeMembers(plant.get(), 0); // mode 0 leaves bound members alone
    EXPECT_EQ(motor->GetType(), motorA.get());

    PlaceTypeMembersWithName(plant.get(), "motor");
    EXPECT_EQ(motor->GetType(), motorB.get());
    EXPECT_EQ(pump->GetType(), pumpA.get());
    EXPECT_EQ(GetRebindMode(), kRebindUndefined);
    EXPECT_EQ(IdentLength(GetRebindName()), 0);

    RebindAllMembers(plant.get());
    EXPECT_EQ(pump->GetType(), pumpB.get());
    EXPECT_EQ(GetRebindMode(), kRebindUndefined);
    EXPECT_EQ(IdentLength(GetRebindName()), 0);
    EXPECT_EQ(plant->FindMember(Id("P1")), pump);
}

TEST_F(Binding, RemovingATypeRebindsItsInstancesAndReportsTheirHolders) {
    Ptr<FBType> motorType = Make<FBType>("Motor");
    Ptr<FBType> plantA = Make<FBType>("PlantA");
    Ptr<FBType> plantB = Make<FBType>("PlantB");
    Offer(motorType.get(), "Motor");
    AddFB(plantA.get(), "M1", "Motor");
    AddFB(plantB.get(), "M2", "Motor");
    PlaceTypeMembers(plantA.get(), 0);
    PlaceTypeMembers(plantB.get(), 0);
    ASSERT_EQ(motorType->GetInstanceCount(), 2);

    RebindInstancesToUndefined(motorType.get());
    EXPECT_EQ(motorType->GetInstanceCount(), 0);
    EXPECT_EQ(motorType->FirstInstance(), nullptr);
    EXPECT_EQ(GetUndefinedPlaceholder(kIdClassFB)->GetInstanceCount(), 2);
    EXPECT_EQ(CodesOn(plantA.get(), kChangeStructuralRevision), 1);
    EXPECT_EQ(CodesOn(plantB.get(), kChangeStructuralRevision), 1);
}

TEST_F(Binding, AModuleMovedIntoATypeItsOwnTypeUsesBecomesRecursive) {
    Ptr<ReusableModType> valve = Make<ReusableModType>("Valve");
    Ptr<ReusableModType> unit = Make<ReusableModType>("Unit");
    Offer(valve.get(), "Valve");
    Offer(unit.get(), "Unit");
    // Unit holds a Valve; a Unit instance moved into Valve would contain itself.
    auto* inner = new CMInst(Id("V1"));
    inner->SetTypeNameIdent(Id("Valve"));
    unit->AppendCMInst(inner);
    PlaceTypeMembers(unit.get(), 0);
    Ptr<ReusableModType> area = Make<ReusableModType>("Area");
    auto* moving = new CMInst(Id("U1"));
    moving->SetTypeNameIdent(Id("Unit"));
    area->AppendCMInst(moving);
    PlaceTypeMembers(area.get(), 0);
    ASSERT_EQ(moving->GetType(), unit.get());

    MoveCMInstance(moving, valve.get());
    EXPECT_EQ(moving->GetHoldingType(), valve.get());
    EXPECT_EQ(area->CountCMInsts(), 0);
    EXPECT_EQ(moving->GetType(), GetRecursivePlaceholder(kIdClassCM));

    auto* plain = new CMInst(Id("V2"));
    plain->SetTypeNameIdent(Id("Valve"));
    area->AppendCMInst(plain);
    MoveCMInstance(plain, unit.get()); // Valve does not use Unit
    EXPECT_EQ(plain->GetType(), valve.get());
    EXPECT_EQ(unit->CountCMInsts(), 2);

    MoveCMInstanceOrDelete(plain, nullptr);
    EXPECT_EQ(unit->CountCMInsts(), 1);
}

TEST_F(Binding, AModuleInstanceChangesBetweenItsOwnSingleTypeAndAReusableOne) {
    Ptr<RootModType> root(new RootModType(Id("App")));
    root->SetOwningUnit(app.AsUnit());
    Ptr<ReusableModType> valve = Make<ReusableModType>("Valve");
    valve->SetOwningUnit(app.AsUnit());
    Offer(valve.get(), "Valve");
    SingleModType* own = pou_test::AddSubModule(root.get(), "V1");
    auto* instance = root->FirstCMInst();
    ASSERT_EQ(instance->GetType(), own);
    const GUID ownGuid = own->GUIDRef();

    EXPECT_FALSE(ChangeModuleInstanceTypeByName(instance, "Lib.Missing", app.AsUnit()));
    EXPECT_EQ(instance->GetType(), own);

    ASSERT_TRUE(ChangeModuleInstanceTypeByName(instance, "App.Valve", app.AsUnit()));
    EXPECT_EQ(instance->GetType(), valve.get());
    EXPECT_EQ(instance->GetSingleType(), nullptr);
    EXPECT_EQ(CString(instance->GetTypeRefName()).str(), "App.Valve");
    EXPECT_EQ(editor.released, 1);
    EXPECT_EQ(CodesOn(root.get(), kChangeEdit), 1);
    EXPECT_EQ(root->FindSingleModTypeByGUID(ownGuid), nullptr); // the own type was deleted

    auto* fresh = new SingleModType(Id("x"));
    ChangeModuleInstanceType(instance, fresh, false);
    EXPECT_EQ(instance->GetType(), fresh);
    EXPECT_EQ(instance->GetSingleType(), fresh);
    EXPECT_EQ(IdentLength(instance->GetTypeNameIdent()), 0);
    EXPECT_EQ(instance->GetBoundTypeGUID(), fresh->GUIDRef());
    EXPECT_EQ(valve->GetInstanceCount(), 0);
    EXPECT_EQ(root->FindSingleModTypeByGUID(fresh->GUIDRef()), fresh);
}

class RecordingTracker : public ITypeChangeTracker {
public:
    bool IsOn() override { return on; }
    bool Follows(const ObjInst& instance) override { return instance.IsFBInst(); }
    void HoldingTypeChanged(ObjType* holder) override { holders.push_back(holder); }
    bool on = true;
    std::vector<ObjType*> holders;
};

TEST_F(Binding, TheTrackerHearsOfBindingsToATypeOtherThanTheRecordedOne) {
    RecordingTracker tracker;
    SetTypeChangeTracker(&tracker);
    Ptr<FBType> plant = Make<FBType>("Plant");
    Ptr<FBType> motorType = Make<FBType>("Motor");
    FBInst* motor = AddFB(plant.get(), "M1", "Motor");
    motor->SetBoundTypeGUID(motorType->GUIDRef());
    motor->SetHoldingType(plant.get());

    motor->SetType(motorType.get()); // the recorded type: nothing to tell
    motor->SetType(motorType.get());
    EXPECT_TRUE(tracker.holders.empty());
    motor->SetType(GetUndefinedPlaceholder(kIdClassFB)); // a placeholder stands for the zero GUID
    EXPECT_EQ(tracker.holders, std::vector<ObjType*>{plant.get()});
    motor->SetBoundTypeGUID(GUID{});
    motor->SetType(GetRecursivePlaceholder(kIdClassFB));
    EXPECT_EQ(tracker.holders.size(), 1u);
    tracker.on = false;
    motor->SetType(motorType.get());
    EXPECT_EQ(tracker.holders.size(), 1u);
    SetTypeChangeTracker(nullptr);
}

// Program P1 at POU offset 2 spans 3 offsets and holds FB1 at its offset 2; P2 at offset 5 spans 2.
TEST_F(Binding, POUOffsetsNameTheInstancesOnTheWay) {
    Ptr<RootModType> rootType(new RootModType(Id("App")));
    Ptr<CMInst> root(new CMInst(Id("App")));
    root->SetType(rootType.get());
    Ptr<ReusableProgType> p1Type = Make<ReusableProgType>("PT1");
    Ptr<ReusableProgType> p2Type = Make<ReusableProgType>("PT2");
    Ptr<FBType> fbType = Make<FBType>("FBT");
    const auto place = [](POUInst* instance, ObjType* type, int32_t offset) {
        instance->SetType(type);
        static_cast<POUInstCompilerData*>(instance->GetCompilerData())->placement = offset;
    };
    const auto span = [](ObjType* type, uint16_t size) {
        static_cast<POUTypeCompilerData*>(type->GetCompilerData())->subtreeSize = size;
    };
    span(p1Type.get(), 3);
    span(p2Type.get(), 2);
    span(fbType.get(), 0);
    auto* p1 = new ProgInst(Id("P1"));
    auto* p2 = new ProgInst(Id("P2"));
    auto* fb = new FBInst(Id("FB1"));
    rootType->AppendProgram(p1);
    rootType->AppendProgram(p2);
    p1Type->AppendFBInst(fb);
    place(p1, p1Type.get(), 2);
    place(p2, p2Type.get(), 5);
    place(fb, fbType.get(), 2);

    const struct {
        int32_t offset;
        ObjInst* expected;
        std::vector<std::string> names;
    } cases[] = {
        {0, root.get(), {}},    {1, root.get(), {}}, {3, p1, {"P1"}},
        {4, fb, {"P1", "FB1"}}, {6, p2, {"P2"}},     {20, root.get(), {}}, // beyond the last: the start
    };
    for (const auto& c : cases) {
        ClearNameStack();
        EXPECT_EQ(BuildPOUName(root.get(), c.offset, true), c.expected) << c.offset;
        EXPECT_EQ(pou_test::NameStackNames(), c.names) << c.offset;
    }
    ClearNameStack();
    EXPECT_EQ(BuildPOUName(root.get(), 6, false), p2);
    EXPECT_EQ(NameStackDepth(), 0);
}

bool AlwaysGiven(const SourceCodeUnit*) {
    return true;
}

TEST_F(Binding, ModuleContentIsCopiedIntoANewTypeAndPlacedThere) {
    Ptr<FBType> motor = Make<FBType>("Motor");
    Offer(motor.get(), "Motor");
    Ptr<ReusableModType> valve = Make<ReusableModType>("Valve");
    valve->SetOwningUnit(app.AsUnit());
    valve->SetVisible(false);
    valve->SetShown(false);
    AddFB(valve.get(), "Drive", "Motor");
    auto* opening = new UserDefVar(Id("Opening"));
    valve->AppendVariable(opening);
    valve->AppendParameter(new Parameter(Id("Cmd")));
    pou_test::AddSubModule(valve.get(), "Actuator");
    valve->AppendCodeBlock(new StructuredTextType(Id("Main"), nullptr));

    Ptr<ReusableModType> copy = Make<ReusableModType>("Copy");
    CopyModTypeContent(*valve, *copy);
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_FALSE(copy->GetShown()); // neither shown nor opened with the password
    ASSERT_NE(copy->FirstFBInst(), nullptr);
    EXPECT_EQ(copy->FirstFBInst()->GetType(), motor.get());
    EXPECT_EQ(copy->FirstFBInst()->GetHoldingType(), copy.get());
    EXPECT_EQ(copy->CountVariables(), 1);
    EXPECT_NE(copy->FirstVariable(), opening);
    EXPECT_EQ(copy->CountParameters(), 1);
    EXPECT_EQ(copy->CountCodeBlocks(), 1);
    ASSERT_EQ(copy->CountCMInsts(), 1);
    EXPECT_NE(copy->FirstCMInst()->GetType(), valve->FirstCMInst()->GetType()); // a single type of its own

    SetUnitPasswordQuery(&AlwaysGiven);
    Ptr<ReusableModType> opened = Make<ReusableModType>("Opened");
    CopyModTypeContent(*valve, *opened);
    EXPECT_TRUE(opened->GetShown());
    SetUnitPasswordQuery(nullptr);
}

TEST_F(Binding, NamesakesExchangeTheirSingleTypesAndEachHolderKeepsItsOwn) {
    Ptr<ReusableModType> mine = Make<ReusableModType>("Mine");
    SingleModType* mineSingle = pou_test::AddSubModule(mine.get(), "M1");
    pou_test::AddSubModule(mine.get(), "M2");
    CMInst* x = mine->FirstCMInst();
    // The other side: a loose list of copies, as a paste brings them.
    auto* theirSingle = new SingleModType(Id("x"));
    auto* y = new CMInst(Id("m1"));
    y->SetSingleType(theirSingle);
    y->NewGUID();
    auto* unmatched = new CMInst(Id("M3"));
    void* list = nullptr;
    AppendToList(&list, y);
    AppendToList(&list, unmatched);

    ExchangeSingleTypes(*mine, list);
    EXPECT_EQ(x->GetInstGUID(), y->GetInstGUID());
    EXPECT_EQ(x->GetType(), theirSingle);
    EXPECT_EQ(y->GetType(), mineSingle);
    EXPECT_EQ(x->GetBoundTypeGUID(), theirSingle->GUIDRef());
    EXPECT_EQ(y->GetBoundTypeGUID(), mineSingle->GUIDRef());
    EXPECT_EQ(mine->FindSingleModTypeByGUID(theirSingle->GUIDRef()), theirSingle);
    EXPECT_EQ(mine->FindSingleModTypeByGUID(mineSingle->GUIDRef()), nullptr); // it left with y
    DeleteObjectsInList(list);                                                // y takes mineSingle with it
    DisposeList(&list);
}

TEST_F(Binding, AnInstanceChangesItsModuleKindWithItsContent) {
    Ptr<ReusableModType> area = Make<ReusableModType>("Area");
    Ptr<ReusableModType> valve = Make<ReusableModType>("Valve");
    Offer(valve.get(), "Valve");
    valve->AppendVariable(new UserDefVar(Id("Opening")));
    auto* instance = new CMInst(Id("V1"));
    instance->SetTypeNameIdent(Id("Valve"));
    area->AppendCMInst(instance);
    PlaceTypeMembers(area.get(), 0);

    EXPECT_FALSE(ChangeModKind(*instance, 0, "NewValve")); // no type can be made
    EXPECT_EQ(instance->GetType(), valve.get());

    ASSERT_TRUE(ChangeModKind(*instance, 1, ""));
    ObjType* single = instance->GetType();
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->IsSingleModType());
    EXPECT_EQ(static_cast<POUType*>(single)->CountVariables(), 1);
    EXPECT_EQ(valve->GetInstanceCount(), 0);
    EXPECT_EQ(area->FindSingleModTypeByGUID(single->GUIDRef()), single);
}

TEST_F(Binding, SubModulePicturesAreHiddenAllTheWayDown) {
    Ptr<RootModType> root(new RootModType(Id("App")));
    SingleModType* outer = pou_test::AddSubModule(root.get(), "Outer");
    SingleModType* inner = pou_test::AddSubModule(outer, "Inner");
    outer->SetPicture(NewModelObject(16, vPicture));
    inner->SetPicture(NewModelObject(16, vPicture));
    SetSubModulePicturesHidden(*root->FirstCMInst(), true);
    EXPECT_EQ(editor.hides, 2);
    SetSubModulePicturesHidden(*root->FirstCMInst(), false);
    EXPECT_EQ(editor.hides, 0);
}

// Pair: A at word 0, B at word 1 (attribute 0x002), Inner at word 2 (a Pair again, entered by depth).
TEST_F(Binding, DataOffsetsLeadIntoStructureComponents) {
    Ptr<StructType> pair = Make<StructType>("Pair");
    const auto component = [&](const char* name, int32_t offset, uint32_t attributes) {
        auto* c = new StructComponent(Id(name));
        c->SetAttributes(attributes);
        static_cast<DataInstCompilerData*>(c->GetCompilerData())->placement = offset;
        pair->AppendComponent(c);
        return c;
    };
    component("A", 0, 0);
    StructComponent* b = component("B", 1, 0x002);
    Ptr<UserDefVar> v = Make<UserDefVar>("V");
    v->SetType(pair.get());

    const struct {
        int32_t offset;
        int32_t maxDepth;
        ObjInst* found;
        int32_t kind;
        std::vector<std::string> names;
    } cases[] = {
        {1, 5, b, 4, {"V", "B"}},
        {0, 5, nullptr, 1, {"V", "A"}},
        {1, 0, v.get(), 1, {"V"}}, // too deep to enter
    };
    for (const auto& c : cases) {
        ClearNameStack();
        DataMemberContext context;
        context.collectNames = true;
        context.maxDepth = c.maxDepth;
        int32_t depth = 0;
        BuildDataMemberName(v.get(), c.offset, context, depth);
        if (c.found != nullptr) {
            EXPECT_EQ(context.found, c.found) << c.offset;
        }
        EXPECT_EQ(context.kind, c.kind) << c.offset;
        EXPECT_EQ(pou_test::NameStackNames(), c.names) << c.offset;
    }
    v->SetType(nullptr);
}

std::vector<std::pair<std::string, bool>> gCompiled;

void RecordCompile(ObjType& type, bool passFlag) {
    gCompiled.emplace_back(type.GetName().str(), passFlag);
}

TEST_F(Binding, ContainerTypesCompileByKindAndEditorTypesAreReplacedInABracket) {
    TypeDefs* container = new TypeDefs(app.AsUnit());
    container->Insert(new FuncType(Id("F")));
    container->Insert(new FBType(Id("FB")));
    container->Insert(new SimpleType(Id("D")));
    CompileContainerTypes(*container); // nothing registered
    EXPECT_TRUE(gCompiled.empty());
    SetContainerTypeCompiler(&RecordCompile);
    CompileContainerTypes(*container);
    SetContainerTypeCompiler(nullptr);
    EXPECT_EQ(gCompiled, (std::vector<std::pair<std::string, bool>>{{"D", false}, {"FB", true}}));
    gCompiled.clear();

    ReplaceTypeMembers(*container->FirstOfKind(kIdClassFB));
    EXPECT_EQ(editor.replacements, "<FBFB>");
    delete container;
}

} // namespace
