// The look-ups of OIComponent: types, instances and members by their dotted paths.

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

namespace {

constexpr int kMaxCodeBlockName = 32;

struct Ident {
    explicit Ident(const CString& text) { CStringToIdent(text, id); }
    char id[kIdentLength];
};

// The member of the list (given by its first element) whose identifier equals the name without regard
// to case.
template <class Member> Member* FindByName(Member* first, const char* ident) {
    for (void* member = first; member != nullptr; member = SuccElem(member))
        if (CompareIdent32(static_cast<Member*>(member)->OwnIdent(), ident, false))
            return static_cast<Member*>(member);
    return nullptr;
}

POUType* AsPOUType(ObjType* type) {
    return type != nullptr && type->IsPOUType() ? CastToPOUType(type) : nullptr;
}

} // namespace

ObjType* OIComponent::FindObjTypeByPath(const CString& path) {
    HRESULT code = S_OK;
    CString message;
    ObjType* type = ::FindObjTypeByPath(path, message, code);
    if (type == nullptr) {
        m_result = code;
        m_message = message;
    }
    return type;
}

ObjType* OIComponent::FindObjTypeOfKind(const CString& path, int32_t kind) {
    HRESULT code = S_OK;
    CString message;
    ObjType* type = ::FindObjTypeOfKind(path, kind, message, code);
    if (type == nullptr) {
        m_result = code;
        m_message = message;
    }
    return type;
}

ObjInst* OIComponent::FindInstanceByPath(const CString& path, int32_t kind) {
    OIProjectModel& model = GetOIProjectModel();
    CStringArray items;
    SplitPathItems(path, items);
    if (items.empty() || (items.size() == 1 && kind != kOIInstControlModule && kind != kOIInstAny)) {
        SetErrorCode(OI_E_PATH, kOIMsgBadPath);
        return nullptr;
    }
    bool any = kind == kOIInstAny;
    if (items.size() == 1) {
        SourceCodeUnit* application = model.FindApplicationByName(items[0]);
        ObjInst* root = application != nullptr ? model.GetRootMod(application) : nullptr;
        if (root == nullptr)
            SetErrorWithText(OI_E_DOESNTEXIST, items[0], kOIMsgNotFoundSuffix);
        return root;
    }
    SourceCodeUnit* unit = model.FindSourceCodeUnitByName(items[0]);
    if (unit == nullptr) {
        SetErrorWithText(OI_E_DOESNTEXIST, items[0], kOIMsgNotFoundSuffix);
        return nullptr;
    }
    bool application = model.IsApplication(unit);
    Ident second(items[1]);
    if (items.size() == 2) {
        if (!application) {
            SetErrorWithText(OI_E_DOESNTEXIST, items[0], kOIMsgNotApplication);
            return nullptr;
        }
        ObjInst* found = nullptr;
        POUType* root = AsPOUType(model.GetRootModType(unit));
        if (root != nullptr && (kind == kOIInstControlModule || any))
            found = FindByName<CMInst>(root->FirstCMInst(), second.id);
        if (found == nullptr && (kind == kOIInstProgram || any))
            found = model.FindProgram(unit, second.id);
        if (found == nullptr && (kind == kOIInstDiagram || any))
            found = model.FindDiagram(unit, second.id);
        if (found == nullptr)
            SetErrorWithText(OI_E_DOESNTEXIST, items[1], kOIMsgNotFoundSuffix);
        return found;
    }

    // The type the path starts in: a type of the unit, or the type of an application's entry.
    ObjType* current = nullptr;
    for (int32_t typeKind : {kIdClassFB, kIdClassCM, kIdClassDiagram})
        if (current == nullptr)
            current = model.FindObjTypeLocal(unit, second.id, typeKind);
    if (current == nullptr && application) {
        ObjInst* entry = model.FindProgram(unit, second.id);
        if (entry == nullptr)
            entry = model.FindDiagram(unit, second.id);
        POUType* root = AsPOUType(model.GetRootModType(unit));
        if (entry == nullptr && root != nullptr)
            entry = FindByName<CMInst>(root->FirstCMInst(), second.id);
        current = entry != nullptr ? entry->GetType() : nullptr;
    }
    if (current == nullptr) {
        SetErrorWithText(OI_E_DOESNTEXIST, items[1], kOIMsgNotFoundSuffix);
        return nullptr;
    }
    ObjInst* instance = nullptr;
    for (size_t i = 2; i < items.size(); ++i) {
        bool last = i + 1 == items.size();
        Ident name(items[i]);
        POUType* type = AsPOUType(current);
        instance = nullptr;
        if (type != nullptr && (!last || kind == kOIInstFunctionBlock || any))
            instance = FindByName<FBInst>(type->FirstFBInst(), name.id);
        if (type != nullptr && instance == nullptr && (!last || kind == kOIInstControlModule || any))
            instance = FindByName<CMInst>(type->FirstCMInst(), name.id);
        if (type != nullptr && instance == nullptr && (!last || kind == kOIInstDiagram || any))
            instance = FindByName<DiagramInst>(type->FirstDiagramInst(), name.id);
        if (instance == nullptr) {
            SetErrorWithText(OI_E_DOESNTEXIST, items[i], kOIMsgNotFoundSuffix);
            return nullptr;
        }
        current = instance->GetType();
    }
    return instance;
}

ObjType* OIComponent::FindOwnerOfMember(const CString& path, CString& name) {
    CString typePath = path;
    name = PopLastPathItem(typePath);
    return FindObjTypeByPath(typePath);
}

CodeBlockType* OIComponent::FindCodeBlockByPath(const CString& path) {
    CString name;
    ObjType* type = FindOwnerOfMember(path, name);
    if (type == nullptr)
        return nullptr;
    if (name.IsEmpty() || name.GetLength() > kMaxCodeBlockName) {
        SetErrorCode(OI_E_NAME, kOIMsgBadName);
        return nullptr;
    }
    Ident wanted(name);
    if (POUType* pou = AsPOUType(type)) {
        for (void* block = pou->FirstCodeBlock(); block != nullptr; block = SuccElem(block)) {
            char blockName[kIdentLength];
            static_cast<CodeBlockType*>(block)->GetName(blockName);
            if (CompareIdent32(blockName, wanted.id, false))
                return static_cast<CodeBlockType*>(block);
        }
    }
    SetErrorWithText(OI_E_DOESNTEXIST, name, kOIMsgNotFoundSuffix);
    return nullptr;
}

Parameter* OIComponent::FindParameterByPath(int32_t kind, const CString& path) {
    CString name;
    ObjType* type = FindOwnerOfMember(path, name);
    if (type == nullptr)
        return nullptr;
    POUType* pou = AsPOUType(type);
    Parameter* first = nullptr;
    bool suits = true;
    switch (kind) {
    case OI_PARAMETER:
        suits = pou != nullptr && !type->IsCMType();
        first = suits ? pou->FirstParameter() : nullptr;
        break;
    case OI_EXTENSIBLEPARAMETER:
        suits = pou != nullptr && type->IsFBType();
        first = suits ? pou->FirstExtensibleParameter() : nullptr;
        break;
    case OI_CMPARAMETER:
        suits = pou != nullptr && type->IsCMType();
        first = suits ? pou->FirstParameter() : nullptr;
        break;
    default:
        break;
    }
    if (!suits) {
        SetErrorCode(OI_E_PATH, kOIMsgBadPath);
        return nullptr;
    }
    Parameter* parameter = FindByName(first, Ident(name).id);
    if (parameter == nullptr)
        SetErrorWithText(OI_E_DOESNTEXIST, name, kOIMsgNotFoundSuffix);
    return parameter;
}

ObjInst* OIComponent::FindVariableByPath(int32_t kind, const CString& path) {
    CString name;
    ObjType* type = FindOwnerOfMember(path, name);
    if (type == nullptr)
        return nullptr;
    ObjInst* first = nullptr;
    if (POUType* pou = AsPOUType(type)) {
        switch (kind) {
        case OI_VARIABLE:
            first = pou->FirstVariable();
            break;
        case OI_EXTERNALVARIABLE:
            first = pou->FirstExternalVariable();
            break;
        case OI_GLOBALVARIABLE:
            first = pou->FirstGlobalVariable();
            break;
        case OI_COMMUNICATIONVARIABLE:
            first = pou->FirstCommunicationVariable();
            break;
        default:
            break;
        }
    }
    ObjInst* variable = FindByName(first, Ident(name).id);
    if (variable == nullptr)
        SetErrorWithText(OI_E_DOESNTEXIST, name, kOIMsgNotFoundSuffix);
    return variable;
}
