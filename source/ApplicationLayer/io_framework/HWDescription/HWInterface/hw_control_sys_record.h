#pragma once
// A controller's runtime record in the hardware interface: its name, the online index (channel address
// text to online-table row), the variable-connection index (variable to row), the online table, the I/O
// buffer, the runtime sub-record with the name and data arrays, the application records, two lists of owned
// records and three change stamps. Only what the hardware model's online table needs is here.

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/pstring.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_var_conn_index.h"
#include "source/DataLayer/cc_objects/Base/hash_table.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// An entry of the online index: the row of one channel, keyed by its logical address text.
class OnlineHashElement {
public:
    TYPED_HEAP_ALLOCATION(vOnlineHashElement)

    OnlineHashElement(uint32_t row, const std::string& key) : m_Row(row), m_Key(key) {}

    uint32_t GetRow() const { return m_Row; }
    const std::string& GetKey() const { return m_Key; }
    uint32_t GetHash() { return m_Hash = NameHash(m_Key); }
    uint32_t KnownHash() const { return m_Hash; }
    bool HasKey(const std::string& key) const { return NamesEqualNoCase(m_Key, key); }
    OnlineHashElement* GetNext() const { return m_pNext; }
    void SetNext(OnlineHashElement* next) { m_pNext = next; }

private:
    uint32_t m_Row;
    std::string m_Key;
    OnlineHashElement* m_pNext = nullptr;
    uint32_t m_Hash = 0;
};

using OnlineIndex = CHashTable<const std::string, OnlineHashElement>;

// Names by number, each an owned string.
struct HWNameArray {
    std::vector<pString> names;
};
// Deletes the strings and the array; the reference becomes null.
void DeleteNameArray(HWNameArray*& array);

struct HWRuntimeSubRecord {
    HWNameArray* nameArray = nullptr;
    uint32_t* dataArray = nullptr;
    uint32_t dataWords = 0;
};

struct HWApplRecord {
    int32_t identifier = -1;
    HWNameArray* nameArray = nullptr;
};

// The records of the two further lists: anything with a virtual destructor.
class HWRuntimeListRecord {
public:
    virtual ~HWRuntimeListRecord() = default;
};

// size1, then the total, then size1 + size2 zeroed bytes.
struct HWIOBuffer {
    uint32_t size1 = 0;
    uint32_t total = 0;
    std::vector<uint8_t> bytes;
};

class HWControlSysElement {
public:
    TYPED_HEAP_ALLOCATION(vHWControlSysElement)

    HWControlSysElement() = default;
    HWControlSysElement(const HWControlSysElement&) = delete;
    HWControlSysElement& operator=(const HWControlSysElement&) = delete;
    ~HWControlSysElement();

    // Null for a null record.
    static uint32_t* GetHWOnlineTable(const HWControlSysElement* record) {
        return record != nullptr ? record->m_pOnlineTable : nullptr;
    }
    // 1002 for a record without sub-record; the old array is not freed.
    static uint32_t SetRuntimeDataArray(HWRuntimeSubRecord* subRecord, uint32_t* array, uint32_t words);
    // n zeroed words; status 1 when there is no memory.
    static uint32_t* NewDataArray(uint32_t words, uint32_t& status);
    static void FreeDataArray(uint32_t*& array);

    pString m_pName = nullptr;
    OnlineIndex* m_pOnlineIndex = nullptr;
    VarConnIndex* m_pVarConnIndex = nullptr;
    uint32_t* m_pOnlineTable = nullptr;
    HWIOBuffer* m_pIOBuffer = nullptr;
    HWRuntimeSubRecord* m_pRuntime = nullptr;
    std::list<HWApplRecord*>* m_pApplRecords = nullptr;
    std::list<HWRuntimeListRecord*>* m_pRecordListA = nullptr;
    std::list<HWRuntimeListRecord*>* m_pRecordListB = nullptr;
    ChangeStamp m_Stamp1;
    ChangeStamp m_Stamp2;
    ChangeStamp m_Stamp3;
    uint32_t m_Value = 0;
};

// The online table block: the row count, then the rows. Destroys every row and frees the block; the
// pointer becomes null (nothing for null).
void DeleteOnlineTable(uint32_t** table);
