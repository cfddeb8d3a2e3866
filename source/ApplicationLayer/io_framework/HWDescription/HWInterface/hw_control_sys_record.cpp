#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_control_sys_record.h"

#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_online_data.h"

#include <new>

void DeleteNameArray(HWNameArray*& array) {
    if (array == nullptr)
        return;
    for (pString& name : array->names)
        DeleteString(&name);
    delete array;
    array = nullptr;
}

HWControlSysElement::~HWControlSysElement() {
    DeleteString(&m_pName);
    delete m_pOnlineIndex;
    m_pOnlineIndex = nullptr;
    delete m_pVarConnIndex;
    m_pVarConnIndex = nullptr;
    DeleteOnlineTable(&m_pOnlineTable);
    delete m_pIOBuffer;
    m_pIOBuffer = nullptr;
    if (m_pRuntime != nullptr) {
        DeleteNameArray(m_pRuntime->nameArray);
        FreeDataArray(m_pRuntime->dataArray);
        delete m_pRuntime;
        m_pRuntime = nullptr;
    }
    if (m_pApplRecords != nullptr) {
        for (HWApplRecord* record : *m_pApplRecords) {
            DeleteNameArray(record->nameArray);
            delete record;
        }
        delete m_pApplRecords;
        m_pApplRecords = nullptr;
    }
    for (std::list<HWRuntimeListRecord*>** list : {&m_pRecordListA, &m_pRecordListB}) {
        if (*list == nullptr)
            continue;
        for (HWRuntimeListRecord* record : **list)
            delete record;
        delete *list;
        *list = nullptr;
    }
}

uint32_t HWControlSysElement::SetRuntimeDataArray(HWRuntimeSubRecord* subRecord, uint32_t* array,
                                                  uint32_t words) {
    if (subRecord == nullptr)
        return 1002;
    subRecord->dataArray = array;
    subRecord->dataWords = words;
    return 0;
}

uint32_t* HWControlSysElement::NewDataArray(uint32_t words, uint32_t& status) {
    auto* array = new (std::nothrow) uint32_t[words == 0 ? 1 : words]();
    status = array != nullptr ? 0 : 1;
    return array;
}

void HWControlSysElement::FreeDataArray(uint32_t*& array) {
    delete[] array;
    array = nullptr;
}

void DeleteOnlineTable(uint32_t** table) {
    if (table == nullptr || *table == nullptr)
        return;
    const uint32_t count = **table;
    auto* rows = reinterpret_cast<trHWOnlineData*>(*table + 1);
    for (uint32_t i = 0; i < count; ++i)
        rows[i].~trHWOnlineData();
    void* block = *table;
    DisposeElem(&block);
    *table = nullptr;
}
