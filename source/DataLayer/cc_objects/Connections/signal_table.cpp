#include "source/DataLayer/cc_objects/Connections/signal_table.h"

#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"

namespace CC_Objects {

namespace {
ISignalTable* g_pSignalTable = nullptr;
} // namespace

CCO_SignalTable::CCO_SignalTable() : m_pTable(new ConnectionTable("SignalHash", kConnectionHashBuckets)) {}

ISignalTable* ISignalTable::getInstance() {
    if (g_pSignalTable == nullptr)
        g_pSignalTable = new CCO_SignalTable();
    return g_pSignalTable;
}

IHWVarConnection* CCO_SignalTable::GetVarConnection(const std::string& signalName, int32_t& status) {
    HashElement* element = m_pTable->Find(signalName);
    if (element == nullptr) {
        status = kHWListSignalNotFound;
        return nullptr;
    }
    status = kHWListOk;
    return element->GetConnection();
}

} // namespace CC_Objects
