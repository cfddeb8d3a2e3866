#pragma once
// One variable connection: a channel of a controller tied to an application variable, a signal or both,
// with the channel's I/O tag, its analogue attributes and two change stamps. It is indexed at once in its
// controller's channel table, its application's variable table and, with a signal, the signal table; it
// counts the index entries that point at it.

#include "source/DataLayer/cc_objects/Connections/hash_element.h"
#include "source/DataLayer/cc_objects/Connections/ihw_var_connection.h"

namespace CC_Objects {

class CCO_HWVarConnApplication;
class HashElement;

class CCO_HWVarConnection : public IHWVarConnection {
public:
    // The name belongs to the controller's element, which outlives its connections.
    explicit CCO_HWVarConnection(const std::string* controllerName);
    CCO_HWVarConnection(const CCO_HWVarConnection&) = delete;
    CCO_HWVarConnection& operator=(const CCO_HWVarConnection&) = delete;
    // A connection still indexed somewhere is an internal error.
    ~CCO_HWVarConnection() override;

    void SetSignalName(const std::string& name) override;
    void SetApplication(const std::string& name) override;
    void SetVariableName(const std::string& name) override { m_VariableName = name; }
    void SetChannelAddress(const std::string& address) override { m_ChannelAddress = address; }
    void SetIOTag(const std::string& tag) override { m_IOTag = tag; }
    std::string GetDisplayName() override;
    int32_t GetIndex() override { return m_Index; }
    bool HasSignal() override { return !m_SignalName.empty(); }
    bool IsSignalOnly() override;
    std::string GetSignalName() override { return m_SignalName; }
    std::string GetApplicationName() override;
    std::string GetVariableName() override { return m_VariableName; }
    std::string GetControllerName() override;
    std::string GetChannelAddress() override { return m_ChannelAddress; }
    std::string GetIOTag() override { return m_IOTag; }
    bool IsHWStatusChannel() override;
    void SetAttributes(bool reversed, float max, float min, int32_t fraction,
                       const std::string& unit) override;
    void UpdateAttributes(bool reversed, float max, float min, int32_t fraction,
                          const std::string& unit) override;
    bool HasAnalogAttributes() override { return m_pAttributes != nullptr; }
    float GetMax() override;
    float GetMin() override;
    int32_t GetFraction() override;
    std::string GetUnit() override;
    bool GetAttributes(bool& reversed, float& max, float& min, int32_t& fraction, std::string& unit) override;
    IHWVarConnApplication* GetVarConnApplication() override;
    void Unregister() override;
    void SetAttributesObject(IHWAttributes* attributes) override;
    IHWVarConnection* GetVariableDuplicate() override;
    int32_t GetNrOfVariableDuplicates() override;
    int32_t GetNrOfSignalDuplicates() override;
    IHWAttributes* GetAttributesObject() override { return m_pAttributes; }
    void MarkVarConnChanged() override;
    void MarkAnalogAttributesChanged() override;
    ChangeStamp& GetAnalogAttributesTS() override { return m_AnalogAttributesTS; }
    ChangeStamp& GetVarConnTS() override { return m_VarConnTS; }
    void SetVarConnTS(const ChangeStamp::ChangeTime& time, bool valid, int32_t dateCode) override;
    void SetVarConnTS(const ChangeStamp::ChangeTime& time, bool valid) override;
    void SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time, bool valid, int32_t dateCode) override;
    void SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time, bool valid) override;

    // Counts the controller's entry for the application in (and out again), by whether it has a signal.
    void AttachToApplication();
    // The entry's remaining count, -1 without entry.
    int32_t DetachFromApplication();
    void RemoveFromApplicationTable();

    // The application's entry for the resolved variable of a signal; -1 for none.
    void SetIndex(int32_t index) { m_Index = index; }
    // The connection belongs to no application (a signal's variable given up).
    void ClearApplication() { m_pApplicationName = nullptr; }

    int32_t GetRefCount() const { return m_RefCount; }
    void AddRef() { ++m_RefCount; }
    void Release() { --m_RefCount; }

private:
    // Unlinks and deletes this connection's entry among the table's entries with the key.
    void RemoveFromTable(ConnectionTable* table, const std::string& key);
    HashElement* FindOwnElement(ConnectionTable* table, const std::string& key);
    CCO_HWVarConnApplication* FindControllerEntry();

    int32_t m_RefCount = 0;
    IHWAttributes* m_pAttributes = nullptr;
    std::string m_SignalName;
    const std::string* m_pApplicationName = nullptr;
    std::string m_VariableName;
    const std::string* m_pControllerName = nullptr;
    std::string m_ChannelAddress;
    std::string m_IOTag;
    int32_t m_Index = -1;
    CCO_HWVarConnApplication* m_pVarConnApplication = nullptr;
    ChangeStamp m_VarConnTS;
    ChangeStamp m_AnalogAttributesTS;
};

} // namespace CC_Objects
