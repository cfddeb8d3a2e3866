#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_hardware_translation.h"

#include "runtime/base/codepage_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_access_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_type.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_tasks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_interface.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace {

// A storage scope with the options the storage's visitor chose.
void ApplyWriteOptions(OpenIF& scope, const OIWriteOptions& options) {
    scope.SetUseGuids(options.typeGuids);
    scope.SetGeneratedVariables(options.generatedVariables);
}

HRESULT TakeScopeText(const OpenIF& scope, HRESULT result, CString& errorText) {
    if (FAILED(result))
        errorText = scope.GetMessage();
    return FAILED(result) ? result : S_OK;
}

CString StoredText(const std::u16string& text) {
    return CString(Utf16ToAnsi(text).c_str());
}

} // namespace

HRESULT WriteOIHWTypeDocument(HWType& type, const OIWriteOptions& options, XMLTextWriter& writer,
                              CString& errorText) {
    OpenIF scope(true);
    ApplyWriteOptions(scope, options);
    return TakeScopeText(scope, GetHardwareType(&scope, &type, writer), errorText);
}

HRESULT WriteOIHWUnitDocument(CCO_HWUnit& unit, ControlSystem& controller, const OIWriteOptions& options,
                              XMLTextWriter& writer, CString& errorText) {
    OpenIF scope(true);
    ApplyWriteOptions(scope, options);
    return TakeScopeText(scope, GetHardwareUnit(&scope, &controller, &unit, options.subUnits, writer),
                         errorText);
}

HRESULT WriteOITaskDocument(void* task, ControlSystem& controller, const OIWriteOptions& options,
                            XMLTextWriter& writer, CString& errorText) {
    OpenIF scope(true);
    ApplyWriteOptions(scope, options);
    return TakeScopeText(
        scope, GetTask(&scope, ControllerTaskServices().GetTaskName(task), &controller, writer), errorText);
}

HRESULT WriteOIAccessVariablesDocument(ControlSystem& controller, const OIWriteOptions& options,
                                       XMLTextWriter& writer, CString& errorText) {
    OpenIF scope(true);
    ApplyWriteOptions(scope, options);
    return TakeScopeText(scope, GetAccessVariables(&scope, &controller, writer), errorText);
}

HRESULT ReadOIHWTypeDocument(HWType& type, const std::u16string& text, CString& errorText) {
    OpenIF scope(true);
    std::u16string messages;
    return TakeScopeText(scope, SetHardwareType(&scope, &type, StoredText(text), &messages), errorText);
}

HRESULT ReadOIHWUnitDocument(CCO_HWUnit& unit, const XMLNode& root, CString& errorText) {
    OpenIF scope(true);
    std::u16string messages;
    return TakeScopeText(scope, ReadStoredHWUnit(&scope, &unit, root, &messages), errorText);
}

HRESULT ReadOITaskDocument(void* task, ControlSystem& controller, const std::u16string& text,
                           CString& errorText) {
    OpenIF scope(true);
    return TakeScopeText(
        scope,
        ReadStoredTask(&scope, ControllerTaskServices().GetTaskName(task), &controller, StoredText(text)),
        errorText);
}

HRESULT ReadOIAccessVariablesDocument(ControlSystem& controller, const std::u16string& text,
                                      CString& errorText) {
    OpenIF scope(true);
    std::u16string messages;
    return TakeScopeText(scope, ReadStoredAccessVariables(&scope, &controller, StoredText(text), &messages),
                         errorText);
}

void OIHardwareRefreshServices::NotifyHWDGroupParsing(bool start) {
    if (start)
        HWDParserInterface::GetInstance()->Notify_HWDGroupParsingStart();
    else
        HWDParserInterface::GetInstance()->Notify_HWDGroupParsingEnd();
}

bool OIHardwareRefreshServices::IsHighIntegrityController(ControlSystem& controller) {
    return controller.IsHighIntegrityController();
}
