#pragma once
// The connections of signals across all controllers, keyed by signal name. One table for the process,
// made on first use, never destroyed. Only the index itself is here so far.

#include "source/DataLayer/cc_objects/Connections/hash_element.h"

namespace CC_Objects {

class CCO_SignalTable {
public:
    static CCO_SignalTable* getInstance();

    ConnectionTable* GetHashTable() const { return m_pTable; }

private:
    CCO_SignalTable();

    ConnectionTable* m_pTable = nullptr;
};

} // namespace CC_Objects
