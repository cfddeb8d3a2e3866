#pragma once
// The deprecated output-safe-state information of a parameter, kept for the definitions that still
// carry it.

#include "runtime/base/pstring.h"

#include <cstdint>

struct HWOSPInfo;
struct HWParamInfo;

class IHWDParameters_Legacy {
public:
    virtual ~IHWDParameters_Legacy() = default;

    // Nil when the parameter has none.
    virtual HWOSPInfo* GetOSPInfo(HWParamInfo* param) = 0;
    virtual int32_t GetOSPType(HWOSPInfo* osp) = 0;
    virtual int32_t GetOSPRef(HWOSPInfo* osp) = 0;
    // kHWDOk, or kHWDTextCut with the shortened name in the destination.
    virtual uint32_t GetOSPRefName(HWOSPInfo* osp, pString destination) = 0;
    virtual uint16_t GetOSPDataOffset(HWOSPInfo* osp) = 0;
    virtual uint16_t GetOSPDataBitOffset(HWOSPInfo* osp) = 0;
};

class CHWDParameters_Legacy : public IHWDParameters_Legacy {
public:
    static IHWDParameters_Legacy* GetInstance();
    ~CHWDParameters_Legacy() override = default;

    HWOSPInfo* GetOSPInfo(HWParamInfo* param) override;
    int32_t GetOSPType(HWOSPInfo* osp) override;
    int32_t GetOSPRef(HWOSPInfo* osp) override;
    uint32_t GetOSPRefName(HWOSPInfo* osp, pString destination) override;
    uint16_t GetOSPDataOffset(HWOSPInfo* osp) override;
    uint16_t GetOSPDataBitOffset(HWOSPInfo* osp) override;

private:
    CHWDParameters_Legacy() = default;
};
