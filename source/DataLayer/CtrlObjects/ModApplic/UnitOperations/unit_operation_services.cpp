#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"

namespace {

IUnitStorageServices gNoStorage;
IUnitNeighbourServices gNoNeighbours;
IUnitRuntimeServices gNoRuntime;

IUnitStorageServices* gStorage = &gNoStorage;
IUnitNeighbourServices* gNeighbours = &gNoNeighbours;
IUnitRuntimeServices* gRuntime = &gNoRuntime;

} // namespace

void SetUnitStorageServices(IUnitStorageServices* services) {
    gStorage = services != nullptr ? services : &gNoStorage;
}

IUnitStorageServices& UnitStorageServices() {
    return *gStorage;
}

void SetUnitNeighbourServices(IUnitNeighbourServices* services) {
    gNeighbours = services != nullptr ? services : &gNoNeighbours;
}

IUnitNeighbourServices& UnitNeighbourServices() {
    return *gNeighbours;
}

void SetUnitRuntimeServices(IUnitRuntimeServices* services) {
    gRuntime = services != nullptr ? services : &gNoRuntime;
}

IUnitRuntimeServices& UnitRuntimeServices() {
    return *gRuntime;
}
