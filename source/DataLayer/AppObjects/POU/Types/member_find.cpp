#include "source/DataLayer/AppObjects/POU/Types/member_find.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"

ObjInst* FindInListByIdent(const void* list, const char* ident) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        auto* member = static_cast<ObjInst*>(e);
        if (IdentsEqual(member->OwnIdent(), ident, false))
            return member;
    }
    return nullptr;
}

ObjInst* FindInListByText(const void* list, const char* text) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        auto* member = static_cast<ObjInst*>(e);
        if (member->GetIndexName().CompareNoCase(text) == 0)
            return member;
    }
    return nullptr;
}

bool IsBlankName(const char* name) {
    if (name == nullptr)
        return true;
    for (; *name != '\0'; ++name)
        if (*name != ' ')
            return false;
    return true;
}

void VisitList(IPOUVisitor& visitor, const void* list) {
    for (void* e = First(list); e != nullptr;) {
        void* next = SuccElem(e);
        if (IsSignalElement(e))
            static_cast<Signal*>(e)->Accept(visitor);
        else
            static_cast<ObjInst*>(e)->Accept(visitor);
        e = next;
    }
}
