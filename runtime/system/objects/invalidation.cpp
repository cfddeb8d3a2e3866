#include "runtime/system/objects/invalidation.h"

namespace {

InvalidationObj* gHead = nullptr;

} // namespace

InvalidationObj::InvalidationObj() : m_next(gHead) {
    gHead = this;
}

InvalidationObj::~InvalidationObj() {
    Unregister();
}

void InvalidationObj::Unregister() {
    if (gHead == this) {
        gHead = m_next;
    } else {
        InvalidationObj* predecessor = gHead;
        while (predecessor != nullptr && predecessor->m_next != this)
            predecessor = predecessor->m_next;
        if (predecessor == nullptr)
            return;
        predecessor->m_next = m_next;
    }
    m_next = nullptr;
}

void InvalidationObj::NotifyProgUnitDeleted(void* unit) {
    for (InvalidationObj* object = gHead; object != nullptr;) {
        InvalidationObj* next = object->m_next;
        object->ProgUnitDeleted(unit);
        object = next;
    }
}

void InvalidationObj::NotifyProgInstDeleted(void* instance) {
    for (InvalidationObj* object = gHead; object != nullptr;) {
        InvalidationObj* next = object->m_next;
        object->ProgInstDeleted(instance);
        object = next;
    }
}
