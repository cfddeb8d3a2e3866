#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_insert_operations.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "runtime/system/files/file_utility.h"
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
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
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
