#include "source/ApplicationLayer/OpenInterface/Units/oi_project_tree.h"

#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_data_type.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_hw_library_documents.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/instance_paths.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct CollectionSlot {
    const char* name;
    OICollectionWriter writer;
};

CollectionSlot gCollections[] = {
    {"Applications", nullptr},       {"Controllers", nullptr},        {"Functions", nullptr},
    {"FunctionBlockTypes", nullptr}, {"ControlModuleTypes", nullptr}, {"DiagramTypes", nullptr},
    {"ControlModules", nullptr},
};

CollectionSlot* FindSlot(const char* name) {
    for (CollectionSlot& slot : gCollections)
        if (std::strcmp(slot.name, name) == 0)
            return &slot;
    return nullptr;
}

} // namespace

void WriteOICollection(XMLTextWriter& writer, OIComponent& component, const char* name,
                       FileOrganizationUnit* owner, const CString& restPath, int32_t depth) {
    CollectionSlot* slot = FindSlot(name);
    if (slot != nullptr && slot->writer != nullptr) {
        slot->writer(writer, component, owner, restPath, depth);
        return;
    }
    if (!restPath.IsEmpty())
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgObjectPrefix, restPath, kOIMsgNotFoundSuffix);
    writer.StartElement(name);
    writer.EndElement();
}

namespace {

void WriteLibraryDataTypes(XMLTextWriter& writer, OIComponent& component, LibraryUnit& library,
                           const CString& restPath) {
    OIDataType types(component.GetScope(), component.IsRecursive(), false);
    if (library.GetTypeDefs() != nullptr) {
        WriteDataTypes(writer, types, *library.GetTypeDefs(), restPath);
        return;
    }
    if (!restPath.IsEmpty())
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgNoDataType, restPath, kOIMsgNotFoundSuffix);
    writer.StartElement("DataTypes");
    writer.EndElement();
}

std::string UpperGuid(const GUID& guid) {
    std::string text = GuidToString(guid);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

} // namespace

void SetOICollectionWriter(const char* collection, OICollectionWriter writer) {
    if (CollectionSlot* slot = FindSlot(collection))
        slot->writer = writer;
}

void WriteUnitIdentity(XMLTextWriter& writer, const OIComponent& component,
                       const FileOrganizationUnit& unit) {
    writer.AddAttribute("Name", unit.GetName().str());
    if (component.IsUseGuids())
        writer.AddAttribute("Guid", unit.GetGUIDString().str());
    writer.AddAttribute("FilePath", unit.GetDirectory().str());
}

void WriteUnitVersionAttributes(XMLTextWriter& writer, const FileOrganizationUnit& unit) {
    writer.AddAttributeInt("MajorVersion", unit.GetVersion().GetMajor());
    writer.AddAttributeInt("MinorVersion", unit.GetVersion().GetMinor());
    writer.AddAttributeInt("Revision", unit.GetVersion().GetBuild());
}

void WriteLibraryUnitAttributes(XMLTextWriter& writer, const OIComponent& component,
                                FileOrganizationUnit& library) {
    WriteUnitIdentity(writer, component, library);
    WriteUnitVersionAttributes(writer, library);
    WriteReservationState(writer, component, GetOIProjectModel().GetReservable(&library));
    CString state;
    library.GetStateText(state);
    writer.AddAttribute("State", state.str());
}

void WriteUnitCollection(XMLTextWriter& writer, OIComponent& component, const char* element,
                         const CString& path, const std::vector<FileOrganizationUnit*>& units,
                         const std::function<FileOrganizationUnit*(const CString&)>& find,
                         const std::function<void(FileOrganizationUnit&, const CString&)>& writeOne) {
    if (!path.IsEmpty()) {
        CString rest = path;
        const CString name = PopFirstPathItem(rest);
        FileOrganizationUnit* unit = find(name);
        if (unit == nullptr)
            throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgLibraryPrefix, name, kOIMsgNotFoundSuffix);
        component.UpdateReservationState(unit);
        writeOne(*unit, rest);
        return;
    }
    component.UpdateReservationStates(units);
    writer.StartElement(element);
    for (FileOrganizationUnit* unit : units)
        writeOne(*unit, CString());
    writer.EndElement();
}

void WriteLibraries(XMLTextWriter& writer, OIComponent& component, const CString& path, int32_t depth) {
    std::vector<FileOrganizationUnit*> libraries;
    if (path.IsEmpty()) {
        if (LibraryUnit* system = GetSystemLib())
            libraries.push_back(system);
        if (CurrentProject != nullptr)
            for (void* e = First(CurrentProject->GetLibraryList()); e != nullptr; e = SuccElem(e))
                libraries.push_back(static_cast<FileOrganizationUnit*>(e));
    }
    WriteUnitCollection(
        writer, component, "Libraries", path, libraries,
        [](const CString& name) { return FindLibraryByName(name); },
        [&](FileOrganizationUnit& library, const CString& rest) {
            WriteLibrary(writer, component, rest, depth, static_cast<LibraryUnit&>(library));
        });
}

void WriteLibrary(XMLTextWriter& writer, OIComponent& component, const CString& path, int32_t depth,
                  LibraryUnit& library) {
    if (!path.IsEmpty()) {
        CString rest = path;
        const CString item = PopFirstPathItem(rest);
        if (item == "DataTypes")
            WriteLibraryDataTypes(writer, component, library, rest);
        else if (item == "Functions" || item == "FunctionBlockTypes" || item == "ControlModuleTypes" ||
                 item == "DiagramTypes")
            WriteOICollection(writer, component, item, &library, rest, depth);
        else
            throw OpenIFError(OI_E_PATH, kOIMsgBadPath);
        return;
    }
    writer.StartElement("Library");
    WriteLibraryUnitAttributes(writer, component, library);
    if (depth != 0) {
        const int32_t below = ChildDepth(depth);
        WriteLibraryDataTypes(writer, component, library, CString());
        for (const char* name : {"Functions", "FunctionBlockTypes", "ControlModuleTypes", "DiagramTypes"})
            WriteOICollection(writer, component, name, &library, CString(), below);
    }
    writer.EndElement();
}

namespace {

void WriteProject(XMLTextWriter& writer, OIComponent& component, int32_t depth) {
    Project& project = *CurrentProject;
    component.UpdateReservationState(&project);
    writer.StartElement("Project");
    WriteUnitIdentity(writer, component, project);
    WriteReservationState(writer, component, GetOIProjectModel().GetReservable(&project));
    writer.AddAttribute("EnvironmentName", project.GetIdentityText().str());
    if (component.IsUseGuids())
        writer.AddAttribute("EnvironmentGuid", UpperGuid(project.GetStorageGUID()));
    if (depth != 0) {
        const int32_t below = ChildDepth(depth);
        WriteLibraries(writer, component, CString(), below);
        WriteHardwareLibraries(writer, component, CString(), below);
        WriteOICollection(writer, component, "Applications", &project, CString(), below);
        WriteOICollection(writer, component, "Controllers", &project, CString(), below);
    }
    writer.EndElement();
}

void WriteProjectBranch(XMLTextWriter& writer, OIComponent& component, const CString& path, int32_t depth) {
    CString rest = path;
    const CString item = PopFirstPathItem(rest);
    if (item == "Libraries")
        WriteLibraries(writer, component, rest, depth);
    else if (item == "HardwareLibraries")
        WriteHardwareLibraries(writer, component, rest, depth);
    else if (item == "Applications" || item == "Controllers")
        WriteOICollection(writer, component, item, CurrentProject, rest, depth);
    else
        throw OpenIFError(OI_E_PATH, kOIMsgBadPath);
}

} // namespace

HRESULT GetProjectTree(OpenIF* scope, const CString& path, int32_t depth, bool includeRuntimeInstances,
                       XMLTextWriter& writer) {
    return RunOIOperation<OIProjectTree>(
        scope,
        [&](OIProjectTree& component) -> HRESULT {
            component.SetRecursive(includeRuntimeInstances);
            if (!IsValidTreeDepth(depth)) {
                component.SetError(kOIMsgBadDepth);
                return E_FAIL;
            }
            if (CurrentProject == nullptr || !CurrentProject->IsContentLoaded()) {
                component.SetError(kOIMsgNoProject);
                return OI_E_DOESNTEXIST;
            }
            // The document is opened here so that a branch's first element carries the header.
            const bool document = scope == nullptr || scope->IsDocumentMode();
            if (document) {
                writer.StartDocument();
                writer.SetDefaultNamespace(component.GetNamespace());
            }
            if (path.IsEmpty())
                WriteProject(writer, component, depth);
            else
                WriteProjectBranch(writer, component, path, depth);
            return S_OK;
        },
        false, false);
}

HRESULT GetLibraryState(OpenIF* scope, LibraryUnit* library, XMLTextWriter& writer) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) -> HRESULT {
        if (library == nullptr) {
            component.SetError(kOIMsgNoLibrary);
            return OI_E_DOESNTEXIST;
        }
        CString state;
        library->GetStateText(state);
        writer.Reset();
        writer.AppendString(state.str());
        return S_OK;
    });
}

namespace {

// Libraries or HardwareLibraries of the central storage, always a document of its own.
template <class Component> HRESULT ListStoredLibraries(OpenIF* scope, XMLTextWriter& writer, bool hardware) {
    return RunOIOperation<Component>(scope, [&](Component& component) -> HRESULT {
        std::vector<OIStoredLibrary> libraries;
        CString error;
        OIUnitStorage& storage = GetOIUnitStorage();
        const HRESULT listed =
            hardware ? storage.ListHWLibraries(libraries, error) : storage.ListLibraries(libraries, error);
        if (FAILED(listed)) {
            component.SetErrorCode(listed, hardware ? kOIMsgHWLibraryListing : kOIMsgLibraryListing);
            return listed;
        }
        writer.StartDocument();
        writer.SetDefaultNamespace(component.GetNamespace());
        writer.StartElement(hardware ? "HardwareLibraries" : "Libraries");
        for (const OIStoredLibrary& library : libraries) {
            writer.StartElement(hardware ? "HardwareLibrary" : "Library");
            writer.AddAttribute("Name", library.name.str());
            writer.AddAttributeInt("MajorVersion", library.major);
            writer.AddAttributeInt("MinorVersion", library.minor);
            writer.AddAttributeInt("Revision", library.revision);
            writer.AddAttribute("Guid", UpperGuid(library.guid));
            writer.EndElement();
        }
        writer.EndElement();
        return S_OK;
    });
}

} // namespace

HRESULT ListAvailableLibraries(OpenIF* scope, XMLTextWriter& writer) {
    return ListStoredLibraries<OILibrary>(scope, writer, false);
}

HRESULT ListAvailableHardwareLibraries(OpenIF* scope, XMLTextWriter& writer) {
    return ListStoredLibraries<OIHWLibrary>(scope, writer, true);
}

HRESULT GetTypePathFromGuid(OpenIF* scope, const CString& unitName, const CString& guidText,
                            XMLTextWriter& writer) {
    return RunOIOperation<OIProjectTree>(
        scope,
        [&](OIProjectTree& component) -> HRESULT {
            SourceCodeUnit* unit = nullptr;
            if (!unitName.IsEmpty()) {
                unit = FindSourceCodeUnitByName(unitName);
                if (unit == nullptr) {
                    component.SetError(kOIMsgNoUnit);
                    return OI_E_DOESNTEXIST;
                }
            }
            GUID guid{};
            if (!GuidFromString(guidText.str(), &guid)) {
                component.SetError(kOIMsgBadGuid);
                return OI_E_GUID;
            }
            ObjType* type = FindTypeByGuid(unit, guid);
            if (type == nullptr) {
                component.SetError(kOIMsgNoType);
                return OI_E_DOESNTEXIST;
            }
            writer.AppendString(SCUtility::GetFullTypePath(type, false).str());
            return S_OK;
        },
        false, false);
}
