#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

// The list a type belongs to, the kinds tested in this order.
int32_t ListOfType(const ObjType* type) {
    if (type->IsDataType())
        return kIdClassData;
    if (type->IsReusableModType())
        return kIdClassCM;
    if (type->IsReusableDiagramType())
        return kIdClassDiagram;
    if (type->IsReusableProgType())
        return kIdClassProgram;
    if (type->IsFBType())
        return kIdClassFB;
    if (type->IsFuncType())
        return kIdClassFunction;
    Assertion(false, "Wrong class");
    return -1;
}

} // namespace

TypeDefs::TypeDefs(const TypeDefs& other, SourceCodeUnit* unit) : HeapObj(), unit_(unit) {
    for (int32_t idClass = 0; idClass < kLists; ++idClass)
        for (void* e = First(other.lists_[idClass]); e != nullptr; e = SuccElem(e))
            if (ObjType* clone = static_cast<ObjType*>(e)->Clone())
                Insert(clone);
}

TypeDefs::~TypeDefs() {
    for (void*& list : lists_)
        DeleteObjectList(&list);
}

void* TypeDefs::GetList(int32_t idClass) const {
    if (idClass < 0 || idClass >= kLists) {
        Assertion(false, "Wrong IdClass");
        return nullptr;
    }
    return lists_[idClass];
}

ObjType* TypeDefs::FirstOfKind(int32_t idClass) const {
    return static_cast<ObjType*>(First(GetList(idClass)));
}

void TypeDefs::Insert(ObjType* type) {
    const int32_t idClass = ListOfType(type);
    if (idClass < 0)
        return;
    TakeOut(type);
    if (lists_[idClass] == nullptr)
        __NewList(0, &lists_[idClass]);
    Into(type, lists_[idClass]);
    type->SetOwningUnit(unit_);
}
