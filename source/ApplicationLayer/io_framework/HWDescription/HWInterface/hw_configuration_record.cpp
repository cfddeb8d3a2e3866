#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_configuration_record.h"

#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_unit_record.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_unit_visitor.h"

HWConfigurationRecord::~HWConfigurationRecord() {
    delete topUnit;
}

HWVisitResult HWIVisitHWTree(HWUnitRecord* unit, IHWUnitVisitor& visitor, void* context) {
    HWVisitResult result;
    if (unit == nullptr)
        return result;
    visitor.Visit(result, unit, context);
    if (result.goOn == 0 || result.skipChildren != 0 || result.stop != 0)
        return result;
    for (HWUnitRecord* child = unit->firstChild; child != nullptr; child = child->nextSibling) {
        result = HWIVisitHWTree(child, visitor, context);
        if (result.stop != 0)
            break;
    }
    return result;
}
