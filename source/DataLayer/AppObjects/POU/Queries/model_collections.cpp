#include "source/DataLayer/AppObjects/POU/Queries/model_collections.h"

#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/Traversal/object_type_collector.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

void CollectObjectTypes(const std::vector<ObjInst*>& applicationRoots, uint32_t flags,
                        std::vector<ObjType*>& result) {
    ObjectTypeCollector::Instance().Collect(applicationRoots, (flags & 1) != 0, (flags & 2) != 0, result);
}

void CollectApplicationNumberSet(ObjInst* applicationRoot, std::set<int32_t>& numbers) {
    numbers.clear();
    std::vector<ObjType*> types;
    CollectObjectTypes({applicationRoot}, 0, types);
    for (ObjType* type : types)
        if (type->IsPOUType()) {
            const auto* data = static_cast<const POUTypeCompilerData*>(type->GetCompilerData());
            numbers.insert(data->numbers.begin(), data->numbers.end());
        }
}

void SetModTypePicture(CMType& type, void* picture) {
    type.DeleteSysGenVars();
    void* old = type.GetPicture();
    if (old != nullptr && old != picture)
        DeleteHeapObject(old);
    type.SetPicture(picture);
    if (picture != nullptr)
        ModelPictureServices().AttachPicture(picture, static_cast<ObjType*>(&type));
}

void SetCMInstPicture(CMInst& instance, void* picture) {
    void* old = instance.GetPicture();
    if (old != nullptr && old != picture)
        DeleteHeapObject(old);
    instance.SetPicture(picture);
    if (picture != nullptr)
        ModelPictureServices().AttachPicture(picture, static_cast<ObjInst*>(&instance));
}
