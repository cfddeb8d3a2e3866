#pragma once
// The 16-bit CRC over a whole parsed unit record. The order and width of every field fed here is a
// stored contract: the CRC is kept in each record, compared between two parses of one text and checked
// again before a build, so nothing may change the walk.

#include "runtime/base/crc_ccitt.h"

#include <cstdint>

struct GUID;
struct HWByteData;
struct HWConfigInfo;
struct HWDiagVal;
struct HWParVal;
struct HWParamCode;
struct HWUnitInfo;
struct HWOSPInfo;
class HWTypeIdentifier;

class CCRCHWUnitInfo : public CRC_CCITT {
public:
    explicit CCRCHWUnitInfo(const HWUnitInfo* unit);

    // 1 to 0xFFFF, or 0 when the walk failed (a nil unit, illegal data or an exception in a step).
    uint32_t CalculateCRC();

private:
    // What a step's exception handler prints about the loop it was in.
    struct LoopTrace {
        const char* format = nullptr; // "index" and "count" in that order
        int index = 0;
        int count = 0;
    };
    template <class Step> void Guarded(const char* name, Step&& step, const LoopTrace* trace = nullptr);

    void AddFlag(uint8_t flag);
    void AddText(const void* text); // a pString
    void AddStringList(const void* list);
    void AddGuid(const GUID& guid);
    void AddTypeIdentifier(const HWTypeIdentifier* id);
    void AddByteData(const HWByteData* data);

    void CalcCRCHWSubUnitTypes();
    void CalcCRCHWLogicalDiscreteVal();
    void CalcCRCHWSiblingPositions();
    void CalcCRCInterfaceInfo();
    void CalcCRCConnectionInfo();
    void CalcCRCHWIoUnitStatus();
    void CalcCRCHWUnitStatusText();
    void CalcCRCHWUnitStatusSeverity();
    void CalcCRCHWRedundancyInfo();
    void CalcCRCHWExtConfigInfo();
    void CalcCRCHWAutoAttachInfo();
    void CalcCRCForListChannelInfo();
    void CalcCRCHWExclChannels(const void* channel);
    void CalcCRCForListCompatibleStrings(const void* list);
    void CalcCRCForListParameters();
    void CalcCRCParVal(HWParVal* parVal);
    void CalcCRCLimits(HWParVal* parVal);
    void CalcCRCParamCode(const HWParamCode& code);
    void CalcCRCOSPInfo(const HWOSPInfo* osp);
    void CalcCRCForListSystemData();
    void CalcCRCDiagVal(const HWDiagVal* diagVal);
    void CalcCRCDiagValues(const HWDiagVal* diagVal);
    void CalcCRCForListDiagInfo();
    void CalcCRCConfigInfo(const HWConfigInfo* config);
    void CalcCRCInitValues(const void* block);

    const HWUnitInfo* m_pUnit;
    uint8_t m_error;
};
