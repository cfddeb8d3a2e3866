#include "source/DataLayer/AppObjects/POU/CompilerData/compiler_data_operations.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"

namespace {

CompilerItemServices gItems;
AnyTypeValueSize gAnyTypeValueSize = nullptr;

// Where the last root-table hit was: the record and entry tried first by the next search.
const RootModTypeCompilerData* gRootTableOwner = nullptr;
size_t gRootRecord = 0;
size_t gRootEntry = 0;

bool HasFlaggedEntry(const RootModTypeCompilerData::RootTableRecord& record, size_t* entry) {
    for (size_t i = 0; i < record.entries.size(); ++i)
        if (record.entries[i].flag != 0) {
            *entry = i;
            return true;
        }
    return false;
}

} // namespace

FBInstCompilerData::~FBInstCompilerData() {
    for (void* record : records)
        if (gItems.destroyRecord != nullptr)
            gItems.destroyRecord(record);
}

uint16_t GetInstanceSize(ObjType* type) {
    ObjTypeCompilerData* data = type != nullptr ? type->GetCompilerData() : nullptr;
    return data != nullptr ? data->instanceSize : 0;
}

uint16_t GetInstanceSize(const ObjInst* instance) {
    return instance != nullptr ? GetInstanceSize(instance->GetType()) : 0;
}

uint16_t GetResultSize(const FuncType* function) {
    return static_cast<uint16_t>(SizeOfTypeCode(function->GetResultTypeCode()));
}

ObjType* GetInstType(const ObjInst* instance) {
    return instance != nullptr ? instance->GetType() : nullptr;
}

void SetCompilerItemServices(const CompilerItemServices& services) {
    NoteHookSlot("SetCompilerItemServices", true);
    gItems = services;
}

void AppendCodeItem(POUType* type, void* item) {
    auto* data = static_cast<POUTypeCompilerData*>(type->GetCompilerData());
    if (data->codeItems == nullptr)
        __NewList(0, &data->codeItems);
    Into(item, data->codeItems);
    ++data->codeItemCount;
}

void ClearCodeItems(POUType* type) {
    auto* data = static_cast<POUTypeCompilerData*>(type->GetCompilerData());
    if (data->codeItems != nullptr) {
        while (void* item = First(data->codeItems)) {
            TakeOut(item);
            if (gItems.freeCodeItem != nullptr)
                gItems.freeCodeItem(item);
            else
                FreeElem(&item);
        }
        DisposeList(&data->codeItems);
    }
    data->codeItemCount = 0;
}

void* AddCompilerRecord(FBInstCompilerData* data, void* source) {
    void* record = gItems.constructRecord != nullptr ? gItems.constructRecord(source) : source;
    data->records.push_back(record);
    return record;
}

void ClearCompileRecords(POUType* type) {
    static_cast<POUTypeCompilerData*>(type->GetCompilerData())->numbers.clear();
    for (FBInst* instance = type->FirstFBInst(); instance != nullptr;
         instance = static_cast<FBInst*>(SuccElem(instance))) {
        auto* data = static_cast<FBInstCompilerData*>(instance->GetCompilerData());
        for (void* record : data->records)
            if (gItems.destroyRecord != nullptr)
                gItems.destroyRecord(record);
        data->records.clear();
    }
}

uint16_t NextTypeNumber() {
    ObjType* type = GetActiveObjType();
    if (type == nullptr || !type->IsPOUType())
        return 0;
    auto* data = static_cast<POUTypeCompilerData*>(type->GetCompilerData());
    return ++data->typeNumber;
}

bool HasCompilerFlag(ObjInst* instance) {
    ObjInstCompilerData* data = instance->GetCompilerData();
    if (instance->IsPOUInst())
        return static_cast<POUInstCompilerData*>(data)->flag != 0;
    if (instance->IsDataInst())
        return (static_cast<DataInstCompilerData*>(data)->placement & 0xFF) != 0;
    return false;
}

uint16_t GetPOUOffset(POUInst* instance) {
    return static_cast<uint16_t>(static_cast<POUInstCompilerData*>(instance->GetCompilerData())->placement &
                                 0xFFFF);
}

uint16_t GetDataOffset(DataInst* instance) {
    return static_cast<uint16_t>(static_cast<DataInstCompilerData*>(instance->GetCompilerData())->placement &
                                 0xFFFF);
}

uint16_t GetActivePOUWord() {
    ObjType* type = GetActiveObjType();
    return type != nullptr && type->IsPOUType() ? CastToPOUType(type)->GetPOUWord() : 0;
}

RootModTypeCompilerData::RootTableRecord* FindRootTableRecord(RootModTypeCompilerData* data, uint16_t key) {
    auto& table = data->rootTable;
    if (gRootTableOwner == data && gRootRecord < table.size()) {
        auto& record = table[gRootRecord];
        if (record.key == key && gRootEntry < record.entries.size() && record.entries[gRootEntry].flag != 0)
            return &record;
    }
    for (size_t r = 0; r < table.size(); ++r) {
        size_t entry = 0;
        if (table[r].key == key && HasFlaggedEntry(table[r], &entry)) {
            gRootTableOwner = data;
            gRootRecord = r;
            gRootEntry = entry;
            return &table[r];
        }
    }
    return nullptr;
}

void SetAnyTypeValueSizeSource(AnyTypeValueSize source) {
    NoteHookSlot("SetAnyTypeValueSizeSource", source != nullptr);
    gAnyTypeValueSize = source;
}

void GetValueSize(const DataInst* instance, int32_t* words, bool* ok) {
    *ok = true;
    ObjType* type = instance->GetType();
    const int32_t code = type != nullptr ? type->GetTypeCode() : 0;
    if (code == 0)
        *words = GetInstanceSize(instance);
    else if ((code >= 1 && code <= 8) || (code >= 12 && code <= 14))
        *words = 1;
    else if (code == 15 || code == 16)
        *words = 2;
    else if (code == 19)
        *words = 0;
    else if (code == 20) {
        int32_t size = 0;
        *ok = gAnyTypeValueSize != nullptr && gAnyTypeValueSize(*instance, &size);
        *words = *ok ? size : 0;
    }
}
