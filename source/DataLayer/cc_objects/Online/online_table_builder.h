#pragma once
// Building a controller's online table from its compiled hardware tree, and the helpers that make and
// keep the controller's runtime record. A channel gets a row when a variable or signal is connected to
// it, or when the controller needs its online data without connection (its online-data mode, hardware
// status channels, and every channel for firmware older than 5.1.47.0).

#include "runtime/base/pstring.h"

#include <cstdint>
#include <string>

class ChangeStamp;
class CHWAddress;
class HWControlSysElement;
class HWRuntimeListRecord;
struct HWApplRecord;
struct HWChannelInfo;
struct HWUnitRecord;
struct tVariableRef;

HWControlSysElement* NewHWControlSysElementRecord(const CountedString* controllerName);
void CreateOnlineTableOfElement(HWControlSysElement* record, uint32_t rows);
// 0, or 1 when the buffer cannot be made.
uint32_t CreateIOBuffer(HWControlSysElement* record, uint32_t size1, uint32_t size2);
void SetElementStamp1(HWControlSysElement* record, const ChangeStamp& stamp);
void SetElementStamp2(HWControlSysElement* record, const ChangeStamp& stamp);
void SetElementStamp3(HWControlSysElement* record, const ChangeStamp& stamp);
void SetElementValue(HWControlSysElement* record, uint32_t value);
// The list owns the object from now on.
void AddToRecordListA(HWRuntimeListRecord* object, HWControlSysElement* record);
void AddToRecordListB(HWRuntimeListRecord* object, HWControlSysElement* record);
void DeleteRecordListA(HWControlSysElement* record);
void DeleteRecordListB(HWControlSysElement* record);
HWApplRecord* FindApplRecordById(HWControlSysElement* record, int32_t identifier);
void FreeApplNameArrays(HWControlSysElement* record);
uint32_t* GetRuntimeDataArray(HWControlSysElement* record);

bool ChannelNeedsOnlineRow(HWUnitRecord* top, HWUnitRecord* unit, HWChannelInfo* channel);
bool ChannelNeedsOnlineRowForFirmware(HWUnitRecord* top, HWUnitRecord* unit, HWChannelInfo* channel,
                                      const char* firmwareVersion);
void CountOnlineRows(HWControlSysElement* record, HWUnitRecord* top, uint32_t& units, uint32_t& rows,
                     const char* firmwareVersion);
// Fills the rows in tree order and gives the runtime sub-record a zeroed data array of the rows' data
// size; the first failing status.
uint32_t BuildOnlineTable(HWControlSysElement* record, HWUnitRecord* top, const char* firmwareVersion);
uint32_t SetOnlineRowOfVariable(const std::string& addressText, HWControlSysElement* record,
                                const CHWAddress& hwAddress, const tVariableRef* variableRef,
                                const tVariableRef* attributeRef, int32_t applicationNr, int32_t dataType);
// The channel's I/O data-type code, 0 when the address leads to no channel.
int32_t GetIOTypeOfLogicalAddress(const CountedString* address, HWUnitRecord* top);
