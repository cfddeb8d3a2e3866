#include "source/DataLayer/cc_objects/Connections/signal_table.h"

namespace CC_Objects {

namespace {
CCO_SignalTable* g_pSignalTable = nullptr;
} // namespace

CCO_SignalTable::CCO_SignalTable() : m_pTable(new ConnectionTable("SignalHash", kConnectionHashBuckets)) {}

CCO_SignalTable* CCO_SignalTable::getInstance() {
    if (g_pSignalTable == nullptr)
        g_pSignalTable = new CCO_SignalTable();
    return g_pSignalTable;
}

} // namespace CC_Objects
