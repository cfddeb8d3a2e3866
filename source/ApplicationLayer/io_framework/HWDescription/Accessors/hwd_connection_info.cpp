#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_connection_info.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

IHWDConnectionInfo* CHWDConnectionInfo::GetInstance() {
    static CHWDConnectionInfo instance;
    return &instance;
}

int32_t CHWDConnectionInfo::GetConnectType(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->ConnectType;
}

int32_t CHWDConnectionInfo::GetIOConnect(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->IOConnect;
}

int32_t CHWDConnectionInfo::GetIOConfig(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->IOConfig;
}
