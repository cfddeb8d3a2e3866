#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"

#include "platform/os/file_system.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/hw_address.h"
#include "runtime/system/files/file_utility.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/var_con_application_times.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Connections/connection_hash_elements.h"
#include "source/DataLayer/cc_objects/Connections/hw_application_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_conn_application.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/signal_table.h"

#include <cstdio>

namespace CC_Objects {

namespace {

IHWControlSysList* g_pControlSysList = nullptr;

// Enters a new entry at the head of its chain; with checkDuplicate, true when the table already held the
// key.
bool EnterElement(ConnectionTable* table, HashElement* element, IHWVarConnection* connection,
                  bool checkDuplicate) {
    const bool duplicate = checkDuplicate && table->Find(element->GetKey()) != nullptr;
    table->Insert(element);
    static_cast<CCO_HWVarConnection*>(connection)->AddRef();
    return duplicate;
}

} // namespace

IHWControlSysList* IHWControlSysList::getInstance() {
    if (g_pControlSysList == nullptr)
        g_pControlSysList = new CCO_HWControlSysList();
    return g_pControlSysList;
}

IHWControlSysElement* CCO_HWControlSysList::GetHWControlSysElement(const std::string& name) {
    for (IHWControlSysElement* element : m_Elements) {
        if (NamesEqualNoCase(*element->GetName(), name))
            return element;
    }
    return nullptr;
}

void CCO_HWControlSysList::GetChannelTable(const std::string& controllerName, ConnectionTable*& table) {
    auto* element = static_cast<CCO_HWControlSysElement*>(GetHWControlSysElement(controllerName));
    table = element != nullptr ? element->GetChannelTable() : nullptr;
}

IHWVarConnection* CCO_HWControlSysList::GetVarConnection(const std::string& controllerName,
                                                         const CHWAddress* address, int32_t& status) {
    ConnectionTable* table = nullptr;
    GetChannelTable(controllerName, table);
    if (table == nullptr) {
        status = kHWListControllerNotFound;
        return nullptr;
    }
    HashElement* element = table->Find(address->ToString());
    status = element != nullptr ? kHWListOk : kHWListNoConnection;
    return element != nullptr ? element->GetConnection() : nullptr;
}

int32_t CCO_HWControlSysList::RegisterVarConnection(IHWVarConnection* connection) {
    ConnectionTable* table = nullptr;
    GetChannelTable(connection->GetControllerName(), table);
    if (table == nullptr)
        return kHWListControllerNotFound;
    EnterElement(table, new ChannelHashElement(connection), connection, false);
    return connection->HasSignal() ? AddToSignalTable(connection) : AddToApplicationTable(connection);
}

int32_t CCO_HWControlSysList::AddToApplicationTable(IHWVarConnection* connection) {
    ConnectionTable* table =
        CCO_HWApplicationList::Instance()->FindOrAddApplication(connection->GetApplicationName())->GetTable();
    const bool duplicate = EnterElement(table, new ApplHashElement(connection), connection, true);
    static_cast<CCO_HWVarConnection*>(connection)->AttachToApplication();
    return duplicate ? kHWListDuplicateVariable : kHWListOk;
}

int32_t CCO_HWControlSysList::AddToSignalTable(IHWVarConnection* connection) {
    ConnectionTable* table = CCO_SignalTable::getInstance()->GetHashTable();
    Assertion(table != nullptr, "CCO_HWControlSysList::AddToSignalTable without signal table");
    Assertion(connection->GetApplicationName().empty(), "CCO_HWControlSysList::AddToSignalTable application");
    Assertion(connection->GetVariableName().empty(), "CCO_HWControlSysList::AddToSignalTable variable");
    const bool duplicate = EnterElement(table, new SignalHashElement(connection), connection, true);
    return duplicate ? kHWListDuplicateSignal : kHWListOk;
}

int32_t CCO_HWControlSysList::ExistsHWControlSys(const std::string& name) {
    return GetHWControlSysElement(name) != nullptr ? kHWListOk : kHWListControllerNotFound;
}

void CCO_HWControlSysList::DumpHashTables() {
    const CString path = FileUtility::mergePaths(FileUtility::getDefaultDirectory(), "HashTables.txt");
    std::FILE* file = std::fopen(platform::os::NativePath(path.GetString()).c_str(), "w");
    if (file == nullptr)
        return;
    for (IHWControlSysElement* element : m_Elements) {
        ConnectionTable* table = static_cast<CCO_HWControlSysElement*>(element)->GetChannelTable();
        for (uint32_t i = 0; table != nullptr && i < table->GetBucketCount(); ++i) {
            for (HashElement* entry = table->GetBucket(i); entry != nullptr; entry = entry->GetNext()) {
                std::fprintf(file, "Index=%4d ", static_cast<int>(i));
                entry->Dump(file);
            }
        }
    }
    std::fclose(file);
}

void CCO_HWControlSysList::PurgeHWControlSysElements() {
    if (CurrentProject == nullptr)
        return;
    for (auto it = m_Elements.begin(); it != m_Elements.end();) {
        IHWControlSysElement* element = *it++;
        const std::string& name = *element->GetName();
        if (name.empty() || CurrentProject->GetControlSystem(name.c_str()) == nullptr)
            delete element; // leaves the list itself
    }
}

VarConnApplicationList* CCO_HWControlSysList::GetVarConnApplications(const std::string& controllerName) {
    IHWControlSysElement* element = GetHWControlSysElement(controllerName);
    return element != nullptr ? element->GetVarConnApplications() : nullptr;
}

int32_t CCO_HWControlSysList::RenameHWControlSys(const std::string& oldName, const std::string& newName) {
    auto* element = static_cast<CCO_HWControlSysElement*>(GetHWControlSysElement(oldName));
    if (element == nullptr)
        return kHWListControllerNotFound;
    element->SetName(newName);
    return kHWListOk;
}

void CCO_HWControlSysList::AddVarConnApplication(const std::string& applicationName,
                                                 const std::string& controllerName) {
    auto* element = static_cast<CCO_HWControlSysElement*>(GetHWControlSysElement(controllerName));
    // The caller guarantees the element; without one there is nothing to count in.
    Assertion(element != nullptr, "HWControlSystem not found");
    CCO_HWApplElement* entry = CCO_HWApplicationList::Instance()->FindOrAddApplication(applicationName);
    element->AddVarConnApplication(new CCO_HWVarConnApplication(&entry->GetName()));
}

void CCO_HWControlSysList::RemoveVarConnApplications(const std::string& applicationName) {
    for (IHWControlSysElement* element : m_Elements) {
        IHWVarConnApplication* application = element->GetVarConnApplication(applicationName);
        if (application == nullptr)
            continue;
        static_cast<CCO_HWControlSysElement*>(element)->RemoveVarConnApplication(application);
        delete application;
    }
}

void WriteVarConApplicationStamps(const CString& controller, const CString& application,
                                  const TimeValue& connections, const TimeValue& analogAttributes) {
    IHWControlSysList* list = IHWControlSysList::getInstance();
    IHWControlSysElement* element = list->GetHWControlSysElement(controller.str());
    if (element == nullptr)
        return;
    IHWVarConnApplication* entry = element->GetVarConnApplication(application.str());
    if (entry == nullptr) {
        list->AddVarConnApplication(application.str(), controller.str());
        entry = element->GetVarConnApplication(application.str());
    }
    Assertion(entry != nullptr, "VarConApplication should not be NULL");
    if (entry == nullptr)
        return;
    entry->SetVarConnTS({static_cast<int32_t>(connections.day), static_cast<int32_t>(connections.ms)}, true);
    entry->SetAnalogAttributesTS(
        {static_cast<int32_t>(analogAttributes.day), static_cast<int32_t>(analogAttributes.ms)}, true);
}

void InitVarConApplicationStamps() {
    SetVarConApplicationStampWriter(&WriteVarConApplicationStamps);
}

void DumpVarConnection(IHWVarConnection* connection, std::FILE* file) {
    std::fprintf(file, "Channel: %s:", connection->GetControllerName().c_str());
    std::fprintf(file, "%s\n", connection->GetChannelAddress().c_str());
    std::fprintf(file, "Signal: %s\n", connection->GetSignalName().c_str());
    std::fprintf(file, "Variable: %s:", connection->GetApplicationName().c_str());
    std::fprintf(file, "%s\n", connection->GetVariableName().c_str());
    std::fprintf(file, "Tag: %s\n", connection->GetIOTag().c_str());
    bool reversed = false;
    float max = 0.0f;
    float min = 0.0f;
    int32_t fraction = 0;
    std::string unit;
    if (connection->GetAttributes(reversed, max, min, fraction, unit)) {
        std::fprintf(file, "Attributes  : \n");
        std::fprintf(file,
                     reversed ? "    Max = %f , Min = %f , reversed scale\n" : "    Max = %f , Min = %f\n",
                     static_cast<double>(max), static_cast<double>(min));
        std::fprintf(file, "    Fraction = %d , Unit = %s\n", static_cast<int>(fraction), unit.c_str());
    }
    std::fprintf(file, "------------------------------------------------------------\n");
}

} // namespace CC_Objects
