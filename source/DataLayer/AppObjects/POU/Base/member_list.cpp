#include "source/DataLayer/AppObjects/POU/Base/member_list.h"

#include "runtime/base/list.h"

void AppendToList(void** list, void* element) {
    if (*list == nullptr)
        __NewList(0, list);
    Into(element, *list);
}

void PrependToList(void** list, void* element) {
    if (*list == nullptr)
        __NewList(0, list);
    IntoAfter(element, *list);
}

void MoveListInto(void** list, void** from) {
    if (*from == nullptr)
        return;
    if (Empty(*from)) {
        DisposeList(from);
        return;
    }
    if (*list == nullptr) {
        *list = *from;
        *from = nullptr;
        return;
    }
    MoveListAndDispose(from, *list);
}
