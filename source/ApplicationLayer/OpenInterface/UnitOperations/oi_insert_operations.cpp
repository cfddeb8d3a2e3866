#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_insert_operations.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_diagram.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_program.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_single_control_module.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_calls.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_change_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operation_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"

#include <set>
#include <string>

namespace {

// The folder of a library inserted by its GUID.
constexpr char kLibrariesFolder[] = "Libraries:";

// A GUID argument: parsable and not all zero.
bool ParseRequiredGuid(const CString& text, GUID& guid) {
    return ParseGuidText(text, guid) && !GuidIsNull(guid);
}

template <class Find>
HRESULT InsertUnit(OIComponent& component, const CString& guidText, Find&& alreadyThere,
                   uint32_t existsMessage,
                   HRESULT (OIStorageCalls::*insert)(const CString&, const GUID&, CString&)) {
    HRESULT result = CheckProjectChange(component);
    if (FAILED(result))
        return result;
    GUID guid{};
    if (!ParseRequiredGuid(guidText, guid))
        return FailUnitOperation(component, kOIMsgBadName, OI_E_NAME);
    if (alreadyThere(guid))
        return FailUnitOperation(component, existsMessage, OI_E_ALREADYEXIST);
    CString error;
    result = (GetOIStorageCalls().*insert)(CurrentProject->GetDirectory(), guid, error);
    return FAILED(result) ? FailUnitStorage(component, result, error) : S_OK;
}

HRESULT InsertLibraryUnit(OIComponent& component, const CString& argument, bool hardware) {
    HRESULT result = CheckProjectChange(component);
    if (FAILED(result))
        return result;
    const uint32_t missing = hardware ? kOIMsgNoHWLibrary : kOIMsgNoLibrary;
    CString name;
    CString folder = kLibrariesFolder;
    CVersion version;
    GUID guid{};
    if (!ParseRequiredGuid(argument, guid)) {
        std::vector<CString> names, guids;
        CString error;
        if (FAILED(GetOIStorageCalls().ListStoredLibraries(hardware, names, guids, error)))
            return FailUnitOperation(
                component, hardware ? kOIMsgHWLibraryListFailed : kOIMsgLibraryListFailed, OI_E_OPEN);
        if (names.size() != guids.size())
            return FailUnitOperation(component, missing, OI_E_DOESNTEXIST);
        CString extension;
        FileUtility::splitPath(argument, folder, name, extension);
        if (!extension.IsEmpty())
            name += "." + extension;
        const int32_t chosen = ChooseStoredLibrary(name, names);
        if (chosen < 0 || !ParseGuidText(guids[chosen], guid))
            return FailUnitOperation(component, missing, OI_E_DOESNTEXIST);
        name = names[chosen];
        version = SplitVersionedName(name);
    }
    CString error;
    result = GetOIStorageCalls().InsertLibrary(name, folder, guid, version, hardware, error);
    if (FAILED(result))
        return FailUnitStorage(component, result, error);
    if (hardware)
        ReportOIUnitChange(CurrentProject);
    return S_OK;
}

template <class Component>
HRESULT InsertType(OpenIF* scope, const CString& typeName, const CString& unitName, const CString& guidText,
                   int32_t idClass) {
    return RunOIOperation<Component>(scope, [&](Component& component) -> HRESULT {
        GUID guid{};
        if (!ParseRequiredGuid(guidText, guid))
            return FailUnitOperation(component, kOIMsgBadGuid, OI_E_GUID);
        SourceCodeUnit* unit = FindSourceCodeUnitByName(unitName);
        if (unit == nullptr || unit->GetTypeDefs() == nullptr)
            return FailUnitOperation(component, kOIMsgNoUnit, OI_E_DOESNTEXIST);
        TypeDefs& container = *unit->GetTypeDefs();
        char ident[kIdentLength];
        CStringToIdent(typeName, ident);
        if (ObjType* existing = container.FindObjType(ident, idClass)) {
            if (existing->GUIDRef() != guid)
                return OI_E_NAME_CONFLICT;
            HRESULT result = CheckUnitChange(component, unit);
            if (FAILED(result))
                return result;
            if (scope != nullptr)
                scope->SetObjectInWork(existing);
            return OI_E_ALREADYEXIST;
        }
        HRESULT result = CheckUnitChange(component, unit);
        if (FAILED(result))
            return result;
        OIResult created;
        ObjType* type = OICreateType(container, typeName, idClass, created);
        if (type == nullptr) {
            component.SetErrorCode(created.code, static_cast<uint32_t>(created.text));
            return created.code;
        }
        type->SetGUID(guid);
        if (scope != nullptr)
            scope->SetObjectInWork(type);
        // A stored type may carry a password text of its own: the read must not refuse it.
        SetInsertedObjectGuid(guid);
        CString error;
        result = GetOIStorageCalls().ReadType(type, error);
        SetInsertedObjectGuid(GUID{});
        if (FAILED(result)) {
            if (scope != nullptr)
                scope->SetObjectInWork(nullptr);
            ::DeleteType(type);
            return FailUnitStorage(component, result, error);
        }
        ProjectViewServices().ReportChange(type);
        return S_OK;
    });
}

// The identity by which the storage keeps a program, diagram or single control module: its single
// type's GUID; another member of the name has none of that kind.
GUID StoredIdentityOf(const ObjInst* member) {
    if (member == nullptr)
        return GUID{};
    if (const ObjType* single = member->GetSingleType())
        return single->GUIDRef();
    return member->IsPOUInst() ? static_cast<const POUInst*>(member)->GetInstGUID() : GUID{};
}

// The member that took the name, compared with the stored object's identity: another object is a
// conflict with no text of its own; the same one is "already there" once the owner passes its checks.
HRESULT AnswerNameTaken(OIComponent& component, POUType& owner, const CString& name, const GUID& guid,
                        FileOrganizationUnit* unitToCheck) {
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    ObjInst* clash = owner.FindMember(ident);
    if (StoredIdentityOf(clash) != guid) {
        CString noText;
        LoadOIText(kOIMsgNoError, noText);
        component.SetMessage(noText);
        component.SetResult(S_OK);
        return OI_E_NAME_CONFLICT;
    }
    if (unitToCheck != nullptr) {
        const HRESULT result = CheckUnitChange(component, unitToCheck);
        if (FAILED(result))
            return result;
    }
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(clash->GetSingleType());
    return OI_E_ALREADYEXIST;
}

// The new object's single type takes the stored identity and is read from the storage (for a single
// control module the parent's stored instances too); a failed read takes the object away again.
HRESULT ReadInsertedObject(OIComponent& component, ObjInst* created, const GUID& guid, bool refreshParent) {
    ObjType* type = created->GetSingleType();
    type->SetGUID(guid);
    ObjType* parent = created->GetHoldingType();
    CString error;
    HRESULT result = GetOIStorageCalls().ReadType(type, error);
    if (SUCCEEDED(result) && refreshParent)
        result = GetOIStorageCalls().RefreshStoredInstances(parent, error);
    if (FAILED(result)) {
        if (OpenIF* scope = component.GetScope())
            scope->SetObjectInWork(nullptr);
        DeleteMember(created, true);
        return FailUnitStorage(component, result, error);
    }
    ProjectViewServices().ReportChange(type);
    return S_OK;
}

// InsertProgram and InsertDiagram: the application by its name, then the New operation of its kind.
template <class Component, class Instance>
HRESULT InsertApplicationMember(OpenIF* scope, const CString& name, const CString& applicationName,
                                const CString& guidText,
                                HRESULT (*create)(OIComponent&, const CString&, SourceCodeUnit*,
                                                  const CString&, std::u16string&, Instance**)) {
    return RunOIOperation<Component>(scope, [&](Component& component) -> HRESULT {
        GUID guid{};
        if (!ParseRequiredGuid(guidText, guid))
            return FailUnitOperation(component, kOIMsgBadGuid, OI_E_GUID);
        ApplicationUnit* application = FindApplicationByName(applicationName);
        if (application == nullptr)
            return FailUnitOperation(component, kOIMsgNoApplication, OI_E_DOESNTEXIST);
        if (scope != nullptr)
            scope->SetUnitInWork(application);
        std::u16string messages; // what the New operation reports is not the insert's
        Instance* created = nullptr;
        const HRESULT result = create(component, name, application, CString(), messages, &created);
        if (result == OI_E_ALREADYEXIST)
            return AnswerNameTaken(component, *application->GetRootModType(), name, guid, application);
        if (FAILED(result))
            return result;
        return ReadInsertedObject(component, created, guid, false);
    });
}

} // namespace

HRESULT InsertApplication(OpenIF* scope, const CString& filePath) {
    return RunOIOperation<OIApplication>(scope, [&](OIApplication& component) {
        return InsertUnit(
            component, filePath,
            [](const GUID& guid) { return CurrentProject->FindApplicationByGUID(guid) != nullptr; },
            kOIMsgApplicationExists, &OIStorageCalls::InsertApplication);
    });
}

HRESULT InsertController(OpenIF* scope, const CString& filePath) {
    return RunOIOperation<OIController>(scope, [&](OIController& component) {
        return InsertUnit(
            component, filePath,
            [](const GUID& guid) { return CurrentProject->FindControlSystemByGUID(guid) != nullptr; },
            kOIMsgControllerExists, &OIStorageCalls::InsertController);
    });
}

HRESULT InsertLibrary(OpenIF* scope, const CString& filePath) {
    return RunOIOperation<OILibrary>(
        scope, [&](OILibrary& component) { return InsertLibraryUnit(component, filePath, false); });
}

HRESULT InsertHardwareLibrary(OpenIF* scope, const CString& filePath) {
    return RunOIOperation<OIHWLibrary>(
        scope, [&](OIHWLibrary& component) { return InsertLibraryUnit(component, filePath, true); });
}

HRESULT InsertDataType(OpenIF* scope, const CString& typeName, const CString& appOrLibName,
                       const CString& guid) {
    return InsertType<OIDataType>(scope, typeName, appOrLibName, guid, 0);
}

HRESULT InsertFunctionBlockType(OpenIF* scope, const CString& typeName, const CString& appOrLibName,
                                const CString& guid) {
    return InsertType<OIFunctionBlockType>(scope, typeName, appOrLibName, guid, 3);
}

HRESULT InsertControlModuleType(OpenIF* scope, const CString& typeName, const CString& appOrLibName,
                                const CString& guid) {
    return InsertType<OIControlModuleType>(scope, typeName, appOrLibName, guid, 1);
}

HRESULT InsertDiagramType(OpenIF* scope, const CString& typeName, const CString& appOrLibName,
                          const CString& guid) {
    return InsertType<OIReusableDiagramType>(scope, typeName, appOrLibName, guid, 2);
}

int32_t ChooseStoredLibrary(const CString& libraryName, const std::vector<CString>& storedNames) {
    const int32_t count = static_cast<int32_t>(storedNames.size());
    if (IsVersionedName(libraryName)) {
        CString wanted = libraryName;
        wanted.Replace('/', '-');
        for (int32_t index = count - 1; index >= 0; --index)
            if (storedNames[index].CompareNoCase(wanted) == 0)
                return index;
        return -1;
    }
    int32_t chosen = -1;
    CVersion highest(1, 0, 0);
    for (int32_t index = 0; index < count; ++index) {
        CString name = storedNames[index];
        const CVersion version = SplitVersionedName(name);
        if (name.CompareNoCase(libraryName) != 0)
            continue;
        if (chosen < 0 ? !(version < highest) : highest < version) {
            chosen = index;
            highest = version;
        }
    }
    return chosen;
}

bool IsApplicationNameFree(const CString& name) {
    CString plain = name;
    if (IsVersionedName(name))
        SplitVersionedName(plain);
    return CurrentProject == nullptr || CurrentProject->IsNameFree(plain);
}

void NormalizeLineEnds(CString& text) {
    const std::string& in = text.str();
    std::string out;
    out.reserve(in.size() + in.size() / 16);
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\n' && i > 0 && in[i - 1] != '\r')
            out += '\r';
        out += in[i];
    }
    text = CString(out.c_str(), static_cast<int>(out.size()));
}

bool AreSiblingNamesUnique(const platform::xml::Node& first) {
    std::set<std::string> seen;
    for (platform::xml::Node node = first; node; node = node.NextSibling()) {
        if (node.Type() != platform::xml::NodeType::Element)
            continue;
        std::string name;
        if (!node.GetAttribute("Name", name) || name.empty() || !seen.insert(name).second)
            return false;
    }
    return true;
}

HRESULT InsertProgram(OpenIF* scope, const CString& programName, const CString& applicationName,
                      const CString& guid) {
    return InsertApplicationMember<OIProgram, ProgInst>(scope, programName, applicationName, guid,
                                                        &NewProgramIn);
}

HRESULT InsertDiagram(OpenIF* scope, const CString& diagramName, const CString& applicationName,
                      const CString& guid) {
    return InsertApplicationMember<OIDiagram, DiagramInst>(scope, diagramName, applicationName, guid,
                                                           &NewDiagramIn);
}

HRESULT InsertSingleControlModule(OpenIF* scope, const CString& moduleName, const CString& pathToParent,
                                  const CString& guidText) {
    return RunOIOperation<OISingleControlModule>(
        scope,
        [&](OISingleControlModule& component) -> HRESULT {
            GUID guid{};
            if (!ParseRequiredGuid(guidText, guid))
                return FailUnitOperation(component, kOIMsgBadGuid, OI_E_GUID);
            ObjType* parent = component.FindObjTypeByPath(pathToParent);
            if (parent == nullptr)
                return component.GetResult();
            // Only module types hold single control modules, as for a new one.
            if (!parent->IsPOUType() || !parent->IsModType())
                return FailUnitOperation(component, kOIMsgBadPath, OI_E_PATH);
            POUType& owner = *CastToPOUType(parent);
            std::u16string messages; // what the New operation reports is not the insert's
            CMInst* created = nullptr;
            // A stored module may carry the password text of the unit it came from.
            SetInsertedObjectGuid(guid);
            HRESULT result =
                NewSingleControlModuleIn(component, moduleName, owner, CString(), &messages, &created);
            if (SUCCEEDED(result))
                result = ReadInsertedObject(component, created, guid, true);
            else if (result == OI_E_ALREADYEXIST)
                result = AnswerNameTaken(component, owner, moduleName, guid, nullptr);
            SetInsertedObjectGuid(GUID{});
            return result;
        },
        false, true);
}
