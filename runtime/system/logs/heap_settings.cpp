#include "runtime/system/logs/heap_settings.h"

#include "runtime/system/logs/system_variables.h"

void InitHeapSettings() {
    DefineSysVarInt("HeapAlarmLimit      ", 95, 5, 100);
}
