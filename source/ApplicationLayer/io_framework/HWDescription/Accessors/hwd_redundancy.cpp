#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

HWRedundancyInfo* InfoOf(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->puHWRedundancyInfo;
}

HWRedundancyInfo* RequiredInfoOf(IHWTypeInfo* typeInfo) {
    HWRedundancyInfo* info = InfoOf(typeInfo);
    Assert(info != nullptr);
    return info;
}

// Set only when the unit names CIG I/O data for its redundancy.
HWRedundancyInfo* CIGIOInfoOf(IHWTypeInfo* typeInfo) {
    HWRedundancyInfo* info = InfoOf(typeInfo);
    return info != nullptr && info->CIGIOData != 0 ? info : nullptr;
}

} // namespace

IHWDRedundancy* CHWDRedundancy::GetInstance() {
    static CHWDRedundancy instance;
    return &instance;
}

uint32_t CHWDRedundancy::GetRedundancyData(IHWTypeInfo* typeInfo, uint8_t** data, uint16_t* length) {
    HWRedundancyInfo* info = InfoOf(typeInfo);
    if (info == nullptr || info->puRedundancyData == nullptr)
        return kHWDNoRedundancyData;
    const HWByteData* source = info->puRedundancyData;
    HWByteData* copy = NewHWByteData(source->Data, source->Length);
    if (lRedundancyDataCopies == nullptr)
        __NewList(0, &lRedundancyDataCopies);
    Into(copy, lRedundancyDataCopies);
    *data = copy->Data;
    *length = copy->Length;
    return kHWDOk;
}

bool CHWDRedundancy::GetCIGIOData(IHWTypeInfo* typeInfo, uint16_t& byteOffset, uint16_t& bitOffset,
                                  uint16_t& index) {
    HWRedundancyInfo* info = CIGIOInfoOf(typeInfo);
    if (info == nullptr)
        return false;
    byteOffset = info->CIGIOByteOffset;
    bitOffset = info->CIGIOBitOffset;
    index = info->CIGIOIndex;
    return true;
}

uint8_t CHWDRedundancy::GetCIGIOUseInComputation(IHWTypeInfo* typeInfo) {
    HWRedundancyInfo* info = CIGIOInfoOf(typeInfo);
    return info != nullptr ? info->UseInComputation : 0;
}

uint16_t CHWDRedundancy::GetBackupPositionOffset(IHWTypeInfo* typeInfo) {
    return RequiredInfoOf(typeInfo)->BackupPositionOffset;
}

uint8_t CHWDRedundancy::GetBackupInPair(IHWTypeInfo* typeInfo) {
    HWRedundancyInfo* info = InfoOf(typeInfo);
    return info != nullptr ? info->BackupInPair : 0;
}

HWPartnerPosition CHWDRedundancy::GetPartnerPosition(uint16_t position) {
    if ((position & 1) != 0 && position != 0xFFFF)
        return {static_cast<uint16_t>(position + 1), 1};
    return {};
}

uint8_t CHWDRedundancy::GetRedundancyDataLength(IHWTypeInfo* typeInfo) {
    const HWByteData* data = RequiredInfoOf(typeInfo)->puRedundancyData;
    return data != nullptr ? data->Length : 0;
}

uint32_t CHWDRedundancy::GetConsequence(IHWTypeInfo* typeInfo) {
    return RequiredInfoOf(typeInfo)->Consequence;
}

uint8_t CHWDRedundancy::GetSupportResetBackup(IHWTypeInfo* typeInfo) {
    HWRedundancyInfo* info = InfoOf(typeInfo);
    return info != nullptr ? info->SupportResetBackup : 0;
}

uint8_t CHWDRedundancy::GetSupportSwitchover(IHWTypeInfo* typeInfo) {
    HWRedundancyInfo* info = InfoOf(typeInfo);
    return info != nullptr ? info->SupportSwitchover : 0;
}

bool CHWDRedundancy::HasRedundancyInfo(IHWTypeInfo* typeInfo) {
    return InfoOf(typeInfo) != nullptr;
}

uint32_t CHWDRedundancy::GetRedundancyIcon(IHWTypeInfo* typeInfo) {
    HWRedundancyInfo* info = InfoOf(typeInfo);
    return info != nullptr ? info->RedundancyIcon : kDefaultRedundancyIcon;
}
