#include "source/DataLayer/cc_objects/Connections/connection_hash_elements.h"

#include "source/DataLayer/cc_objects/Connections/hw_application_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/ihw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/signal_table.h"

namespace CC_Objects {

std::string ApplHashElement::GetKey() {
    return GetConnection()->GetVariableName();
}

bool ApplHashElement::FindTable() {
    SetTable(CCO_HWApplicationList::Instance()->GetApplicationTable(GetConnection()->GetApplicationName()));
    return GetTable() != nullptr;
}

std::string ChannelHashElement::GetKey() {
    return GetConnection()->GetChannelAddress();
}

bool ChannelHashElement::FindTable() {
    ConnectionTable* table = nullptr;
    CCO_HWControlSysList::Instance()->GetChannelTable(GetConnection()->GetControllerName(), table);
    SetTable(table);
    return table != nullptr;
}

std::string SignalHashElement::GetKey() {
    return GetConnection()->GetSignalName();
}

bool SignalHashElement::FindTable() {
    SetTable(CCO_SignalTable::getInstance()->GetHashTable());
    return GetTable() != nullptr;
}

} // namespace CC_Objects
