#include "source/ApplicationLayer/OpenInterface/Units/oi_applications.h"

#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_data_type.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_diagram.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_program.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_tree.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOIMsgProgramPrefix = 21019;
constexpr uint32_t kOIMsgApplicationPrefix = 21021;
constexpr uint32_t kOIMsgDiagramPrefix = 21045;

// A folder's GUID as the tree writes it: upper case without braces; empty for the root (the folder
// without parent).
std::string FolderGuidText(const SimpleFolder* folder) {
    if (folder == nullptr || folder->GetParent() == nullptr)
        return std::string();
    std::string text = GuidToString(folder->GetGUID());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

CString FolderPathText(const SimpleFolder* folder) {
    return folder != nullptr ? folder->GetPath(false) : CString();
}

// Depth first, parents before their children; the root itself writes nothing.
void WriteFolders(XMLTextWriter& writer, const OIComponent& component, const SimpleFolder& folder) {
    for (const SimpleFolder* child : folder.GetChildren()) {
        writer.StartElement("Folder");
        writer.AddAttribute("Name", child->GetName().str());
        if (component.IsUseGuids()) {
            writer.AddAttribute("Guid", FolderGuidText(child));
            writer.AddAttribute("Parent", FolderGuidText(child->GetParent()));
        }
        writer.AddAttribute("ParentPath", FolderPathText(child->GetParent()).str());
        writer.EndElement();
        WriteFolders(writer, component, *child);
    }
}

void WriteApplicationAttributes(XMLTextWriter& writer, OIComponent& component, ApplicationUnit& application,
                                const RootModType* root) {
    WriteUnitIdentity(writer, component, application);
    WriteUnitVersionAttributes(writer, application);
    WriteReservationState(writer, component, GetOIProjectModel().GetReservable(&application));
    if (root != nullptr) {
        WriteSILAttributes(writer, component, *root);
        const OpenIF* scope = component.GetScope();
        const bool compact = scope != nullptr && scope->IsCompactForm();
        if (!compact || component.IsFullContent())
            writer.AddAttribute("SimulationMark", root->GetSimulationFlag() ? "1" : "0");
    }
    if (component.IsUseGuids())
        writer.AddAttribute("Folder", FolderGuidText(application.GetFolder()));
    writer.AddAttribute("FolderPath", FolderPathText(application.GetFolder()).str());
}

void WriteApplicationDataTypes(XMLTextWriter& writer, OIComponent& component, ApplicationUnit& application,
                               const CString& rest) {
    OIDataType types(component.GetScope(), false, false);
    if (application.GetTypeDefs() != nullptr) {
        WriteDataTypes(writer, types, *application.GetTypeDefs(), rest);
        return;
    }
    if (!rest.IsEmpty())
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgNoDataType, rest, kOIMsgNotFoundSuffix);
    writer.StartElement("DataTypes");
    writer.EndElement();
}

// A program or diagram named by the rest path's first item, written alone, or with further items the
// instance they lead to below it.
template <class Instance, class Find, class Write>
void WriteNamedPOU(XMLTextWriter& writer, const OIComponent& component, const CString& rest, int32_t depth,
                   Find find, Write write, uint32_t prefix) {
    CString below = rest;
    const CString name = PopFirstPathItem(below);
    char ident[kIdentLength];
    TextToIdent(ident, name.str().c_str());
    Instance* instance = find(ident);
    if (instance == nullptr)
        throw OpenIFError(OI_E_DOESNTEXIST, prefix, name, kOIMsgNotFoundSuffix);
    write(writer, component, *instance, false, below, depth);
}

void WriteApplicationList(XMLTextWriter& writer, OIComponent& component, ApplicationUnit& application,
                          const CString& list, const CString& rest, int32_t depth) {
    RootModType* root = application.GetRootModType();
    if (list == "DataTypes") {
        WriteApplicationDataTypes(writer, component, application, rest);
    } else if (list == "FunctionBlockTypes" || list == "ControlModuleTypes" || list == "DiagramTypes" ||
               list == "ControlModules") {
        WriteOICollection(writer, component, list.str().c_str(), &application, rest, depth);
    } else if (list == "Programs") {
        if (rest.IsEmpty() && root != nullptr)
            WritePrograms(writer, component, *root, depth);
        else if (rest.IsEmpty())
            writer.StartElement("Programs"), writer.EndElement();
        else
            WriteNamedPOU<ProgInst>(
                writer, component, rest, depth, [&](const char* ident) { return application.FindProgram(ident); },
                WriteProgram, kOIMsgProgramPrefix);
    } else if (list == "Diagrams") {
        if (rest.IsEmpty() && root != nullptr)
            WriteDiagrams(writer, component, *root, depth);
        else if (rest.IsEmpty())
            writer.StartElement("Diagrams"), writer.EndElement();
        else
            WriteNamedPOU<DiagramInst>(
                writer, component, rest, depth, [&](const char* ident) { return application.FindDiagram(ident); },
                WriteDiagram, kOIMsgDiagramPrefix);
    } else {
        throw OpenIFError(OI_E_PATH, kOIMsgBadPath);
    }
}

const char* ApplicationTypeText(int32_t code) {
    return code == kAppTypeVMTest ? "VMT" : code == kAppTypeCompilerTest ? "CTA" : "Normal";
}

const char* SILTypeText(int32_t level) {
    return level == 1 ? "SIL2" : level == 2 ? "SIL3" : "NonSIL";
}

} // namespace

void WriteApplication(XMLTextWriter& writer, OIComponent& component, const CString& restPath, int32_t depth,
                      ApplicationUnit& application) {
    if (!restPath.IsEmpty()) {
        CString rest = restPath;
        const CString list = PopFirstPathItem(rest);
        WriteApplicationList(writer, component, application, list, rest, depth);
        return;
    }
    writer.StartElement("Application");
    WriteApplicationAttributes(writer, component, application, application.GetRootModType());
    if (depth != 0) {
        const int32_t below = ChildDepth(depth);
        // The lists below take the recursion of this writer, but write their elements' headers only.
        OIComponent lists(component.GetScope(), component.IsRecursive(), false);
        for (const char* list : {"DataTypes", "FunctionBlockTypes", "ControlModuleTypes", "DiagramTypes",
                                 "ControlModules", "Diagrams", "Programs"})
            WriteApplicationList(writer, lists, application, list, CString(), below);
    }
    writer.EndElement();
}

void WriteApplications(XMLTextWriter& writer, OIComponent& component, FileOrganizationUnit*,
                       const CString& restPath, int32_t depth) {
    if (!restPath.IsEmpty()) {
        CString rest = restPath;
        const CString name = PopFirstPathItem(rest);
        ApplicationUnit* application = FindApplicationByName(name);
        if (application == nullptr)
            throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgApplicationPrefix, name, kOIMsgNotFoundSuffix);
        component.UpdateReservationState(application);
        WriteApplication(writer, component, rest, depth, *application);
        return;
    }
    std::vector<ApplicationUnit*> applications;
    std::vector<FileOrganizationUnit*> units;
    if (CurrentProject != nullptr)
        for (void* e = First(CurrentProject->GetApplicationList()); e != nullptr; e = SuccElem(e)) {
            applications.push_back(static_cast<ApplicationUnit*>(e));
            units.push_back(static_cast<ApplicationUnit*>(e));
        }
    component.UpdateReservationStates(units);
    writer.StartElement("Applications");
    if (CurrentProject != nullptr && CurrentProject->GetRootFolder() != nullptr)
        WriteFolders(writer, component, *CurrentProject->GetRootFolder());
    for (ApplicationUnit* application : applications)
        WriteApplication(writer, component, CString(), depth, *application);
    writer.EndElement();
}

void RegisterApplicationWriters() {
    SetOICollectionWriter("Applications", &WriteApplications);
}

HRESULT GetApplicationProperties(OpenIF* scope, const CString& applicationName, XMLTextWriter& writer) {
    return RunOIOperation<OIApplication>(scope, [&](OIApplication& component) -> HRESULT {
        ApplicationUnit* application = FindApplicationByName(applicationName);
        if (application == nullptr) {
            component.SetError(kOIMsgNoApplication);
            return OI_E_DOESNTEXIST;
        }
        const RootModType* root = application->GetRootModType();
        StartOIDocumentElement(writer, component, "ApplicationProperties");
        writer.AddAttribute("Type", ApplicationTypeText(application->GetAppType()));
        writer.AddAttribute("SimulationMark", root != nullptr && root->GetSimulationFlag() ? "1" : "0");
        writer.AddAttribute("SILLevel", SILTypeText(root != nullptr ? root->GetSILLevel() : 0));
        writer.EndElement();
        return S_OK;
    });
}

HRESULT GetApplicationControlModules(OpenIF* scope, const CString& applicationName, XMLTextWriter& writer) {
    return RunOIOperation<OIControlModule>(scope, [&](OIControlModule& component) -> HRESULT {
        ApplicationUnit* application = FindApplicationByName(applicationName);
        if (application == nullptr) {
            component.SetError(kOIMsgNoApplication);
            return OI_E_DOESNTEXIST;
        }
        if (scope == nullptr || scope->IsDocumentMode()) {
            writer.StartDocument();
            writer.SetDefaultNamespace(component.GetNamespace());
        }
        WriteOICollection(writer, component, "ControlModules", application, CString(), -1);
        return S_OK;
    });
}
