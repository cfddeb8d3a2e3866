#include "source/DataLayer/AppObjects/POU/References/instance_ref.h"

#include "runtime/base/heap.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/object_operations.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <cmath>
#include <numbers>

namespace {

constexpr const char* kInstanceRefSource = "INSTANCEREF";

bool IsForwardingCode(int32_t code) {
    return code == 1 || code == 2 || code == kObjOpQuery || code == 158;
}

void RegisteredInstanceRefOperation(void** ref, int32_t code, uint32_t* result, void* argument) {
    InstanceRefOperation(static_cast<InstanceRef*>(*ref), code, argument, result);
    if (code == kObjOpDelete)
        *ref = nullptr;
}

// The reference's context for the length of one piece of work.
class InstanceRefScope {
public:
    explicit InstanceRefScope(const InstanceRef& reference) { ActivateInstanceRef(reference); }

private:
    ActiveContextBracket bracket_;
};

bool IsRootModuleInstance(const ObjInst* instance) {
    return instance->GetType() != nullptr && instance->GetType()->IsRootModType();
}

} // namespace

InstanceRef* NewInstanceRef(SourceCodeUnit* unit, ObjInst* instance, uint16_t handle, int32_t frameMode) {
    auto* reference = static_cast<InstanceRef*>(NewModelObject(sizeof(InstanceRef), vInstanceRef));
    InitInstanceRef(*reference, unit, instance, handle, frameMode);
    return reference;
}

void InitInstanceRef(InstanceRef& reference, SourceCodeUnit* unit, ObjInst* instance, uint16_t handle,
                     int32_t frameMode) {
    reference.unit = unit;
    reference.instance = instance;
    reference.handle = handle;
    reference.unused = 0;
    reference.frameMode = frameMode;
}

void ActivateInstanceRef(const InstanceRef& reference) {
    IOnlineHandleServices& online = OnlineHandleServices();
    if (online.IsOnline() && reference.instance != nullptr)
        online.SetCurrentInstanceHandle(
            static_cast<uint16_t>(reference.handle - online.GetBaseHandle(*reference.instance)),
            kInstanceRefSource, __LINE__);
    IModelUnitContext* context = ModelUnitContext();
    if (context == nullptr)
        return;
    if (reference.unit != nullptr && context->IsApplication(reference.unit))
        context->SetActiveApplication(reference.unit);
    else
        context->SetActiveProgramUnit(reference.unit);
}

void InstanceRefOperation(InstanceRef* reference, int32_t code, void* argument, uint32_t* result) {
    if (code == kObjOpCopyAlt) {
        *result =
            heap_detail::ToLink(NewInstanceRef(reference->unit, reference->instance, reference->handle, 0));
        return;
    }
    // The reference never owns its instance: deleting it frees the element alone.
    if (code == kObjOpDelete) {
        void* element = reference;
        FreeElem(&element);
        return;
    }
    IModulePictureOperations* editor = ModulePictureOperations();
    if (IsForwardingCode(code) && (editor == nullptr || !editor->IsForwarding()))
        return;
    if (reference->instance == nullptr)
        return;
    InstanceRefScope scope(*reference);
    IOnlineHandleServices& online = OnlineHandleServices();
    IModelUnitContext* context = ModelUnitContext();
    if (code == 9 && online.IsOnline() && context != nullptr)
        online.RequestOnlineRefresh(context->GetActiveProgramUnit());
    if (editor != nullptr && reference->instance->IsCMInst())
        editor->MarkPictureTouched(static_cast<CMInst*>(reference->instance)->GetPicture());
    SetOperatingThroughReference(true);
    InstanceOperation(reference->instance, code, argument, result);
    SetOperatingThroughReference(false);
}

void RegisterInstanceRefOperation() {
    SetObjectOperationHandler(vInstanceRef, RegisteredInstanceRefOperation);
}

bool GetInstanceRefExtent(const InstanceRef& reference, InstanceRefExtent& extent) {
    IModulePictureOperations* editor = ModulePictureOperations();
    if (editor == nullptr || reference.instance == nullptr || !reference.instance->IsCMInst())
        return false;
    PictureExtent picture;
    {
        InstanceRefScope scope(reference);
        if (!editor->GetPictureExtent(*static_cast<CMInst*>(reference.instance), reference.frameMode,
                                      picture))
            return false;
    }
    extent.x = picture.x;
    extent.y = picture.y;
    extent.width = picture.width;
    extent.height = picture.height;
    if (IsRootModuleInstance(reference.instance)) {
        extent.x = -0.5;
        extent.y = -0.2;
        extent.width = 2.0;
        extent.height = 1.4;
    }
    extent.scaleX = picture.scaleX;
    extent.scaleY = picture.scaleY;
    extent.rotation = picture.rotation;
    extent.translateX = picture.translateX;
    extent.translateY = picture.translateY;
    extent.scaledWidth = extent.width * extent.scaleX;
    extent.scaledHeight = extent.height * extent.scaleY;
    return true;
}

void PictureTransformation::Scale(double sx, double sy) {
    a *= sx;
    b *= sx;
    c *= sy;
    d *= sy;
}

void PictureTransformation::Translate(double tx, double ty) {
    e += a * tx + c * ty;
    f += b * tx + d * ty;
}

void PictureTransformation::Rotate(double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    const double na = a * cs + c * sn;
    const double nb = b * cs + d * sn;
    const double nc = -a * sn + c * cs;
    const double nd = -b * sn + d * cs;
    a = na;
    b = nb;
    c = nc;
    d = nd;
}

void PictureTransformation::Apply(double x, double y, double& outX, double& outY) const {
    outX = a * x + c * y + e;
    outY = b * x + d * y + f;
}

bool GetInstanceRefTransformation(const InstanceRef& reference, double aspect,
                                  PictureTransformation& transformation) {
    InstanceRefExtent x;
    if (!GetInstanceRefExtent(reference, x) || x.width == 0 || x.height == 0 || x.scaleX == 0 ||
        x.scaleY == 0)
        return false;
    const double r1 = std::fabs((x.scaleY * x.height) / (x.scaleX * x.width));
    double kx = 0;
    double ky = 0;
    double ox = 0;
    double oy = 0;
    if (r1 <= aspect) {
        kx = 1 / x.width;
        ky = std::fabs(kx) * x.scaleY / x.scaleX;
        ox = -std::fabs(kx) * x.x;
        oy = (aspect - r1) / 2 - std::fabs(ky) * x.y;
    } else {
        ky = aspect / x.height;
        kx = std::fabs(ky) * x.scaleX / x.scaleY;
        oy = -std::fabs(ky) * x.y;
        ox = (1 - std::fabs((x.scaleX * x.width * aspect) / (x.scaleY * x.height))) / 2 - std::fabs(kx) * x.x;
    }
    transformation = PictureTransformation{};
    transformation.Translate(ox, oy);
    transformation.Scale(std::fabs(kx), std::fabs(ky));
    if (reference.frameMode == 0) {
        if (x.scaleX != 1 && x.scaleY != 1)
            transformation.Scale(std::fabs(1 / x.scaleX), std::fabs(1 / x.scaleY));
        if (x.rotation != 0)
            transformation.Rotate(-x.rotation);
        transformation.Translate(-x.translateX, -x.translateY);
    }
    return true;
}
