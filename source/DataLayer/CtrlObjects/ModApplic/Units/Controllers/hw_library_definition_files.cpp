#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_definition_files.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_interface.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"

namespace {

IHWLibraryFileServices gDefaultHWLibraryFileServices;
IHWLibraryFileServices* gHWLibraryFileServices = &gDefaultHWLibraryFileServices;
IHWDParser* gHWDFileParser = nullptr;

IHWDParser& DefinitionFileParser() {
    if (gHWDFileParser != nullptr)
        return *gHWDFileParser;
    return *HWDParserInterface::GetInstance();
}

} // namespace

void IHWLibraryFileServices::ShowExclamationBox(const CString& caption, const CString& text) {
    mPrint(2, "%s: %s", caption.GetString(), text.GetString());
}

void SetHWLibraryFileServices(IHWLibraryFileServices* services) {
    NoteHookSlot("SetHWLibraryFileServices", services != nullptr);
    gHWLibraryFileServices = services != nullptr ? services : &gDefaultHWLibraryFileServices;
}

void SetHWDFileParser(IHWDParser* parser) {
    NoteHookSlot("SetHWDFileParser", parser != nullptr);
    gHWDFileParser = parser;
}

CString HWLibraryUnit::GetSystemVersionText() const {
    if (firmwareFunctions_ == nullptr)
        return CString();
    return gHWLibraryFileServices->GetFirmwareTableVersionText(firmwareFunctions_);
}

HRESULT HWLibraryUnit::ReadHWDFile(const CString& fileName, uint8_t mode) {
    IHWLibraryFileServices& services = *gHWLibraryFileServices;
    services.AuditHWDFileOperation(*this, fileName, kHWDFileAuditStart);
    const HRESULT result = DefinitionFileParser().ParseHWDFile(fileName, this, mode);
    if (result < 0 && !IsAutomationCallActive()) {
        CString text = services.GetResourceText(kHWDReadFailureTextId);
        text.Replace("%1.hwd", fileName.GetString());
        services.ShowExclamationBox(services.GetResourceText(kHWDReadFailureCaptionId), text);
    }
    services.AuditHWDFileOperation(*this, fileName,
                                   result < 0 ? kHWDFileAuditAborted : kHWDFileAuditComplete);
    return result;
}
