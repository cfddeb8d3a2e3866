#include "source/DataLayer/AppObjects/POU/CompilerData/compiler_data_operations.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

using pou_test::Make;

namespace {

TEST(CompilerData, CompanionsAreCachedAndStartWithTheirDefaults) {
    auto type = Make<FBType>("F");
    ObjTypeCompilerData* data = type->GetCompilerData();
    EXPECT_EQ(type->GetCompilerData(), data);
    auto* pou = static_cast<POUTypeCompilerData*>(data);
    EXPECT_EQ(pou->retainAssociation, 0xFFFF);
    EXPECT_TRUE(pou->numbers.empty());
    EXPECT_EQ(pou->GetRootWord(), 0);
    pou->SetRootWord(7);
    EXPECT_EQ(pou->GetRootWord(), 0) << "only the root module type keeps a root word";
    auto clone = pou_test::Ptr<ObjType>(type->Clone());
    EXPECT_NE(clone->GetCompilerData(), data);

    auto variable = Make<UserDefVar>("v");
    EXPECT_EQ(static_cast<DataInstCompilerData*>(variable->GetCompilerData())->placement, -1);
    EXPECT_TRUE(HasCompilerFlag(variable.get())) << "a fresh data instance answers true";
    EXPECT_EQ(GetDataOffset(variable.get()), 0xFFFF);
    auto instance = Make<FBInst>("i");
    EXPECT_EQ(GetPOUOffset(instance.get()), 0xFFFF);
    EXPECT_FALSE(HasCompilerFlag(instance.get()));

    auto root = Make<RootModType>("r");
    auto* rootData = static_cast<POUTypeCompilerData*>(root->GetCompilerData());
    rootData->SetRootWord(9);
    EXPECT_EQ(rootData->GetRootWord(), 9);
}

TEST(CompilerData, SizesByTypeAndResultCode) {
    auto dint = Make<SimpleType>("dint");
    dint->GetCompilerData()->instanceSize = 1;
    auto variable = Make<UserDefVar>("v");
    EXPECT_EQ(GetInstanceSize(variable.get()), 0);
    variable->SetType(dint.get());
    EXPECT_EQ(GetInstanceSize(variable.get()), 1);
    EXPECT_EQ(GetInstType(variable.get()), dint.get());
    EXPECT_EQ(GetInstType(nullptr), nullptr);
    auto function = Make<FuncType>("f");
    for (auto [code, size] : {std::pair{0, 0}, {5, 1}, {15, 2}, {16, 2}, {20, 3}}) {
        function->SetResultTypeCode(code);
        EXPECT_EQ(GetResultSize(function.get()), size) << code;
    }
    dint->SetTypeCode(5);
    int32_t words = -7;
    bool ok = false;
    GetValueSize(variable.get(), &words, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(words, 1);
    dint->SetTypeCode(20);
    GetValueSize(variable.get(), &words, &ok);
    EXPECT_FALSE(ok) << "no runtime to read the any-type value from";
    EXPECT_EQ(words, 0);
    SetAnyTypeValueSizeSource([](const DataInst&, int32_t* size) {
        *size = 4;
        return true;
    });
    GetValueSize(variable.get(), &words, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(words, 4);
    SetAnyTypeValueSizeSource(nullptr);
    dint->SetTypeCode(10);
    words = 11;
    GetValueSize(variable.get(), &words, &ok);
    EXPECT_EQ(words, 11) << "codes without a size leave the words";
    variable->SetType(nullptr);
}

std::vector<void*> gFreed;

TEST(CompilerData, CodeItemsRecordsAndTypeNumbers) {
    CompilerItemServices services;
    services.freeCodeItem = [](void* item) { gFreed.push_back(item); };
    services.constructRecord = [](void* source) { return source; };
    services.destroyRecord = [](void* record) { gFreed.push_back(record); };
    SetCompilerItemServices(services);
    gFreed.clear();
    auto type = Make<FBType>("F");
    void* a = NewElem(0, 8, 1, vIdent);
    void* b = NewElem(0, 8, 1, vIdent);
    AppendCodeItem(type.get(), a);
    AppendCodeItem(type.get(), b);
    auto* data = static_cast<POUTypeCompilerData*>(type->GetCompilerData());
    EXPECT_EQ(data->codeItemCount, 2);
    EXPECT_EQ(data->FirstCodeItem(), a);
    EXPECT_EQ(data->LastCodeItem(), b);
    ClearCodeItems(type.get());
    EXPECT_EQ(gFreed, (std::vector<void*>{a, b}));
    EXPECT_EQ(data->codeItemCount, 0);
    EXPECT_EQ(data->codeItems, nullptr);
    FreeElem(&a);
    FreeElem(&b);

    gFreed.clear();
    auto* instance = new FBInst(pou_test::Id("i"));
    type->AppendFBInst(instance);
    int record = 0;
    AddCompilerRecord(static_cast<FBInstCompilerData*>(instance->GetCompilerData()), &record);
    data->numbers.insert(3);
    ClearCompileRecords(type.get());
    EXPECT_EQ(gFreed, (std::vector<void*>{&record}));
    EXPECT_TRUE(data->numbers.empty());
    EXPECT_TRUE(static_cast<FBInstCompilerData*>(instance->GetCompilerData())->records.empty());

    SetActiveObject(type.get());
    EXPECT_EQ(NextTypeNumber(), 1);
    EXPECT_EQ(NextTypeNumber(), 2);
    EXPECT_EQ(GetActiveObjType(), type.get());
    SetActiveObject(instance);
    EXPECT_EQ(GetActiveInstance(), instance);
    SetActiveObject(nullptr);
    EXPECT_EQ(GetActiveObjType(), nullptr);
    EXPECT_EQ(NextTypeNumber(), 0);
    SetCompilerItemServices(CompilerItemServices{});
}

TEST(CompilerData, RootTableRecordsWithAFlaggedEntry) {
    auto root = Make<RootModType>("r");
    auto* data = static_cast<RootModTypeCompilerData*>(root->GetCompilerData());
    data->rootTable.resize(3);
    data->rootTable[0].key = 5;
    data->rootTable[0].entries.resize(2);
    data->rootTable[1].key = 5;
    data->rootTable[1].entries.resize(1);
    data->rootTable[1].entries[0].flag = 1;
    data->rootTable[2].key = 6;
    EXPECT_EQ(FindRootTableRecord(data, 5), &data->rootTable[1]) << "the first record has no flagged entry";
    EXPECT_EQ(FindRootTableRecord(data, 5), &data->rootTable[1]);
    data->rootTable[0].entries[1].flag = 1;
    EXPECT_EQ(FindRootTableRecord(data, 5), &data->rootTable[1]) << "the remembered hit is tried first";
    data->rootTable[1].entries[0].flag = 0;
    EXPECT_EQ(FindRootTableRecord(data, 5), &data->rootTable[0]);
    EXPECT_EQ(FindRootTableRecord(data, 6), nullptr);
}

TEST(ModelScope, CountersAndTheCurrentObject) {
    const uint32_t stamp = GetVisitStamp();
    EXPECT_EQ(NewVisitStamp(), stamp + 1);
    const int32_t serial = NextSerialNumber();
    EXPECT_EQ(NextSerialNumber(), serial + 1);
    SetSILMode(2);
    EXPECT_EQ(GetSILMode(), 2);
    SetSILMode(0);
    auto type = Make<FBType>("F");
    auto instance = Make<FBInst>("i");
    GUID guid{};
    EXPECT_FALSE(GetCurrentObjectGuid(guid));
    GUID stored{};
    stored.Data1 = 42;
    instance->SetBoundTypeGUID(stored);
    SetCurrentObjects(nullptr, instance.get());
    EXPECT_TRUE(GetCurrentObjectGuid(guid));
    EXPECT_EQ(guid, stored) << "an unbound instance reports the GUID it stores";
    SetCurrentObjects(type.get(), instance.get());
    EXPECT_TRUE(GetCurrentObjectGuid(guid));
    EXPECT_EQ(guid, type->GUIDRef());
    SetCurrentObjects(nullptr, nullptr);
}

TEST(ModelScopeDeathTest, BadSILModeAndNoActiveInstanceAreFatal) {
    EXPECT_DEATH(
        {
            std::fflush(stdout);
            dup2(2, 1);
            SetSILMode(3);
        },
        "Bad SIL mode");
    EXPECT_DEATH(
        {
            std::fflush(stdout);
            dup2(2, 1);
            SetActiveObject(nullptr);
            GetActiveInstance();
        },
        "NULL");
}

} // namespace
