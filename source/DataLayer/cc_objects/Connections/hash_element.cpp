#include "source/DataLayer/cc_objects/Connections/hash_element.h"

#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"

namespace CC_Objects {

HashElement::~HashElement() {
    m_pConnection = nullptr;
    m_pNext = nullptr;
    m_pTable = nullptr;
}

HashElement* HashElement::GetFirstWithKey() {
    Assertion(m_pTable != nullptr, "HashElement::GetFirstWithKey without table");
    const std::string key = GetKey();
    const uint32_t hash = GetHash();
    for (HashElement* element = m_pTable->GetBucket(hash % m_pTable->GetBucketCount()); element != nullptr;
         element = element->GetNext()) {
        if (element->KnownHash() == hash && element->HasKey(key))
            return element;
    }
    return nullptr;
}

HashElement* HashElement::GetNextWithSameKey() {
    const std::string key = GetKey();
    const uint32_t hash = GetHash();
    for (HashElement* element = m_pNext; element != nullptr; element = element->GetNext()) {
        if (element->KnownHash() == hash && element->HasKey(key))
            return element;
    }
    return nullptr;
}

template <class Visit> HashElement* HashElement::WalkEqualKeys(Visit visit) {
    const std::string key = GetKey();
    const uint32_t hash = GetHash();
    HashElement* current = m_pNext != nullptr ? m_pNext : GetFirstWithKey();
    // An entry outside its table's chain would walk for ever; it has no duplicates to find.
    bool wrapped = m_pNext == nullptr;
    while (current != nullptr && current != this) {
        if (current->KnownHash() == hash && current->HasKey(key) && visit(current))
            return current;
        current = current->GetNext();
        if (current == nullptr && !wrapped) {
            wrapped = true;
            current = GetFirstWithKey();
        }
    }
    return nullptr;
}

HashElement* HashElement::GetNextDuplicate() {
    if (!FindTable())
        return nullptr;
    return WalkEqualKeys([](HashElement*) { return true; });
}

int32_t HashElement::GetNrOfDuplicates() {
    if (!FindTable())
        return 0;
    int32_t count = 0;
    WalkEqualKeys([&count](HashElement*) {
        ++count;
        return false;
    });
    return count;
}

void HashElement::Dump(std::FILE* file) {
    if (m_pConnection == nullptr)
        std::fprintf(file, "NIL\n------------------------------------------------------------\n");
    else
        DumpVarConnection(m_pConnection, file);
}

} // namespace CC_Objects
