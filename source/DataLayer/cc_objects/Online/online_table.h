#pragma once
// The accessors of a controller's online table (a row count followed by the rows) and the online index
// that finds a channel's row by its logical address text. Every accessor checks the table and the row
// index: a missing table is 1002 (eHWParameterNotFound), an index not below the count is 1001
// (eHWIndexOutOfRange), both logged.

#include "runtime/base/crc.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/pstring.h"

#include <cstdint>
#include <list>
#include <string>

class HWAttribute;
struct HWSCIOUnitListElement;
class HWControlSysElement;
class trHWOnlineData;
struct tVariableRef;
namespace CC_Objects {
class IHWAttributes;
class IHWVarConnApplication;
} // namespace CC_Objects

enum : uint32_t {
    eHWOnlineOk = 0,
    eHWOnlineNoString = 1,
    eHWIndexOutOfRange = 1001,
    eHWParameterNotFound = 1002,
    eHWNoOnlineIndex = 5011,
    eHWNotInOnlineIndex = 5012,
};

// ---- The table ----
// A new block of count rows, each made with strings or with the defaults.
uint32_t* CreateOnlineTable(uint32_t count, bool withStrings);
void InitOnlineTable(uint32_t* table, uint32_t count, bool withStrings);
// Unchecked.
trHWOnlineData* GetOnlineTableRow(uint32_t* table, uint32_t index);
// A copy of the row on the typed heap; null when it cannot be made.
trHWOnlineData* CloneOnlineData(const trHWOnlineData* row);
bool IsVariableRefValid(const tVariableRef& ref);
bool IsDirectVariableRef(const tVariableRef& ref);

// ---- Row accessors ----
int32_t GetOnlineTableApplicationNr(uint32_t* table, uint32_t index, uint32_t* status);
uint32_t SetOnlineTableApplicationNr(uint32_t* table, uint32_t index, int32_t value);
int32_t GetOnlineTableDataType(uint32_t* table, uint32_t index, uint32_t* status);
uint32_t SetOnlineTableDataType(uint32_t* table, uint32_t index, int32_t value);
CHWAddress GetOnlineTableHWAddress(uint32_t* table, uint32_t index, uint32_t* status);
uint32_t SetOnlineTableHWAddress(uint32_t* table, uint32_t index, CHWAddress address);
CHWAddress GetOnlineTableLogHWAddress(uint32_t* table, uint32_t index, uint32_t* status);
uint32_t SetOnlineTableLogHWAddress(uint32_t* table, uint32_t index, CHWAddress address);
CC_Objects::IHWVarConnApplication* GetOnlineTableVarConnAppl(uint32_t* table, uint32_t index,
                                                             uint32_t* status);
uint32_t SetOnlineTableVarConnAppl(uint32_t* table, uint32_t index, CC_Objects::IHWVarConnApplication* value);
uint32_t GetOnlineTableDirectPtr(uint32_t* table, uint32_t index, uint32_t* status);
uint32_t SetOnlineTableDirectPtr(uint32_t* table, uint32_t index, uint32_t value);
uint32_t GetOnlineTableAttributePtr(uint32_t* table, uint32_t index, uint32_t* status);
uint32_t SetOnlineTableAttributePtr(uint32_t* table, uint32_t index, uint32_t value);
// 0xFFFEFFFE on failure.
uint32_t GetOnlineTableVariableRef(uint32_t* table, uint32_t index, uint32_t* status);
uint32_t SetOnlineTableVariableRef(uint32_t* table, uint32_t index, const tVariableRef* ref);
uint32_t GetOnlineTableAttributeRef(uint32_t* table, uint32_t index, uint32_t* status);
uint32_t SetOnlineTableAttributeRef(uint32_t* table, uint32_t index, const tVariableRef* ref);
uint32_t GetOnlineTableAckGroup(uint32_t* table, uint32_t index, uint32_t* status);
uint32_t SetOnlineTableAckGroup(uint32_t* table, uint32_t index, uint32_t value);
pString GetOnlineTableIoTag(uint32_t* table, uint32_t index, uint32_t* status);
// Stores a duplicate (null stays null) and deletes the old string.
uint32_t SetOnlineTableIoTag(uint32_t* table, uint32_t index, const CountedString* text);
pString GetOnlineTableSignalName(uint32_t* table, uint32_t index, uint32_t* status);
// Null clears; otherwise the duplicate replaces the old string, which stays when no duplicate can be
// made (result 1).
uint32_t SetOnlineTableSignalName(uint32_t* table, uint32_t index, const CountedString* text);
uint32_t SetOnlineTableVarName(uint32_t* table, uint32_t index, const CountedString* text);
// An invalid table or index is an internal error.
HWAttribute* GetOnlineTableAttribute(uint32_t* table, uint32_t index);
// The row gets its attribute from the connection's (or a default one); a row that has one already is an
// internal error.
void SetOnlineTableAttributeValues(uint32_t* table, uint32_t index, CC_Objects::IHWAttributes* source);

// ---- CRC ----
// Returns result; while tracing writes one line for the bytes (at most 10 shown).
CRCResult TraceCRCBytes(const uint8_t* bytes, uint32_t length, CRCResult result, const char* label,
                        const CRC& crc);
// Every SCIO host record of every element in list order, each traced; 1 for a null list, an element
// without holder, a record without F-parameter block or without address. The first failure ends it.
CRCResult CalcSCIOHostInfoCRC(const std::list<HWSCIOUnitListElement*>* units, CRC& crc);

// ---- The online index of a controller's runtime record ----
// An empty "OnlineHash" of that many buckets, stored in the record.
void CreateOnlineHash(HWControlSysElement* element, uint32_t buckets);
// An empty "VarConnHash" of that many buckets, stored in the record.
void CreateVarConnHash(HWControlSysElement* element, uint32_t buckets);
// 5011 without record or index; a key already present is an internal error.
uint32_t SetOnlineTableIndex(HWControlSysElement* element, const std::string& key, uint32_t row);
// The row, or -1 with 5011 (no record or index) or 5012 (unknown key).
int32_t GetOnlineTableIndex(HWControlSysElement* element, const std::string& key, uint32_t* status);
