#pragma once
// A controller's entry for one application: how many of the application's connections lie on the
// controller (without and with a signal) and the application's connection stamps there. The connections
// count themselves in and out as they attach and detach.

#include "source/DataLayer/cc_objects/Connections/ihw_var_conn_application.h"

namespace CC_Objects {

class CCO_HWVarConnApplication : public IHWVarConnApplication {
public:
    // The name belongs to the application list's entry, which outlives this one.
    explicit CCO_HWVarConnApplication(const std::string* applicationName)
        : m_pApplicationName(applicationName) {}
    CCO_HWVarConnApplication(const CCO_HWVarConnApplication&) = delete;
    CCO_HWVarConnApplication& operator=(const CCO_HWVarConnApplication&) = delete;
    // Destroying an entry that still counts connections is an internal error.
    ~CCO_HWVarConnApplication() override;

    std::string GetApplicationName() override;
    int32_t GetNrOfVarConnections() override { return m_Total; }
    int32_t GetNrOfDirectVarConnections() override { return m_Direct; }
    int32_t GetNrOfSignalVarConnections() override { return m_Signal; }
    bool IsApplicationOfType2() override;
    ChangeStamp GetAnalogAttributesTS() override { return m_AnalogAttributesTS; }
    ChangeStamp GetVarConnTS() override { return m_VarConnTS; }
    void SetVarConnTS(const ChangeStamp::ChangeTime& time, bool valid) override;
    void SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time, bool valid) override;

    const std::string* GetApplicationNamePtr() const { return m_pApplicationName; }
    void IncrementTotal() { ++m_Total; }
    void IncrementDirect() { ++m_Direct; }
    void IncrementSignal() { ++m_Signal; }
    // A count below 1 is an internal error.
    void DecrementTotal();
    void DecrementDirect();
    void DecrementSignal();

private:
    const std::string* m_pApplicationName = nullptr;
    int32_t m_Total = 0;
    int32_t m_Direct = 0;
    int32_t m_Signal = 0;
    ChangeStamp m_VarConnTS;
    ChangeStamp m_AnalogAttributesTS;
};

} // namespace CC_Objects
