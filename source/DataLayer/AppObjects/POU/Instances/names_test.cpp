#include "source/DataLayer/AppObjects/POU/Base/name_texts.h"

#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

using pou_test::FakeUnit;
using pou_test::FakeUnitServices;
using pou_test::Id;
using pou_test::Make;

namespace {

class Names : public ::testing::Test {
protected:
    Names() {
        app.name = "App";
        system.name = "System";
        system.systemLibrary = true;
    }
    FakeUnitServices services;
    FakeUnit app;
    FakeUnit system;
};

TEST_F(Names, QualifiedNamesOfReusableTypes) {
    auto valve = Make<StructType>("Valve");
    valve->SetOwningUnit(app.AsUnit());
    EXPECT_EQ(valve->GetQualifiedName(), "App.Valve");
    EXPECT_EQ(valve->GetQualifiedFullName(), "App.Valve");
    EXPECT_EQ(valve->GetStorageName(), "Valve.dt");
    EXPECT_FALSE(valve->IsInSystemLibrary());
    valve->SetOwningUnit(system.AsUnit());
    EXPECT_EQ(valve->GetQualifiedName(), "System.Valve");
    EXPECT_EQ(valve->GetQualifiedFullName(), "Valve") << "no prefix in the system library";
    EXPECT_EQ(valve->GetUnitQualifiedFullName(), "System.Valve");
    EXPECT_TRUE(valve->IsInSystemLibrary());
    valve->SetOwningUnit(nullptr);
    EXPECT_TRUE(valve->IsInSystemLibrary()) << "without unit and without system library";
    EXPECT_EQ(valve->GetOwnerType(), nullptr);
}

TEST_F(Names, NestedSingleTypesAndTheRootInstance) {
    auto root = Make<RootModType>("x");
    root->SetOwningUnit(app.AsUnit());
    auto* rootInstance = new CMInst(Id("Whatever"));
    rootInstance->SetSingleType(root.release());
    std::unique_ptr<CMInst, pou_test::ModelDeleter> owner(rootInstance);
    auto* rootType = rootInstance->GetType();
    EXPECT_EQ(rootInstance->GetName(), "App") << "the root instance is named after its application";
    SingleModType* cm1 = pou_test::AddSubModule(static_cast<POUType*>(rootType), "CM1");
    SingleModType* cm2 = pou_test::AddSubModule(cm1, "CM2");
    CString unit;
    CString name;
    cm2->GetFullName(&unit, &name);
    EXPECT_EQ(unit, "App");
    EXPECT_EQ(name, "CM1.CM2");
    EXPECT_EQ(cm2->GetQualifiedFullName(), "App.CM1.CM2");
    EXPECT_EQ(cm2->GetOwnerType(), cm1);
    EXPECT_EQ(rootType->GetQualifiedFullName(), "App") << "the root module type takes no prefix";
    EXPECT_TRUE(cm2->GetStorageName().Left(3) == "SM_");
    EXPECT_TRUE(cm2->GetStorageName().Right(4) == ".smt");
    ObjInst* instance = cm2->GetSingleInstance();
    EXPECT_EQ(instance->GetFullInstanceName(), "App.CM1.CM2");

    auto unbound = Make<SingleModType>("x");
    EXPECT_EQ(unbound->GetName(), "");
    EXPECT_EQ(unbound->GetQualifiedName(), "");
}

TEST_F(Names, InstancesOfPlaceholdersReportTheirStoredReference) {
    auto undefined = Make<StructType>("<Undefined>");
    SetPlaceholderTypes(kIdClassData, undefined.get(), nullptr);
    auto holder = Make<FBType>("Motor");
    holder->SetOwningUnit(app.AsUnit());
    auto* variable = new UserDefVar(Id("Speed"));
    holder->AppendVariable(variable);
    variable->SetTypeNameIdent(Id("Valve"));
    variable->SetTypeQualifierIdent(Id("Lib"));
    variable->SetType(undefined.get());
    EXPECT_EQ(variable->GetTypeName(), "Lib.Valve");
    EXPECT_EQ(variable->GetTypeDisplayName(), "Valve");
    CString unit;
    CString name;
    variable->GetTypeNames(&unit, &name);
    EXPECT_EQ(unit, "Lib");
    EXPECT_EQ(name, "Valve");
    auto valve = Make<StructType>("Valve");
    valve->SetOwningUnit(app.AsUnit());
    variable->SetType(valve.get());
    EXPECT_EQ(variable->GetTypeName(), "App.Valve");
    EXPECT_EQ(variable->GetQualifiedInstanceName(), "App.Motor.Speed");
    EXPECT_EQ(variable->GetFullInstanceName(), "App.Motor.Speed");
    variable->SetType(nullptr);
    SetPlaceholderTypes(kIdClassData, nullptr, nullptr);
}

TEST(NameTexts, PrependPathPartGivesUpTheFrontWhenItMustGo) {
    struct Case {
        const char* path;
        const char* part;
        int32_t maximum;
        const char* result;
    } cases[] = {
        {"Motor.Valve", "App", 40, "App.Motor.Valve"},
        {"Motor.Valve", "", 40, "Motor.Valve"},
        {".Valve", "App", 40, "...App.Valve"},
        {"Motor.Valve", "App", 14, "...App.Valve"},
        {"Motor.Valve", "App", 15, "App.Motor.Valve"},
        {"Motor", "App", 6, "...App."},
    };
    for (const Case& c : cases) {
        CString path(c.path);
        PrependPathPart(path, c.part, c.maximum);
        EXPECT_EQ(path, c.result) << c.path << " " << c.maximum;
    }
    CString text("x");
    EncloseInParentheses(text, 10);
    EXPECT_EQ(text, "(x)");
    EncloseInParentheses(text, 10);
    EXPECT_EQ(text, "(x)");
    CString full("abc");
    EncloseInParentheses(full, 4);
    EXPECT_EQ(full, "abc");
}

TEST(NameTexts, AttributeTexts) {
    EXPECT_EQ(SILLevelToText(0), "NonSIL");
    EXPECT_EQ(SILLevelToText(2), "SIL3");
    EXPECT_EQ(SILLevelToText(3), "same");
    EXPECT_EQ(SILLevelToText(4), "");
    EXPECT_EQ(CommunicationSpeedText(4), "very fast");
    EXPECT_EQ(CommunicationSpeedText(-1), "");
    EXPECT_EQ(CommunicationPriorityText(1), "high");
}

TEST(NameTexts, DeclarationCategoriesInTheirOrder) {
    auto variable = Make<UserDefVar>("v");
    EXPECT_EQ(GetDeclarationCategory(variable.get()), 1);
    variable->SetAttributes(kAttrConstant);
    EXPECT_EQ(GetDeclarationCategory(variable.get()), 4);
    variable->SetAttributes(kAttrConstant | kAttrDoubleSize);
    EXPECT_EQ(GetDeclarationCategory(variable.get()), 2);
    EXPECT_EQ(GetDeclarationCategory(Make<Parameter>("p").get()), 3);
    EXPECT_EQ(GetDeclarationCategory(Make<StructComponent>("c").get()), 1);
    EXPECT_EQ(GetDeclarationCategory(Make<FBInst>("f").get()), 0);
}

TEST(NameTexts, DescriptionTextsAreTheWholeAndTheFirstPart) {
    auto variable = Make<UserDefVar>("v");
    SuperStr description = nullptr;
    CStringToSuperString(CString("first line"), &description);
    variable->SetDescription(description);
    EXPECT_EQ(variable->CopyDescription(), "first line");
    pString text = __NewString(0, 80);
    variable->GetDescriptionString(text);
    EXPECT_EQ(CString(StringTextPtr(text), StringLength(text)), "first line");
    DeleteString(&text);
}

} // namespace
