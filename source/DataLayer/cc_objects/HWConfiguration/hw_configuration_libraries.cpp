// A configuration made from a library's controller type, and its units bound to the types of its
// hardware libraries.

#include "runtime/base/error_handler.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_library_visitors.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

void CCO_HWConfiguration::ConnectToHWType(HWLibraryUnit* library, CC_Objects::HWUnitList* connected,
                                          CC_Objects::HWUnitList* unconnected) {
    Assertion(m_pTopHWUnit != nullptr, "CCO_HWConfiguration::ConnectToHWType without top unit");
    CC_Objects::ConnectToHWTypeVisitor visitor(library, connected, unconnected);
    m_pTopHWUnit->Accept(visitor);
}

void CCO_HWConfiguration::ReplaceHWType(HWLibraryUnit* oldLibrary, HWLibraryUnit* newLibrary,
                                        CC_Objects::HWUnitList* rebound, CC_Objects::HWUnitList* notFound,
                                        CC_Objects::HWUnitList* newlyBound) {
    if (m_pTopHWUnit == nullptr)
        return;
    CC_Objects::ReplaceHWTypeVisitor visitor(oldLibrary, newLibrary, rebound, notFound, newlyBound);
    m_pTopHWUnit->Accept(visitor);
}

CCO_HWConfiguration* CCO_HWConfiguration::CreateHWConfiguration(HWType* controllerType,
                                                                ControlSystem* controller) {
    return controllerType != nullptr ? CreateHWConfiguration(controllerType->GetHWTypeInfo(), controller)
                                     : nullptr;
}
