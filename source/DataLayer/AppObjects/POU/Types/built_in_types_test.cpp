#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"

#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/text/simple_name.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "source/DataLayer/AppObjects/POU/Base/firmware_functions.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types_test_util.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

using pou_test::Id;
using system_test::TestConfigFile;

namespace {

class BuiltInTypesTest : public ::testing::Test {
protected:
    BuiltInTypesTest() {
        config.AddSection("SIMPLENAMES", kTestSimpleNamesSection);
        LoadSimpleNames();
    }
    ~BuiltInTypesTest() override {
        delete library;
        ClearBuiltInTypeTable();
        SetConfigFileReader(nullptr);
        LoadSimpleNames();
    }
    DataType* Data(const char* name) {
        return static_cast<DataType*>(library->FindObjType(Id(name), kIdClassData));
    }

    TestConfigFile config;
    TypeDefs* library = new TypeDefs(nullptr);
};

TEST_F(BuiltInTypesTest, TableRowsGetNameIdCodeGuidSizeAndVisibility) {
    CreateBuiltInTypes(*library);
    struct Row {
        const char* name;
        int32_t code;
        int32_t id;
        bool visible;
        uint16_t size;
        const char* guid;
    } rows[] = {
        {"bool", 1, 100001, true, 1, "fcc571cc-3a50-4ec6-9241-0726a148299b"},
        {"int", 4, 100002, true, 1, "00000000-0000-0000-0000-000000000000"},
        {"dint", 5, 100004, true, 1, "d59be854-1395-4e4f-9cf6-6a4ba4ccdc98"},
        {"string", 8, 100008, true, 1, "49d3a1c9-a834-46c6-9f71-88a69e045a5d"},
        {"tObject", 12, 100011, false, 1, "d07ca5b9-7c97-4b0c-abcf-699a0d8aa2d6"},
        {"time", 15, 100010, true, 2, "20e24ed4-5954-4aa1-9a01-10874693f4a4"},
        {"date_and_time", 16, 100009, true, 2, "2ea20529-63c4-4df0-a3ac-9eff5971977a"},
        {"AnyType", 20, 100015, false, 3, "00000000-0000-0000-0000-000000000000"},
        {"GroupData", 0, 100014, false, 3, "e6389c19-be01-4c68-b592-2117b07fd777"},
    };
    for (const Row& row : rows) {
        DataType* type = Data(row.name);
        ASSERT_NE(type, nullptr) << row.name;
        EXPECT_EQ(type->GetTypeCode(), row.code) << row.name;
        EXPECT_EQ(type->GetTypeId(), row.id) << row.name;
        EXPECT_TRUE(type->IsBuiltInType()) << row.name;
        EXPECT_EQ(type->IsVisible(), row.visible) << row.name;
        EXPECT_EQ(type->GetCompilerData()->instanceSize, row.size) << row.name;
        EXPECT_EQ(GuidToString(type->GUIDRef()), row.guid) << row.name;
    }
    EXPECT_STREQ(FirmwareTypeName(Data("time")->GetTypeId()), "Duration");
    EXPECT_STREQ(FirmwareTypeName(Data("date_and_time")->GetTypeId()), "Time");
    EXPECT_EQ(GetBuiltInTypeByCode(5), Data("dint"));
    EXPECT_EQ(GetBuiltInTypeByCode(12), nullptr);
    CString description;
    SuperStrToCString(Data("bool")->GetDescription(), description);
    EXPECT_EQ(description, "A boolean value.");
    // The elementary and object types in creation order, then the structures and the rest.
    const char* order[] = {"bool",        "int",  "uint",          "dint",    "dword",
                           "word",        "real", "string",        "tObject", "ArrayObject",
                           "QueueObject", "time", "date_and_time", "AnyType", "GroupData"};
    ObjType* type = library->FirstOfKind(kIdClassData);
    for (const char* name : order) {
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetName(), name);
        type = static_cast<ObjType*>(SuccElem(type));
    }
}

TEST_F(BuiltInTypesTest, StructuresBindTheirComponentsInTheLibrary) {
    CreateBuiltInTypes(*library);
    auto* group = static_cast<StructType*>(Data("GroupData"));
    EXPECT_FALSE(group->GetStructFlag());
    StructComponent* executing = group->FirstComponent();
    EXPECT_EQ(executing->GetName(), "Executing");
    EXPECT_EQ(executing->GetType(), Data("bool"));
    EXPECT_EQ(executing->GetInitialValue().Value.u, 1u);
    auto* object = static_cast<StructComponent*>(SuccElem(executing));
    EXPECT_EQ(object->GetType(), Data("tObject"));
    StructComponent* days = static_cast<StructType*>(Data("time"))->FirstComponent();
    EXPECT_EQ(days->GetName(), "Days");
    EXPECT_EQ(days->GetType(), Data("dint"));
}

TEST_F(BuiltInTypesTest, ChangeTimesFromValues) {
    CreateBuiltInTypes(*library);
    // 836745283 ms is day 9 and 59145283 ms.
    const ChangeStamp& stamp = Data("time")->GetDeclarationStamp();
    EXPECT_EQ(stamp.m_ChangeTime.Date, 9);
    EXPECT_EQ(stamp.m_ChangeTime.Time, 59145283);
    EXPECT_EQ(Data("time")->GetInterfaceStamp().m_ChangeTime.Time, 59145283);
    auto holder = pou_test::Make<SimpleType>("p");
    SimpleType& probe = *holder;
    SetChangeTimesFromValue(&probe, 2000000005);
    EXPECT_EQ(probe.GetDeclarationStamp().m_ChangeTime.Date, 0);
    EXPECT_EQ(probe.GetDeclarationStamp().m_ChangeTime.Time, 5);
    SetChangeTimesFromValue(&probe, 86400000 * 20 + 5);
    EXPECT_EQ(probe.GetDeclarationStamp().m_ChangeTime.Date, 20);
    EXPECT_EQ(probe.GetDeclarationStamp().m_ChangeTime.Time, 5);
}

TEST_F(BuiltInTypesTest, StringLengthSettingsKeepTheirRanges) {
    CreateBuiltInTypes(*library);
    int32_t values[4];
    GetStringLengthSettings(values);
    EXPECT_EQ(values[0], 40);
    EXPECT_EQ(values[1], 10);
    EXPECT_EQ(values[2], 30);
    EXPECT_EQ(values[3], 80);
    int32_t* length = DefineSysVarInt("StringLength        ", 40, 10, 140);
    ASSERT_NE(length, nullptr);
    *length = 100;
    GetStringLengthSettings(values);
    EXPECT_EQ(values[0], 100);
    *length = 40;
}

TEST_F(BuiltInTypesTest, FreeTypesForCodes) {
    for (int32_t code : {1, 8, 15, 16}) {
        DataType* type = CreateFreeBuiltInType(code);
        ASSERT_NE(type, nullptr) << code;
        EXPECT_EQ(type->GetTypeCode(), code);
        EXPECT_EQ(type->GetTypeId(), 0);
        EXPECT_EQ(type->GetCompilerData()->instanceSize, SizeOfTypeCode(code));
        EXPECT_EQ(type->GetOwningUnit(), nullptr);
        if (code == 16) {
            EXPECT_EQ(type->FirstComponent()->GetName(), "Comp0");
        }
        delete type;
    }
    for (int32_t code : {0, 9, 12, 20})
        EXPECT_EQ(CreateFreeBuiltInType(code), nullptr) << code;
}

TEST(BuiltInTypeIds, BuiltInRangeAndSizes) {
    auto holder = pou_test::Make<SimpleType>("t");
    SimpleType& type = *holder;
    for (auto [id, builtIn] : {std::pair{99999, false}, {100000, true}, {100016, true}, {100017, false}}) {
        type.SetTypeId(id);
        EXPECT_EQ(type.IsBuiltInType(), builtIn) << id;
    }
    EXPECT_STREQ(FirmwareTypeName(100000), "FirstPredefined");
    EXPECT_STREQ(FirmwareTypeName(100017), "");
    for (auto [code, size] : {std::pair{0, 0}, {1, 1}, {15, 2}, {16, 2}, {20, 3}, {19, 1}})
        EXPECT_EQ(SizeOfTypeCode(code), size) << code;
}

class FakeFirmwareTable : public IFirmwareFunctionTable {
public:
    int32_t Count() const override { return static_cast<int32_t>(entries.size()); }
    FirmwareFunctionEntry Entry(int32_t index) const override { return entries[static_cast<size_t>(index)]; }
    int32_t FirmwareTypeNumber(int32_t id) const override { return id - 1000; }
    std::vector<FirmwareFunctionEntry> entries;
};

FirmwareFunctionEntry Function(const char* name, int32_t id, const char* library, bool external = false) {
    FirmwareFunctionEntry entry;
    entry.valid = true;
    entry.name = name;
    entry.id = id;
    entry.libraryName = library;
    entry.external = external;
    entry.resultTypeCode = 5;
    return entry;
}

TEST_F(BuiltInTypesTest, SystemFunctionTypesFromTheFirmwareTable) {
    CreateBuiltInTypes(*library);
    FakeFirmwareTable table;
    FirmwareFunctionEntry len = Function("len", 1065, "System");
    len.parameters = {{nullptr, 8, 0, false}, {"Out", 5, 1, false}, {"Ref", 5, 0, true}};
    table.entries = {len, Function("Other", 7, "Elsewhere"), Function("LEN", 1065, "system", true),
                     Function("bad", 1, "System")};
    table.entries.back().valid = false;
    SetFirmwareFunctionTable(&table);
    ObjType* last = CreateSystemFunctionTypes(*library, Id("SYSTEM"));
    SetFirmwareFunctionTable(nullptr);

    auto* first = static_cast<FuncType*>(library->FirstOfKind(kIdClassFunction));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "len");
    EXPECT_FALSE(first->IsExFuncType());
    EXPECT_EQ(first->GetTypeId(), 1065);
    EXPECT_EQ(first->GetFirmwareTypeNumber(), 65);
    EXPECT_EQ(first->GetResultTypeCode(), 5);
    Parameter* p = first->FirstParameter();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetName(), "string") << "an unnamed parameter is named by its type";
    EXPECT_EQ(p->GetPassing(), kPassValueKind);
    EXPECT_EQ(p->GetAttributes(), kAttrIO);
    auto* out = static_cast<Parameter*>(SuccElem(p));
    EXPECT_EQ(out->GetDirection(), kParOut);
    EXPECT_EQ(out->GetPassing(), kPassByReference);
    EXPECT_EQ(static_cast<Parameter*>(SuccElem(out))->GetPassing(), kPassByReference);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->IsExFuncType());
    EXPECT_EQ(SuccElem(last), nullptr) << "entries of other libraries and invalid ones are skipped";
    // The same name and id give the same change times; another case gives others.
    EXPECT_EQ(SystemFunctionChangeTimeValue(1065, Id("len")), SystemFunctionChangeTimeValue(1065, Id("len")));
    EXPECT_NE(SystemFunctionChangeTimeValue(1065, Id("len")), SystemFunctionChangeTimeValue(1065, Id("LEN")));
    EXPECT_NE(first->GetDeclarationStamp().m_ChangeTime.Time, last->GetDeclarationStamp().m_ChangeTime.Time);
}

TEST(SimpleNamesForTypes, EntryWithoutSemicolonHasNoGuid) {
    TestConfigFile config;
    config.AddSection("SIMPLENAMES", "flag\n");
    LoadSimpleNames();
    CString name;
    TypeNameOfCode(1, name);
    EXPECT_EQ(name, "flag");
    EXPECT_TRUE(TypeGuidTextOfCode(1).IsEmpty());
    EXPECT_TRUE(TypeGuidTextOfCode(40).IsEmpty());
    SetConfigFileReader(nullptr);
    LoadSimpleNames();
}

} // namespace
