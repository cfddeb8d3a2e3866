#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"

#include "runtime/base/error_handler.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

ObjType* gCurrentType = nullptr;
ObjInst* gCurrentInstance = nullptr;
uint32_t gVisitStamp = 0;
int32_t gSILMode = 0;
uint32_t gStructureGeneration = 0;
int32_t gSerialNumber = 0;
void* gObjectUnderEdit = nullptr;
bool gHasReportedType = false;
GUID gReportedType;

} // namespace

ObjType* GetActiveObjType() {
    void* active = GetActiveObject();
    if (active == nullptr)
        return nullptr;
    if (IsInstanceElement(active))
        return static_cast<ObjInst*>(static_cast<HeapObj*>(active))->GetType();
    if (IsTypeElement(active))
        return static_cast<ObjType*>(static_cast<HeapObj*>(active));
    Assertion(false, "Bad element type");
    return nullptr;
}

ObjInst* GetActiveInstance() {
    void* active = GetActiveObject();
    Assertion(active != nullptr, "NULL");
    Assertion(IsInstanceElement(active), "Bad cast");
    return static_cast<ObjInst*>(static_cast<HeapObj*>(active));
}

void SetCurrentObjects(ObjType* type, ObjInst* instance) {
    gCurrentType = type;
    gCurrentInstance = instance;
}

bool GetCurrentObjectGuid(GUID& guid) {
    if (gCurrentType != nullptr) {
        gCurrentType->GetGUID(guid);
        return true;
    }
    if (gCurrentInstance != nullptr) {
        if (ObjType* type = gCurrentInstance->GetType())
            type->GetGUID(guid);
        else
            guid = gCurrentInstance->GetBoundTypeGUID();
        return true;
    }
    guid = GUID{};
    return false;
}

uint32_t GetVisitStamp() {
    return gVisitStamp;
}

uint32_t NewVisitStamp() {
    return ++gVisitStamp;
}

int32_t GetSILMode() {
    return gSILMode;
}

void SetSILMode(int32_t mode) {
    Assertion(mode >= 0 && mode <= 2, "Bad SIL mode");
    gSILMode = mode;
}

uint32_t GetStructureGeneration() {
    return gStructureGeneration;
}

void BumpStructureGeneration() {
    ++gStructureGeneration;
}

int32_t NextSerialNumber() {
    const int32_t number = gSerialNumber;
    gSerialNumber = number == 0x7FFFFFFF ? 0 : number + 1;
    return number;
}

void* GetObjectUnderEdit() {
    return gObjectUnderEdit;
}

void SetObjectUnderEdit(void* object) {
    gObjectUnderEdit = object;
}

void SetReportedObjectType(const ObjType* type) {
    gHasReportedType = type != nullptr && type->IsCMType();
    if (gHasReportedType)
        type->GetGUID(gReportedType);
}

bool IsOfReportedType(const ObjInst* instance) {
    if (!gHasReportedType || instance == nullptr || instance->GetType() == nullptr ||
        !instance->GetType()->IsCMType())
        return false;
    GUID guid;
    instance->GetType()->GetGUID(guid);
    return guid == gReportedType;
}
