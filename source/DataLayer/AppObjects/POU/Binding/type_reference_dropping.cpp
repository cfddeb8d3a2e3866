#include "source/DataLayer/AppObjects/POU/Binding/type_reference_dropping.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Commit/picture_rebuild.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <initializer_list>

namespace {

void DropInLists(std::initializer_list<const void*> firsts, SourceCodeUnit* unit) {
    for (const void* first : firsts)
        for (const void* e = first; e != nullptr;) {
            const void* next = SuccElem(e);
            DropInstanceTypeReference(static_cast<ObjInst*>(const_cast<void*>(e)), unit);
            e = next;
        }
}

} // namespace

void DropInstanceTypeReference(ObjInst* instance, SourceCodeUnit* unit) {
    if (instance == nullptr)
        return;
    ObjType* type = instance->GetType();
    if (type == nullptr)
        return;
    if (instance->GetSingleType() != nullptr && instance->GetSingleType() == type) {
        DropTypeReferencesOfType(type, unit);
        return;
    }
    if (unit != nullptr && type->GetSourceCodeUnit() != unit)
        return;
    instance->SetType(nullptr);
    instance->SetType(GetUndefinedPlaceholder(instance->GetIdClass()));
    instance->ResetAllocation();
    if (ObjType* owner = instance->GetHoldingType())
        ReportChange(owner, kChangeRevision);
}

void DropTypeReferencesInList(const void* list, SourceCodeUnit* unit) {
    DropInLists({First(list)}, unit);
}

void DropTypeReferencesOfType(ObjType* type, SourceCodeUnit* unit) {
    if (type == nullptr)
        return;
    if (type->IsStructType()) {
        DropInLists({static_cast<DataType*>(type)->FirstComponent()}, unit);
        return;
    }
    if (!type->IsPOUType())
        return;
    auto* pou = static_cast<POUType*>(type);
    if (type->IsCMType()) {
        if (type->IsRootModType())
            DropInLists({pou->FirstGlobalVariable(), pou->FirstProgram(), pou->FirstDiagramInst()}, unit);
        else if (type->IsSingleModType())
            DropInLists({pou->FirstCommunicationVariable()}, unit);
        DropInLists({pou->FirstParameter(), pou->FirstSysGenVar(), pou->FirstVariable(), pou->FirstFBInst(),
                     pou->FirstExternalVariable()},
                    unit);
        if (static_cast<CMType*>(type)->GetPicture() != nullptr)
            if (IPictureRebuildServices* pictures = PictureRebuildServices())
                pictures->MarkPictureForRebuild(type);
        DropInLists({pou->FirstCMInst()}, unit);
    } else if (type->IsFuncType()) {
        DropInLists({pou->FirstParameter()}, unit);
    } else if (type->IsProgType()) {
        DropInLists(
            {pou->FirstParameter(), pou->FirstVariable(), pou->FirstFBInst(), pou->FirstExternalVariable()},
            unit);
        if (type->IsSingleProgType())
            DropInLists({pou->FirstCommunicationVariable()}, unit);
        DropInLists({pou->FirstCMInst()}, unit);
    } else if (type->IsFBType()) {
        DropInLists({pou->FirstParameter(), pou->FirstVariable(), pou->FirstExtensibleParameter(),
                     pou->FirstFBInst(), pou->FirstExternalVariable(), pou->FirstCMInst()},
                    unit);
    } else if (type->IsDiagramType()) {
        DropInLists({pou->FirstSysGenVar(), pou->FirstVariable(), pou->FirstFBInst()}, unit);
        if (type->IsSingleDiagramType())
            DropInLists({pou->FirstCommunicationVariable()}, unit);
        DropInLists({pou->FirstCMInst()}, unit);
    }
}

void DropTypeReferencesInContainer(TypeDefs& container, SourceCodeUnit* unit) {
    for (int32_t idClass = kIdClassData; idClass <= kIdClassFunction; ++idClass)
        for (void* e = First(container.GetList(idClass)); e != nullptr;) {
            void* next = SuccElem(e);
            DropTypeReferencesOfType(static_cast<ObjType*>(e), unit);
            e = next;
        }
}
