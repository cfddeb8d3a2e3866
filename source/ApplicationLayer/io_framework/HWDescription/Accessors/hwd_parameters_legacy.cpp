#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters_legacy.h"

#include "runtime/base/error_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

template <class Record> Record* CheckedRecord(Record* record) {
    Assert(record != nullptr);
    return record;
}

} // namespace

IHWDParameters_Legacy* CHWDParameters_Legacy::GetInstance() {
    static CHWDParameters_Legacy instance;
    return &instance;
}

HWOSPInfo* CHWDParameters_Legacy::GetOSPInfo(HWParamInfo* param) {
    return CheckedRecord(param)->puHWOSPInfo;
}

int32_t CHWDParameters_Legacy::GetOSPType(HWOSPInfo* osp) {
    return CheckedRecord(osp)->OSPType;
}

int32_t CHWDParameters_Legacy::GetOSPRef(HWOSPInfo* osp) {
    return CheckedRecord(osp)->OSPRef;
}

uint32_t CHWDParameters_Legacy::GetOSPRefName(HWOSPInfo* osp, pString destination) {
    return CopyTextWithStatus(CheckedRecord(osp)->OSPRefName, destination);
}

uint16_t CHWDParameters_Legacy::GetOSPDataOffset(HWOSPInfo* osp) {
    return CheckedRecord(osp)->OSPDataOffset;
}

uint16_t CHWDParameters_Legacy::GetOSPDataBitOffset(HWOSPInfo* osp) {
    return CheckedRecord(osp)->OSPDataBitOffset;
}
