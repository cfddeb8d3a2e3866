#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_name_index.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <algorithm>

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

// Order in which a type is searched by its text.
constexpr int32_t kTextSearchOrder[] = {kIdClassCM, kIdClassFunction, kIdClassFB, kIdClassDiagram,
                                        kIdClassProgram};

} // namespace

TypeDefs::TypeDefs(SourceCodeUnit* unit) : unit_(unit), index_(std::make_unique<TypeNameIndex>()) {}

TypeDefs::TypeDefs(const TypeDefs& other, SourceCodeUnit* unit)
    : HeapObj(), unit_(unit), index_(std::make_unique<TypeNameIndex>()) {
    for (int32_t idClass = 0; idClass < kLists; ++idClass)
        for (void* e = First(other.lists_[idClass]); e != nullptr; e = SuccElem(e))
            if (ObjType* clone = static_cast<ObjType*>(e)->Clone())
                Insert(clone);
}

TypeDefs::~TypeDefs() {
    // The types go without telling the index one by one.
    index_->Clear();
    for (void*& list : lists_) {
        for (void* e = First(list); e != nullptr; e = SuccElem(e))
            static_cast<ObjType*>(e)->SetContainer(nullptr);
        DeleteObjectList(&list);
    }
    cursor_ = nullptr;
    lastHit_ = nullptr;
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
    if (idClass >= 0)
        InsertInto(type, idClass);
}

void TypeDefs::InsertInto(ObjType* type, int32_t idClass) {
    if (TypeDefs* previous = type->GetContainer())
        previous->Forget(type);
    TakeOut(type);
    if (lists_[idClass] == nullptr)
        __NewList(0, &lists_[idClass]);
    Into(type, lists_[idClass]);
    type->SetOwningUnit(unit_);
    type->SetContainer(this);
    index_->Enter(idClass, type->OwnIdent(), type);
}

void TypeDefs::Forget(ObjType* type) {
    if (type->GetContainer() != this)
        return;
    if (cursor_ == type) {
        // A type already unlinked has no successor of its own: the search goes on after the last hit,
        // or from the start of the list when there was none.
        if (InList(type))
            cursor_ = SuccElem(type);
        else if (lastHit_ != nullptr)
            cursor_ = InList(lastHit_) ? SuccElem(lastHit_) : nullptr;
        else
            cursor_ = First(lists_[cursorClass_]);
    }
    // The element before the cursor is now the one before the type (none: the cursor is at the start).
    if (lastHit_ == type) {
        if (InList(type))
            lastHit_ = PredElem(type);
        else
            lastHit_ = cursor_ != nullptr && InList(cursor_) ? PredElem(cursor_) : nullptr;
    }
    index_->Remove(type->OwnIdent(), type);
    type->SetContainer(nullptr);
}

void TypeDefs::Renamed(ObjType* type, const char* oldIdent) {
    if (type->GetContainer() != this)
        return;
    const int32_t idClass = index_->Remove(oldIdent, type);
    if (idClass >= 0)
        index_->Enter(idClass, type->OwnIdent(), type);
}

ObjType* TypeDefs::FirstByName(const char* ident, int32_t idClass) const {
    const std::vector<ObjType*>* entries = index_->Find(idClass, ident);
    if (entries == nullptr)
        return nullptr;
    ObjType* only = nullptr;
    int32_t matches = 0;
    for (ObjType* type : *entries)
        if (IdentEqual(type->OwnIdent(), ident)) {
            only = type;
            ++matches;
        }
    if (matches <= 1)
        return only;
    // Several types of one name: the first in list order wins.
    for (void* e = First(lists_[idClass]); e != nullptr; e = SuccElem(e))
        if (std::find(entries->begin(), entries->end(), e) != entries->end() &&
            IdentEqual(static_cast<ObjType*>(e)->OwnIdent(), ident))
            return static_cast<ObjType*>(e);
    return nullptr;
}

ObjType* TypeDefs::FindObjType(const char* ident, int32_t idClass) {
    GetList(idClass);
    if (idClass < 0 || idClass >= kLists)
        return nullptr;
    ObjType* hit = FirstByName(ident, idClass);
    cursor_ = hit != nullptr ? SuccElem(hit) : nullptr;
    lastHit_ = hit;
    cursorClass_ = idClass;
    return hit;
}

ObjType* TypeDefs::FindNextByName(const char* ident) {
    if (cursor_ == nullptr)
        return nullptr;
    const std::vector<ObjType*>* entries = index_->Find(cursorClass_, ident);
    if (entries == nullptr) {
        cursor_ = nullptr;
        lastHit_ = nullptr;
        return nullptr;
    }
    for (void* e = cursor_; e != nullptr; e = SuccElem(e)) {
        auto* type = static_cast<ObjType*>(e);
        if (IdentEqual(type->OwnIdent(), ident)) {
            cursor_ = SuccElem(e);
            lastHit_ = type;
            return type;
        }
    }
    cursor_ = nullptr;
    lastHit_ = nullptr;
    return nullptr;
}

ObjType* TypeDefs::FindTypeByText(const char* text) {
    char ident[kIdentLength];
    TextToIdent(ident, text != nullptr ? text : "");
    for (int32_t idClass : kTextSearchOrder)
        if (ObjType* type = FindObjType(ident, idClass))
            return type;
    return nullptr;
}

void TypeDefs::ResetCursor(int32_t idClass) {
    cursor_ = First(GetList(idClass));
    lastHit_ = nullptr;
    cursorClass_ = idClass;
}
