#pragma once
// The interface of a controller's element in the control-system list: the index of the controller's
// variable connections. A controller's hardware configuration owns its element.

#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <string>

namespace CC_Objects {

class IHWControlSysElement : public IUnknown {};

// A new element for the named controller, registered in the control-system list; null when none could
// be made.
IHWControlSysElement* CreateHWControlSysElement(const std::string& controllerName);

} // namespace CC_Objects
