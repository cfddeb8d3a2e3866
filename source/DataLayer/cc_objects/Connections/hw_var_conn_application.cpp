#include "source/DataLayer/cc_objects/Connections/hw_var_conn_application.h"

#include "runtime/base/error_handler.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace CC_Objects {

CCO_HWVarConnApplication::~CCO_HWVarConnApplication() {
    Assertion(m_Total == 0, "~CCO_HWVarConnApplication");
}

std::string CCO_HWVarConnApplication::GetApplicationName() {
    return m_pApplicationName != nullptr ? *m_pApplicationName : std::string();
}

bool CCO_HWVarConnApplication::IsApplicationOfType2() {
    if (CurrentProject == nullptr || m_pApplicationName == nullptr)
        return false;
    const ApplicationUnit* application = CurrentProject->GetApplication(m_pApplicationName->c_str());
    return application != nullptr && application->GetAppType() == 2;
}

void CCO_HWVarConnApplication::SetVarConnTS(const ChangeStamp::ChangeTime& time, bool valid) {
    m_VarConnTS = ChangeStamp(time.Date, time.Time, valid);
}

void CCO_HWVarConnApplication::SetAnalogAttributesTS(const ChangeStamp::ChangeTime& time, bool valid) {
    m_AnalogAttributesTS = ChangeStamp(time.Date, time.Time, valid);
}

void CCO_HWVarConnApplication::DecrementTotal() {
    Assertion(m_Total >= 1, "CCO_HWVarConnApplication::DecrementTotal");
    --m_Total;
}

void CCO_HWVarConnApplication::DecrementDirect() {
    Assertion(m_Direct >= 1, "CCO_HWVarConnApplication::DecrementDirect");
    --m_Direct;
}

void CCO_HWVarConnApplication::DecrementSignal() {
    Assertion(m_Signal >= 1, "CCO_HWVarConnApplication::DecrementSignal");
    --m_Signal;
}

} // namespace CC_Objects
