#include "source/DataLayer/cc_objects/Connections/hw_application_list.h"

#include "runtime/base/error_handler.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_conn_application.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace CC_Objects {

namespace {

IHWApplicationList* g_pApplicationList = nullptr;

std::string UpperCased(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Appends text and one separator byte, keeping room for the closing NUL; false when it does not fit.
bool AppendPiece(char* buffer, uint32_t size, uint32_t& used, const std::string& text, char separator) {
    if (static_cast<uint64_t>(used) + text.size() + 1 >= size)
        return false;
    std::memcpy(buffer + used, text.data(), text.size());
    used += static_cast<uint32_t>(text.size());
    buffer[used++] = separator;
    return true;
}

} // namespace

CCO_HWApplElement::~CCO_HWApplElement() {
    m_pTable = nullptr;
}

void CCO_HWApplElement::SetName(const std::string& name) {
    if (&name != &m_Name)
        m_Name = name;
}

IHWApplicationList* IHWApplicationList::getInstance() {
    if (g_pApplicationList == nullptr)
        g_pApplicationList = new CCO_HWApplicationList();
    return g_pApplicationList;
}

CCO_HWApplElement* CCO_HWApplicationList::FindApplElement(const std::string& applicationName) {
    auto found = std::find_if(m_Elements.begin(), m_Elements.end(), [&](CCO_HWApplElement* element) {
        return NamesEqualNoCase(element->GetName(), applicationName);
    });
    if (found == m_Elements.end())
        return nullptr;
    CCO_HWApplElement* element = *found;
    if (found != m_Elements.begin()) {
        m_Elements.remove(element);
        m_Elements.push_front(element);
    }
    return element;
}

void CCO_HWApplicationList::GetApplicationTable(const std::string& applicationName, ConnectionTable*& table) {
    CCO_HWApplElement* element = FindApplElement(applicationName);
    table = element != nullptr ? element->GetTable() : nullptr;
}

ConnectionTable* CCO_HWApplicationList::GetApplicationTable(const std::string& applicationName) {
    ConnectionTable* table = nullptr;
    GetApplicationTable(applicationName, table);
    return table;
}

CCO_HWApplElement* CCO_HWApplicationList::FindOrAddApplication(const std::string& applicationName) {
    if (CCO_HWApplElement* element = FindApplElement(applicationName))
        return element;
    auto* element = new CCO_HWApplElement();
    element->SetName(applicationName);
    element->SetTable(new ConnectionTable("ApplHash", kConnectionHashBuckets));
    m_Elements.push_front(element);
    return element;
}

IHWVarConnection* CCO_HWApplicationList::GetVarConnection(const std::string& applicationName,
                                                          const std::string& variableName, int32_t& status) {
    ConnectionTable* table = GetApplicationTable(applicationName);
    if (table == nullptr) {
        status = kHWListApplicationNotListed;
        return nullptr;
    }
    HashElement* element = table->Find(variableName);
    if (element == nullptr) {
        status = kHWListVariableNotFound;
        return nullptr;
    }
    status = kHWListOk;
    return element->GetConnection();
}

bool CCO_HWApplicationList::ExistsApplication(const std::string& applicationName) {
    return FindApplElement(applicationName) != nullptr;
}

int32_t CCO_HWApplicationList::CheckApplication(const std::string& applicationName) {
    return ExistsApplication(applicationName) ? kHWListOk : kHWListApplicationNotListed;
}

void CCO_HWApplicationList::MoveConnection(HashElement* element, ConnectionTable* from, ConnectionTable* to,
                                           const std::string& newName) {
    from->Remove(element);
    auto* connection = static_cast<CCO_HWVarConnection*>(element->GetConnection());
    auto* controller = static_cast<CCO_HWControlSysElement*>(
        CCO_HWControlSysList::Instance()->GetHWControlSysElement(connection->GetControllerName()));
    Assertion(controller != nullptr, "CCO_HWApplicationList::RenameApplication controller not found");
    IHWVarConnApplication* entry = connection->GetVarConnApplication();
    if (entry == nullptr)
        entry = controller->GetVarConnApplication(connection->GetApplicationName());
    if (connection->DetachFromApplication() == 0 && entry != nullptr) {
        controller->RemoveVarConnApplication(entry);
        delete entry;
    }
    connection->SetApplication(newName);
    connection->MarkVarConnChanged();
    connection->AttachToApplication();
    to->Insert(element);
}

void CCO_HWApplicationList::RenameApplication(const std::string& oldName, const std::string& newName) {
    ConnectionTable* oldTable = GetApplicationTable(oldName);
    ConnectionTable* newTable = GetApplicationTable(newName);
    if (oldTable == nullptr && newTable != nullptr)
        return;
    if (oldTable != nullptr && newTable != nullptr && oldTable != newTable) {
        while (HashElement* element = oldTable->GetFirst())
            MoveConnection(element, oldTable, newTable, newName);
        RemoveApplication(oldName);
        return;
    }
    if (CCO_HWApplElement* element = FindApplElement(oldName))
        element->SetName(newName);
}

void CCO_HWApplicationList::RemoveApplication(const std::string& applicationName) {
    CCO_HWApplElement* element = FindApplElement(applicationName);
    if (element == nullptr)
        return;
    ConnectionTable* table = element->GetTable();
    while (HashElement* first = table != nullptr ? table->GetFirst() : nullptr) {
        IHWVarConnection* connection = first->GetConnection();
        connection->Unregister();
        // An entry its connection did not find again must not keep the loop going.
        if (table->GetFirst() == first) {
            table->Remove(first);
            static_cast<CCO_HWVarConnection*>(connection)->Release();
            delete first;
        }
        delete connection;
    }
    CCO_HWControlSysList::Instance()->RemoveVarConnApplications(applicationName);
    m_Elements.remove(element);
    element->SetTable(nullptr);
    delete table;
    delete element;
}

bool CCO_HWApplicationList::GetConnectedChannels(const std::string& applicationName,
                                                 const std::string& filter, bool matchAtStart, bool all,
                                                 uint32_t bufferSize, char* buffer) {
    if (bufferSize == 0 || buffer == nullptr)
        return false;
    uint32_t used = 0;
    ConnectionTable* table = GetApplicationTable(applicationName);
    const std::string wanted = UpperCased(filter);
    for (uint32_t bucket = 0; table != nullptr && bucket < table->GetBucketCount(); ++bucket) {
        for (HashElement* element = table->GetBucket(bucket); element != nullptr;
             element = element->GetNext()) {
            IHWVarConnection* connection = element->GetConnection();
            const std::size_t at = UpperCased(connection->GetVariableName()).find(wanted);
            const bool include = all || (matchAtStart ? at == 0 : (at != std::string::npos && at > 0));
            if (!include)
                continue;
            if (!AppendPiece(buffer, bufferSize, used, connection->GetControllerName(), '\xA4') ||
                !AppendPiece(buffer, bufferSize, used, connection->GetChannelAddress(), '\xA3'))
                return false;
        }
    }
    buffer[used] = '\0';
    return true;
}

void CCO_HWApplicationList::RenameVariablePrefix(const std::string& applicationName,
                                                 const std::string& oldPrefix, const std::string& newPrefix) {
    ConnectionTable* table = GetApplicationTable(applicationName);
    if (table == nullptr)
        return;
    // Each entry once: an entry moved to another chain must not be renamed a second time.
    std::vector<HashElement*> entries;
    entries.reserve(table->GetCount());
    for (uint32_t bucket = 0; bucket < table->GetBucketCount(); ++bucket) {
        for (HashElement* element = table->GetBucket(bucket); element != nullptr;
             element = element->GetNext())
            entries.push_back(element);
    }
    const std::string prefix = UpperCased(oldPrefix);
    for (HashElement* element : entries) {
        IHWVarConnection* connection = element->GetConnection();
        const std::string name = connection->GetVariableName();
        if (UpperCased(name).compare(0, prefix.size(), prefix) != 0)
            continue;
        table->Remove(element);
        connection->SetVariableName(newPrefix + name.substr(std::min(name.size(), oldPrefix.size())));
        table->Insert(element);
    }
}

} // namespace CC_Objects
