#pragma once
// A controller's compiled hardware tree in the hardware interface: the top unit and the change stamps
// the distribution compares to find what changed since the last download.

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/system/objects/change_stamp.h"

struct HWUnitRecord;

struct HWConfigurationRecord {
    TYPED_HEAP_ALLOCATION(vHWConfiguration)

    HWUnitRecord* topUnit = nullptr;
    ChangeStamp externalConfigStamp;
    ChangeStamp configurationStamp;
    ChangeStamp varConnectionsStamp;

    // Deletes the tree with it.
    ~HWConfigurationRecord();
};
