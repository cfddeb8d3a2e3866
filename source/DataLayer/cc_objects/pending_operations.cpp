// Operations of the hardware model whose ground is not laid yet: parameter values and their limits, the
// configuration data, the binding of stored units to the types of their hardware libraries (and the
// library visitors of the configuration), the variable connections units release, the signal paths of the
// connection lists, the hand-over of external configuration data to the storage and the instance-name rule.
// Each is an internal error when reached until its part of the model exists.

#include "runtime/base/error_handler.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace {

[[noreturn]] void Unavailable(const char* operation) {
    const CString message = CString(operation) + " is not available";
    AssertFailed(message.GetString());
}

} // namespace

bool CCO_HWUnit::HasKindOneAncestorOfClass2(bool) {
    Unavailable("CCO_HWUnit::HasKindOneAncestorOfClass2");
}
