#pragma once
// The connections of signals across all controllers, keyed by signal name. One table for the process,
// made on first use, never destroyed. Connections are entered by the control-system list and leave
// when they are unregistered.

#include "source/DataLayer/cc_objects/Connections/hash_element.h"
#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <cstdint>
#include <string>

namespace CC_Objects {

class IHWVarConnection;

class ISignalTable : public IUnknown {
public:
    static ISignalTable* getInstance();

    // The most recently entered connection of the signal (letter case ignored), status 0; else null and
    // status 5020.
    virtual IHWVarConnection* GetVarConnection(const std::string& signalName, int32_t& status) = 0;
};

class CCO_SignalTable : public ISignalTable {
public:
    static CCO_SignalTable* Instance() { return static_cast<CCO_SignalTable*>(ISignalTable::getInstance()); }
    // The old name of Instance, kept for the connection code.
    static CCO_SignalTable* getInstance() { return Instance(); }

    // The hash table outlives the signal table object.
    ~CCO_SignalTable() override = default;
    IHWVarConnection* GetVarConnection(const std::string& signalName, int32_t& status) override;

    ConnectionTable* GetHashTable() const { return m_pTable; }

private:
    friend class ISignalTable;
    CCO_SignalTable();

    ConnectionTable* m_pTable = nullptr;
};

} // namespace CC_Objects
