#pragma once
// The applications known to the hardware configurations, each with the variable table of its
// connections (keyed by variable name). One list for the process, made on first use, never destroyed.
// Only what registering and removing connections needs is here so far.

#include "source/DataLayer/cc_objects/Connections/hash_element.h"

#include <list>
#include <string>

namespace CC_Objects {

class CCO_HWApplicationList {
public:
    struct Entry {
        std::string name;
        ConnectionTable* table = nullptr;
    };

    static CCO_HWApplicationList* getInstance();

    // The entry of the application (letter case ignored), or null.
    Entry* FindApplication(const std::string& name);
    // The entry, made with an empty variable table when the application is not listed yet.
    Entry* FindOrAddApplication(const std::string& name);
    // The application's variable table, or null when it is not listed.
    ConnectionTable* GetApplicationTable(const std::string& name);

private:
    CCO_HWApplicationList() = default;

    // Entries stay put: connections and the controllers' entries point at their names.
    std::list<Entry> m_Applications;
};

} // namespace CC_Objects
