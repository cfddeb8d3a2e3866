#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant_lookup.h"

#include "runtime/base/pstring.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/resolve_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ConstantLookup : public project_constants_test::ConstantTreeFixture {
protected:
    ConstantLookup() {
        tree = project->CreateProjectConstantRoot();
        lib = AddLibrary("L1");
        plant = tree->CreateChild(CString("Plant"));
    }

    ObjType* Lookup(const char* path, TaggedValue& value) {
        pString p = __CreateString(0, path);
        ObjType* type = LookupProjectConstant(p, value);
        DeleteString(&p);
        return type;
    }

    ProjectConstantRoot* tree;
    LibraryUnit* lib;
    IProjectConstant* plant;
};

TEST_F(ConstantLookup, AConstantGetsOneTypeObjectSizedAndStampedForItsValue) {
    IProjectConstant* speed = plant->CreateChild(CString("Speed"));
    const TimeValue changed{15000, 3600000};
    Override(speed, "42", "dint", &changed);

    TaggedValue value{};
    ObjType* type = Lookup("plant.speed", value);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(value.ValType, kValDInt);
    EXPECT_EQ(value.Value.i, 42);
    EXPECT_EQ(type->GetTypeCode(), static_cast<int32_t>(kValDInt));
    EXPECT_EQ(type->PeekCompilerData()->instanceSize, 1);
    EXPECT_EQ(type->GetDeclarationStamp(), ChangeStamp(15000, 3600000, true));
    EXPECT_EQ(type->GetInterfaceStamp(), ChangeStamp(15000, 3600000, true));
    EXPECT_EQ(speed->GetTypeObject(), type);

    TaggedValue again{};
    EXPECT_EQ(Lookup("Plant.Speed", again), type); // made once, kept by the constant
}

TEST_F(ConstantLookup, NameResolutionReachesTheConstantThroughTheModelServices) {
    IProjectConstant* speed = plant->CreateChild(CString("Speed"));
    Override(speed, "42", "dint", nullptr);
    RegisterProjectResolveServices();
    IModelResolveServices* services = ModelResolveServices();
    ASSERT_NE(services, nullptr);

    ObjType* type = nullptr;
    int32_t kind = 0;
    TaggedValue value{};
    ASSERT_TRUE(services->LookupProjectConstant(nullptr, "Plant.Speed", &type, &kind, &value));
    EXPECT_EQ(type, speed->GetTypeObject());
    EXPECT_EQ(kind, static_cast<int32_t>(kValDInt));
    EXPECT_EQ(value.Value.i, 42);
    EXPECT_FALSE(services->LookupProjectConstant(nullptr, "Plant.Missing", &type, &kind, &value));
    EXPECT_FALSE(services->LookupProjectConstant(nullptr, "Plant", &type, &kind, &value)); // a group
}

TEST_F(ConstantLookup, AStringValueIsTheCallersOwnCopy) {
    IProjectConstant* tag = plant->CreateChild(CString("Tag"));
    Default(tag, lib, "'Pump 1'", "string");

    TaggedValue value{};
    ASSERT_NE(Lookup("Plant.Tag", value), nullptr);
    ASSERT_EQ(value.ValType, kValString);
    EXPECT_EQ(std::string(StringTextPtr(value.Value.s), StringLength(value.Value.s)), "Pump 1");
    TaggedValue own{};
    tag->GetValue(own);
    EXPECT_NE(value.Value.s, own.Value.s);
    ClearTaggedValue(&value); // the constant's own text must survive this
    TaggedValue after{};
    tag->GetValue(after);
    EXPECT_EQ(std::string(StringTextPtr(after.Value.s), StringLength(after.Value.s)), "Pump 1");
}

TEST_F(ConstantLookup, MissingGroupsAndUndefinedValuesGiveNoType) {
    plant->CreateChild(CString("Sub"))->CreateChild(CString("Leaf"));
    Override(plant->CreateChild(CString("Broken")), "not a literal", "dint");
    for (const char* path : {"Plant.Missing", "Plant", "Plant.Sub", "Plant.Broken", ""}) {
        TaggedValue value{kValDInt, {}};
        value.Value.i = 7;
        EXPECT_EQ(Lookup(path, value), nullptr) << path;
        EXPECT_EQ(value.ValType, kValUndefined) << path;
    }
}

TEST_F(ConstantLookup, WithoutATreeNothingIsFound) {
    Override(plant->CreateChild(CString("Speed")), "1", "dint");
    project->SetProjectConstantRoot(nullptr);
    TaggedValue value{};
    EXPECT_EQ(Lookup("Plant.Speed", value), nullptr);
    project->SetProjectConstantRoot(tree);
}

TEST_F(ConstantLookup, ReadingAgainStartsAnEmptyTree) {
    Override(plant->CreateChild(CString("Speed")), "1", "dint");
    TaggedValue value{};
    ASSERT_NE(Lookup("Plant.Speed", value), nullptr);
    ProjectConstantRoot* fresh = project->CreateProjectConstantRoot();
    EXPECT_EQ(project->GetProjectConstantRoot(), fresh);
    EXPECT_EQ(fresh->FirstChild(), nullptr);
    CString name;
    fresh->GetNameText(name);
    EXPECT_TRUE(name.Trim().IsEmpty());
    EXPECT_EQ(Lookup("Plant.Speed", value), nullptr);
}

} // namespace
