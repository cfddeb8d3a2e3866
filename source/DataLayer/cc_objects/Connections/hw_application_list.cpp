#include "source/DataLayer/cc_objects/Connections/hw_application_list.h"

namespace CC_Objects {

namespace {
CCO_HWApplicationList* g_pApplicationList = nullptr;
} // namespace

CCO_HWApplicationList* CCO_HWApplicationList::getInstance() {
    if (g_pApplicationList == nullptr)
        g_pApplicationList = new CCO_HWApplicationList();
    return g_pApplicationList;
}

CCO_HWApplicationList::Entry* CCO_HWApplicationList::FindApplication(const std::string& name) {
    for (Entry& entry : m_Applications) {
        if (NamesEqualNoCase(entry.name, name))
            return &entry;
    }
    return nullptr;
}

CCO_HWApplicationList::Entry* CCO_HWApplicationList::FindOrAddApplication(const std::string& name) {
    if (Entry* entry = FindApplication(name))
        return entry;
    m_Applications.push_back(Entry{name, new ConnectionTable("ApplHash", kConnectionHashBuckets)});
    return &m_Applications.back();
}

ConnectionTable* CCO_HWApplicationList::GetApplicationTable(const std::string& name) {
    Entry* entry = FindApplication(name);
    return entry != nullptr ? entry->table : nullptr;
}

} // namespace CC_Objects
