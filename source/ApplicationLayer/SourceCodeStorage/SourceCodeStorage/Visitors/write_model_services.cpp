#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"

#include "platform/os/hook_ledger.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_xml.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace TavSourceCodeStorage {

namespace {

HRESULT NoTranslation(CString&) {
    return S_FALSE;
}

WriteModelServices* gWriteServices = nullptr;

class StandInWriteServices final : public WriteModelServices {};
StandInWriteServices gStandInWriteServices;

} // namespace

HRESULT WriteModelServices::WriteType(ObjType& type, const char*, const WriteTranslationOptions&,
                                      XMLTextWriter& writer, CString& errorText) {
    return GetObjectXmlServices().WriteTypeDocument(type, writer, errorText);
}

HRESULT WriteModelServices::GetHWType(HWType&, const WriteTranslationOptions&, XMLTextWriter&,
                                      CString& errorText) {
    return NoTranslation(errorText);
}

HRESULT WriteModelServices::GetHardwareUnit(CCO_HWUnit&, ControlSystem&, const WriteTranslationOptions&,
                                            XMLTextWriter&, CString& errorText) {
    return NoTranslation(errorText);
}

HRESULT WriteModelServices::GetTask(void*, ControlSystem&, const WriteTranslationOptions&, XMLTextWriter&,
                                    CString& errorText) {
    return NoTranslation(errorText);
}

HRESULT WriteModelServices::GetAccessVariables(ControlSystem&, const WriteTranslationOptions&, XMLTextWriter&,
                                               CString& errorText) {
    return NoTranslation(errorText);
}

HRESULT WriteModelServices::GetProjectConstants(Project& project, const WriteTranslationOptions&,
                                                XMLTextWriter& writer, CString&) {
    ProjConstDocumentHeader header;
    header.guid = project.GetSecondaryGUID();
    WriteProjectConstantsXML(project.GetProjectConstantRoot(), nullptr, writer, &header, false);
    return S_OK;
}

HRESULT WriteModelServices::GetLibraryProjectConstants(LibraryUnit& library, Project* project,
                                                       const WriteTranslationOptions&, XMLTextWriter& writer,
                                                       CString& errorText) {
    // A library's values live in the open project's constants tree.
    if (project == nullptr || project->GetProjectConstantRoot() == nullptr) {
        errorText = "No open project holds the library's project constants";
        return E_FAIL;
    }
    ProjConstDocumentHeader header;
    header.guid = library.GetSecondaryGUID();
    WriteProjectConstantsXML(project->GetProjectConstantRoot(), &library, writer, &header, false);
    return S_OK;
}

void WriteModelServices::SetAccessVariablesSaveDate(ControlSystem&, uint64_t) {}

bool WriteModelServices::IsHardwareUnitAsEntityType(CCO_HWUnit&) {
    return false;
}

void SetWriteModelServices(WriteModelServices* services) {
    NoteHookSlot("SetWriteModelServices", services != nullptr);
    gWriteServices = services;
}

WriteModelServices& GetWriteModelServices() {
    return gWriteServices != nullptr ? *gWriteServices : gStandInWriteServices;
}

} // namespace TavSourceCodeStorage
