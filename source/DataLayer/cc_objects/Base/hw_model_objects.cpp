#include "source/DataLayer/cc_objects/Base/hw_model_objects.h"

#include "runtime/base/heap_types.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/cc_objects/Base/hw_attribute.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/Base/signal_ack_group.h"

void InitHWModelObjects() {
    SetObjectOperationHandler(vHWTypeIdentifier, HWTypeIdentifierObjectOperation);
    SetObjectOperationHandler(vHWAttribute, HWAttributeObjectOperation);
    SetObjectOperationHandler(vSignalAckGroup, SignalAckGroupObjectOperation);
}
