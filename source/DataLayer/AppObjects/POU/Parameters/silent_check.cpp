#include "source/DataLayer/AppObjects/POU/Parameters/silent_check.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/AppObjects/POU/Base/active_unit_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Parameters/parameter_trace.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

IModelCheckServices* gCheckServices = nullptr;
bool gCheckInProgress = false;
bool gCheckSuppressed = false;
uint8_t gBuildPassMode = 0;
uint8_t gBuildPassError = 0;
uint32_t gBuildCounter = 0;

inline constexpr int32_t kTraceSilentCheck = 67;
inline constexpr int32_t kObjOpCheck = 29;

// The check flag set and the build-pass mode cleared for the scope.
class CheckBracket {
public:
    CheckBracket() : flag_(gCheckInProgress), mode_(gBuildPassMode) {
        gCheckInProgress = true;
        gBuildPassMode = 0;
    }
    ~CheckBracket() {
        gCheckInProgress = flag_;
        gBuildPassMode = mode_;
    }
    CheckBracket(const CheckBracket&) = delete;
    CheckBracket& operator=(const CheckBracket&) = delete;

private:
    bool flag_;
    uint8_t mode_;
};

bool IsModuleType(const ObjType* type) {
    return type->IsCMType() || type->IsDiagramType();
}

} // namespace

bool IModelCheckServices::CompileForCheckResult(ObjType* type) {
    CompileForCheck(type, ModelCheckOptions{});
    const ObjTypeCompilerData* data = type->GetCompilerData();
    return data != nullptr && data->errorFlag == 0;
}

void SetModelCheckServices(IModelCheckServices* services) {
    NoteHookSlot("SetModelCheckServices", services != nullptr);
    gCheckServices = services;
}

IModelCheckServices* ModelCheckServices() {
    return gCheckServices;
}

bool IsCheckInProgress() {
    return gCheckInProgress;
}

void SetSilentCheckSuppressed(bool on) {
    gCheckSuppressed = on;
}

uint8_t GetBuildPassMode() {
    return gBuildPassMode;
}

uint8_t GetBuildPassError() {
    return gBuildPassError;
}

void SetBuildPassError(uint8_t error) {
    gBuildPassError = error;
}

uint32_t GetBuildCounter() {
    return gBuildCounter;
}

void CheckModule(ObjType* type) {
    if (type == nullptr)
        return;
    ActiveUnitScope unit(type);
    CheckBracket bracket;
    ModelCheckOptions options;
    options.bits[0] = true;
    options.bits[1] = false;
    options.bits[2] = true;
    if (gCheckServices != nullptr)
        gCheckServices->CompileForCheck(type, options);
}

void SilentCheckModule(ObjType* type) {
    if (type == nullptr || !AutoCheck() || gCheckInProgress || gCheckSuppressed)
        return;
    char name[kIdentLength];
    type->GetIdent(name);
    if (ModelTraceLevel() == kTraceSilentCheck)
        mPrint(-1, "POU:SilentCheckModule - %.*s", static_cast<int>(kIdentLength), name);
    CheckModule(type);
    if (gCheckServices != nullptr)
        gCheckServices->ReportTypeChangedToProjectView(type);
    if (ModelTraceLevel() == kTraceSilentCheck)
        mPrint(-1, "POU:SilentCheckModule - Done.");
}

void SilentCheckInstanceType(ObjInst* instance) {
    if (instance != nullptr)
        SilentCheckModule(instance->GetType());
}

void SilentCheckEditedObject() {
    void* object = GetObjectUnderEdit();
    if (object != nullptr && IsTypeElement(object))
        SilentCheckModule(static_cast<ObjType*>(static_cast<HeapObj*>(object)));
    if (gCheckServices != nullptr)
        gCheckServices->BroadcastWindowEvent(kCheckedWindowEvent);
}

void CheckAfterInsert(const uint8_t options[2], ObjType* type, MessageBucket& bucket) {
    if (type == nullptr || options[1] != 0)
        return;
    type->ReportChange(false);
    ModelCheckOptions compile;
    compile.mode = options[0];
    if (gCheckServices != nullptr)
        gCheckServices->CompileForCheck(type, compile);
    type->CollectMessages(bucket);
    if (options[0] != 0 && type->IsPOUType())
        bucket.DeleteUpToLevel(0);
}

void CheckObject(void* object) {
    if (object == nullptr)
        return;
    if (IsTypeElement(object)) {
        auto* type = static_cast<ObjType*>(static_cast<HeapObj*>(object));
        if (IsModuleType(type)) {
            CheckModule(type);
            return;
        }
    } else if (IsInstanceElement(object)) {
        auto* instance = static_cast<ObjInst*>(static_cast<HeapObj*>(object));
        if ((instance->IsCMInst() || instance->IsDiagramInst()) && instance->GetType() != nullptr) {
            CheckModule(instance->GetType());
            return;
        }
    }
    CheckBracket bracket;
    uint32_t result = 0;
    ObjectOperation(&object, kObjOpCheck, &result, nullptr);
}

void BeginBuildPass(uint8_t mode) {
    gBuildPassError = 0;
    if (gCheckServices != nullptr)
        gCheckServices->ResetResolveCounters();
    gBuildCounter = 0;
    gCheckInProgress = true;
    gBuildPassMode = mode;
}

void EndBuildPass() {
    gBuildPassError = 0;
    gCheckInProgress = false;
    gBuildPassMode = 0;
}
