#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_simulation.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"

IHWDSimulation* CHWDSimulation::GetInstance() {
    static CHWDSimulation instance;
    return &instance;
}

IHWTypeInfo* CHWDSimulation::CreateSimulationTypeInfo(IHWTypeInfo* typeInfo) {
    return typeInfo != nullptr ? CHWTypeInfo::CreateSimulationClone(typeInfo) : nullptr;
}

void CHWDSimulation::ReleaseSimulationTypeInfo(IHWTypeInfo*& typeInfo) {
    delete typeInfo;
    typeInfo = nullptr;
}
