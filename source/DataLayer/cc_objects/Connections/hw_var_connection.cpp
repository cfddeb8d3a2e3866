#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"

#include "runtime/base/error_handler.h"
#include "source/DataLayer/cc_objects/Connections/hw_application_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_attributes.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_conn_application.h"
#include "source/DataLayer/cc_objects/Connections/signal_table.h"

namespace CC_Objects {

CCO_HWVarConnection::CCO_HWVarConnection(const std::string* controllerName)
    : m_pControllerName(controllerName) {}

CCO_HWVarConnection::~CCO_HWVarConnection() {
    Assertion(m_RefCount < 1, "~CCO_HWVarConnection");
    delete m_pAttributes;
    m_pAttributes = nullptr;
    m_pApplicationName = nullptr;
    m_pVarConnApplication = nullptr;
}

void CCO_HWVarConnection::SetSignalName(const std::string& name) {
    m_SignalName = name;
    if (name.empty()) {
        m_Index = -1;
    } else {
        m_VarConnTS = ChangeStamp();
        m_AnalogAttributesTS = ChangeStamp();
    }
}

void CCO_HWVarConnection::SetApplication(const std::string& name) {
    m_pApplicationName = &CCO_HWApplicationList::Instance()->FindOrAddApplication(name)->GetName();
}

std::string CCO_HWVarConnection::GetApplicationName() {
    return m_pApplicationName != nullptr ? *m_pApplicationName : std::string();
}

std::string CCO_HWVarConnection::GetControllerName() {
    return m_pControllerName != nullptr ? *m_pControllerName : std::string();
}

bool CCO_HWVarConnection::IsSignalOnly() {
    return HasSignal() && m_pApplicationName == nullptr && m_VariableName.empty();
}

void CCO_HWVarConnection::SetAttributes(bool reversed, float max, float min, int32_t fraction,
                                        const std::string& unit) {
    if (m_pAttributes == nullptr)
        m_pAttributes = new CCO_HWAttributes();
    m_pAttributes->SetReversed(reversed);
    m_pAttributes->SetMax(max);
    m_pAttributes->SetMin(min);
    m_pAttributes->SetFraction(fraction);
    m_pAttributes->SetUnit(unit);
}

void CCO_HWVarConnection::UpdateAttributes(bool reversed, float max, float min, int32_t fraction,
                                           const std::string& unit) {
    if (m_pAttributes == nullptr)
        m_pAttributes = new CCO_HWAttributes();
    bool changed = false;
    if (m_pAttributes->GetReversed() != reversed) {
        m_pAttributes->SetReversed(reversed);
        changed = true;
    }
    // NaN compares unequal, so it is always written.
    if (!(m_pAttributes->GetMax() == max)) {
        m_pAttributes->SetMax(max);
        changed = true;
    }
    if (!(m_pAttributes->GetMin() == min)) {
        m_pAttributes->SetMin(min);
        changed = true;
    }
    if (m_pAttributes->GetFraction() != fraction) {
        m_pAttributes->SetFraction(fraction);
        changed = true;
    }
    if (!NamesEqualNoCase(m_pAttributes->GetUnit(), unit)) {
        m_pAttributes->SetUnit(unit);
        changed = true;
    }
    if (changed) {
        MarkAnalogAttributesChanged();
        MarkVarConnChanged();
    }
}

float CCO_HWVarConnection::GetMax() {
    return m_pAttributes != nullptr ? m_pAttributes->GetMax() : 9.99e9f;
}

float CCO_HWVarConnection::GetMin() {
    return m_pAttributes != nullptr ? m_pAttributes->GetMin() : -9.99e9f;
}

int32_t CCO_HWVarConnection::GetFraction() {
    return m_pAttributes != nullptr ? m_pAttributes->GetFraction() : -1;
}

std::string CCO_HWVarConnection::GetUnit() {
    return m_pAttributes != nullptr ? m_pAttributes->GetUnit() : std::string();
}

bool CCO_HWVarConnection::GetAttributes(bool& reversed, float& max, float& min, int32_t& fraction,
                                        std::string& unit) {
    if (m_pAttributes == nullptr)
        return false;
    reversed = m_pAttributes->GetReversed();
    max = m_pAttributes->GetMax();
    min = m_pAttributes->GetMin();
    fraction = m_pAttributes->GetFraction();
    unit = m_pAttributes->GetUnit();
    return true;
}

IHWVarConnApplication* CCO_HWVarConnection::GetVarConnApplication() {
    return m_pVarConnApplication;
}

void CCO_HWVarConnection::SetAttributesObject(IHWAttributes* attributes) {
    delete m_pAttributes;
    m_pAttributes = attributes;
}

HashElement* CCO_HWVarConnection::FindOwnElement(ConnectionTable* table, const std::string& key) {
    if (table == nullptr)
        return nullptr;
    HashElement* element = table->Find(key);
    while (element != nullptr && element->GetConnection() != this)
        element = element->GetNextWithSameKey();
    return element;
}

void CCO_HWVarConnection::RemoveFromTable(ConnectionTable* table, const std::string& key) {
    HashElement* element = FindOwnElement(table, key);
    if (element == nullptr)
        return;
    table->Remove(element);
    --m_RefCount;
    delete element;
}

void CCO_HWVarConnection::Unregister() {
    ConnectionTable* channels = nullptr;
    CCO_HWControlSysList::Instance()->GetChannelTable(GetControllerName(), channels);
    RemoveFromTable(channels, m_ChannelAddress);
    RemoveFromApplicationTable();
    if (!m_SignalName.empty())
        RemoveFromTable(CCO_SignalTable::getInstance()->GetHashTable(), m_SignalName);
}

void CCO_HWVarConnection::RemoveFromApplicationTable() {
    ConnectionTable* table = CCO_HWApplicationList::Instance()->GetApplicationTable(GetApplicationName());
    HashElement* element = FindOwnElement(table, m_VariableName);
    if (element == nullptr)
        return;
    DetachFromApplication();
    table->Remove(element);
    --m_RefCount;
    delete element;
}

CCO_HWVarConnApplication* CCO_HWVarConnection::FindControllerEntry() {
    IHWControlSysElement* element =
        CCO_HWControlSysList::Instance()->GetHWControlSysElement(GetControllerName());
    if (element == nullptr)
        return nullptr;
    return static_cast<CCO_HWVarConnApplication*>(element->GetVarConnApplication(GetApplicationName()));
}

void CCO_HWVarConnection::AttachToApplication() {
    IHWControlSysElement* element =
        CCO_HWControlSysList::Instance()->GetHWControlSysElement(GetControllerName());
    if (element == nullptr)
        return;
    auto* entry =
        static_cast<CCO_HWVarConnApplication*>(element->GetVarConnApplication(GetApplicationName()));
    if (entry == nullptr) {
        CCO_HWApplElement* listed = CCO_HWApplicationList::Instance()->FindApplElement(GetApplicationName());
        Assertion(listed != nullptr, "CCO_HWVarConnection::AttachToApplication application not listed");
        entry = new CCO_HWVarConnApplication(&listed->GetName());
        element->GetVarConnApplications()->push_back(entry);
    }
    entry->IncrementTotal();
    if (HasSignal())
        entry->IncrementSignal();
    else
        entry->IncrementDirect();
    m_pVarConnApplication = entry;
}

int32_t CCO_HWVarConnection::DetachFromApplication() {
    CCO_HWVarConnApplication* entry =
        m_pVarConnApplication != nullptr ? m_pVarConnApplication : FindControllerEntry();
    if (entry == nullptr || !NamesEqualNoCase(entry->GetApplicationName(), GetApplicationName()))
        return -1;
    entry->DecrementTotal();
    if (HasSignal())
        entry->DecrementSignal();
    else
        entry->DecrementDirect();
    m_pVarConnApplication = nullptr;
    return entry->GetNrOfVarConnections();
}

IHWVarConnection* CCO_HWVarConnection::GetVariableDuplicate() {
    Assertion(m_pApplicationName != nullptr, "GetVariableDuplicate");
    HashElement* own = FindOwnElement(
        CCO_HWApplicationList::Instance()->GetApplicationTable(*m_pApplicationName), m_VariableName);
    if (own == nullptr)
        return nullptr;
    HashElement* next = own->GetNextDuplicate();
    return next != nullptr ? next->GetConnection() : nullptr;
}

int32_t CCO_HWVarConnection::GetNrOfVariableDuplicates() {
    Assertion(m_pApplicationName != nullptr, "GetNrOfVariableDuplicates");
    ConnectionTable* table = CCO_HWApplicationList::Instance()->GetApplicationTable(*m_pApplicationName);
    HashElement* first = table != nullptr ? table->Find(m_VariableName) : nullptr;
    return first != nullptr ? first->GetNrOfDuplicates() : 0;
}

int32_t CCO_HWVarConnection::GetNrOfSignalDuplicates() {
    ConnectionTable* table = CCO_SignalTable::getInstance()->GetHashTable();
    HashElement* first = table != nullptr ? table->Find(m_SignalName) : nullptr;
    return first != nullptr ? first->GetNrOfDuplicates() : 0;
}

void CCO_HWVarConnection::MarkVarConnChanged() {
    if (!HasSignal())
        m_VarConnTS.SetNow();
}

void CCO_HWVarConnection::MarkAnalogAttributesChanged() {
    if (!HasSignal())
        m_AnalogAttributesTS.SetNow();
}

void CCO_HWVarConnection::SetVarConnTS(const ChangeStamp::ChangeTime& time, bool valid, int32_t dateCode) {
    if (HasSignal())
        return;
    SetVarConnTS(time, valid);
    m_VarConnTS.SetDateCode(dateCode);
}

void CCO_HWVarConnection::SetVarConnTS(const ChangeStamp::ChangeTime& time, bool valid) {
    if (!HasSignal())
        m_VarConnTS = ChangeStamp(time.Date, time.Time, valid);
}

void CCO_HWVarConnection::SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time, bool valid,
                                                int32_t dateCode) {
    if (HasSignal())
        return;
    SetAnalogAttributesTS(time, valid);
    m_AnalogAttributesTS.SetDateCode(dateCode);
}

void CCO_HWVarConnection::SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time, bool valid) {
    if (!HasSignal())
        m_AnalogAttributesTS = ChangeStamp(time.Date, time.Time, valid);
}

} // namespace CC_Objects
