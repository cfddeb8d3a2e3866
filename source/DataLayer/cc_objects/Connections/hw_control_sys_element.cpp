#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_conn_application.h"
#include "source/DataLayer/cc_objects/Connections/ihw_var_connection.h"

namespace {

CC_Objects::VarConnLinkRelease gVarConnLinkRelease = nullptr;

} // namespace

namespace CC_Objects {

void SetVarConnLinkRelease(VarConnLinkRelease release) {
    NoteHookSlot("SetVarConnLinkRelease", release != nullptr);
    gVarConnLinkRelease = release;
}

CCO_HWControlSysElement::CCO_HWControlSysElement(const std::string& name)
    : m_pChannelTable(new ConnectionTable("ChannelHash", kConnectionHashBuckets)) {
    SetName(name);
    CCO_HWControlSysList::Instance()->AddHWControlSysElement(this);
}

CCO_HWControlSysElement::~CCO_HWControlSysElement() {
    try {
        HashElement* element = nullptr;
        uint32_t bucket = 0;
        while (IHWVarConnection* connection = GetFirstVarConnection(element, bucket)) {
            connection->Unregister();
            // A connection that no longer finds its way back here must not hold up the teardown.
            if (GetFirstVarConnection(element, bucket) == connection &&
                element->GetConnection() == connection) {
                m_pChannelTable->Remove(element);
                delete element;
                continue;
            }
            delete connection;
        }
        CCO_HWControlSysList::Instance()->RemoveHWControlSysElement(this);
        delete m_pChannelTable;
        m_pChannelTable = nullptr;
        for (IHWVarConnApplication* application : m_Applications)
            delete application;
        m_Applications.clear();
        if (gVarConnLinkRelease != nullptr)
            gVarConnLinkRelease(this);
    } catch (...) {
        mPrint(2, "E: %s(): Unexpected exception.", "CCO_HWControlSysElement::~CCO_HWControlSysElement");
    }
}

void CCO_HWControlSysElement::SetName(const std::string& name) {
    Assertion(!name.empty(), "CCO_HWControlSysElement::SetName empty name");
    m_Name = name;
}

IHWVarConnApplication* CCO_HWControlSysElement::GetVarConnApplication(const std::string& applicationName) {
    for (IHWVarConnApplication* application : m_Applications) {
        if (NamesEqualNoCase(application->GetApplicationName(), applicationName))
            return application;
    }
    return nullptr;
}

IHWVarConnection* CCO_HWControlSysElement::GetFirstVarConnection(HashElement*& element, uint32_t& bucket) {
    element = nullptr;
    for (bucket = 0; bucket < m_pChannelTable->GetBucketCount(); ++bucket) {
        element = m_pChannelTable->GetBucket(bucket);
        if (element != nullptr)
            return element->GetConnection();
    }
    return nullptr;
}

IHWVarConnection* CCO_HWControlSysElement::GetNextVarConnection(HashElement*& element, uint32_t& bucket) {
    if (element == nullptr)
        return nullptr;
    element = element->GetNext();
    while (element == nullptr && ++bucket < m_pChannelTable->GetBucketCount())
        element = m_pChannelTable->GetBucket(bucket);
    return element != nullptr ? element->GetConnection() : nullptr;
}

template <class Visit> void CCO_HWControlSysElement::ForEachConnection(Visit visit) {
    HashElement* element = nullptr;
    uint32_t bucket = 0;
    for (IHWVarConnection* connection = GetFirstVarConnection(element, bucket); connection != nullptr;
         connection = GetNextVarConnection(element, bucket))
        visit(connection);
}

uint32_t CCO_HWControlSysElement::CountConnections(bool withSignal) {
    uint32_t count = 0;
    ForEachConnection(
        [&](IHWVarConnection* connection) { count += connection->HasSignal() == withSignal ? 1 : 0; });
    return count;
}

bool CCO_HWControlSysElement::HasSignalConnections() {
    return CountConnections(true) > 0;
}

uint32_t CCO_HWControlSysElement::GetNrOfSignalConnections() {
    return CountConnections(true);
}

IHWVarConnection* CCO_HWControlSysElement::GetVarConnection(const std::string& channelAddress) {
    if (m_pChannelTable == nullptr)
        return nullptr;
    HashElement* element = m_pChannelTable->Find(channelAddress);
    return element != nullptr ? element->GetConnection() : nullptr;
}

void CCO_HWControlSysElement::MarkVarConnChanged(IHWVarConnApplication* application) {
    const std::string name = application != nullptr ? application->GetApplicationName() : std::string();
    ForEachConnection([&](IHWVarConnection* connection) {
        if (application == nullptr || connection->GetApplicationName() == name)
            connection->MarkVarConnChanged();
    });
}

void CCO_HWControlSysElement::MarkAnalogAttributesChanged(IHWVarConnApplication* application) {
    const std::string name = application != nullptr ? application->GetApplicationName() : std::string();
    ForEachConnection([&](IHWVarConnection* connection) {
        if (application == nullptr || connection->GetApplicationName() == name)
            connection->MarkAnalogAttributesChanged();
    });
}

namespace {

// The application's stamp over its connections' stamps, or the stored one when asked and not older.
template <class ConnectionStamp>
ChangeStamp& ApplicationStamp(ChangeStamp& out, IHWVarConnApplication* application, bool useStored,
                              const ChangeStamp& stored, CCO_HWControlSysElement& element,
                              ConnectionStamp connectionStamp) {
    out = ChangeStamp();
    if (useStored && application->GetNrOfVarConnections() == 0) {
        out = stored;
        return out;
    }
    const std::string name = application->GetApplicationName();
    HashElement* cursor = nullptr;
    uint32_t bucket = 0;
    for (IHWVarConnection* connection = element.GetFirstVarConnection(cursor, bucket); connection != nullptr;
         connection = element.GetNextVarConnection(cursor, bucket)) {
        if (connection->GetApplicationName() == name)
            out.Merge(connectionStamp(connection));
    }
    if (useStored && !out.IsLaterThan(stored))
        out = stored;
    return out;
}

} // namespace

ChangeStamp& CCO_HWControlSysElement::GetVarConnTS(ChangeStamp& out, IHWVarConnApplication* application,
                                                   bool useStored) {
    return ApplicationStamp(out, application, useStored, application->GetVarConnTS(), *this,
                            [](IHWVarConnection* connection) { return connection->GetVarConnTS(); });
}

ChangeStamp& CCO_HWControlSysElement::GetAnalogAttributesTS(ChangeStamp& out,
                                                            IHWVarConnApplication* application,
                                                            bool useStored) {
    return ApplicationStamp(out, application, useStored, application->GetAnalogAttributesTS(), *this,
                            [](IHWVarConnection* connection) { return connection->GetAnalogAttributesTS(); });
}

ChangeStamp& CCO_HWControlSysElement::SumStamps(ChangeStamp& out, bool useStored, StampOfApplication stamp) {
    out = ChangeStamp();
    for (IHWVarConnApplication* application : m_Applications) {
        ChangeStamp one;
        if (application != nullptr)
            out.Merge((this->*stamp)(one, application, useStored));
    }
    return out;
}

ChangeStamp& CCO_HWControlSysElement::GetVarConnTSSum(ChangeStamp& out, bool useStored) {
    return SumStamps(out, useStored, &CCO_HWControlSysElement::GetVarConnTS);
}

ChangeStamp& CCO_HWControlSysElement::GetAnalogAttributesTSSum(ChangeStamp& out, bool useStored) {
    return SumStamps(out, useStored, &CCO_HWControlSysElement::GetAnalogAttributesTS);
}

void CCO_HWControlSysElement::SetVarConnTS(const ChangeStamp::ChangeTime& time,
                                           IHWVarConnApplication* application) {
    application->SetVarConnTS(time, false);
    const std::string name = application->GetApplicationName();
    ForEachConnection([&](IHWVarConnection* connection) {
        if (connection->GetApplicationName() == name)
            connection->SetVarConnTS(time, false);
    });
}

void CCO_HWControlSysElement::SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time,
                                                    IHWVarConnApplication* application) {
    application->SetAnalogAttributesTS(time, false);
    const std::string name = application->GetApplicationName();
    ForEachConnection([&](IHWVarConnection* connection) {
        if (connection->GetApplicationName() == name)
            connection->SetAnalogAttributesTS(time, false);
    });
}

} // namespace CC_Objects
