#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

ObjType* Fail(HRESULT result, uint32_t messageId, CString& message, HRESULT& code) {
    code = result;
    LoadOIText(messageId, message);
    return nullptr;
}

struct TypeIdent {
    explicit TypeIdent(const CString& text) { CStringToIdent(text, id); }
    char id[kIdentLength];
};

// The single type of a program or diagram of the application, when it has one.
ObjType* TypeOfApplicationEntry(OIProjectModel& model, SourceCodeUnit* application, const char* ident,
                                int32_t kind) {
    ObjInst* instance = kind == kIdClassProgram ? model.FindProgram(application, ident)
                                                : model.FindDiagram(application, ident);
    return instance != nullptr ? instance->GetSingleType() : nullptr;
}

// The type after this one in a walk over a list of types: a single program or diagram type stands for
// its instance, so the walk goes on with the type of the instance after it.
ObjType* NextInWalk(ObjType* type) {
    if (type->IsSingleProgType() || type->IsSingleDiagramType()) {
        ObjInst* instance = type->GetSingleInstance();
        for (void* next = instance != nullptr ? SuccElem(instance) : nullptr; next != nullptr;
             next = SuccElem(next)) {
            if (ObjType* nextType = static_cast<ObjInst*>(next)->GetType())
                return nextType;
        }
        return nullptr;
    }
    return static_cast<ObjType*>(SuccElem(type));
}

} // namespace

ObjType* FindObjTypeByPath(const CString& path, CString& message, HRESULT& code) {
    OIProjectModel& model = GetOIProjectModel();
    CStringArray items;
    SplitPathItems(path, items);
    if (items.empty())
        return Fail(OI_E_PATH, kOIMsgBadPath, message, code);
    SourceCodeUnit* unit = model.FindSourceCodeUnitByName(items[0]);
    if (unit == nullptr)
        return Fail(OI_E_DOESNTEXIST, kOIMsgNoUnit, message, code);
    bool application = model.IsApplication(unit);
    if (items.size() == 1) {
        ObjType* root = application ? model.GetRootModType(unit) : nullptr;
        return root != nullptr ? root : Fail(OI_E_DOESNTEXIST, kOIMsgNoType, message, code);
    }
    if (items.size() == 2) {
        TypeIdent name(items[1]);
        for (int32_t kind : {kIdClassCM, kIdClassFB, kIdClassDiagram})
            if (ObjType* type = model.FindObjTypeLocal(unit, name.id, kind))
                return type;
    }
    if (ObjType* type = model.FindObjTypeByPath(unit, JoinPathItems(items, 1)))
        return type;
    if (items.size() == 2 && application) {
        TypeIdent name(items[1]);
        ObjInst* instance = model.FindProgram(unit, name.id);
        if (instance == nullptr)
            instance = model.FindDiagram(unit, name.id);
        if (instance != nullptr && instance->GetType() != nullptr)
            return instance->GetType();
    }
    return Fail(OI_E_DOESNTEXIST, kOIMsgNoType, message, code);
}

ObjType* FindObjTypeOfKind(const CString& path, int32_t kind, CString& message, HRESULT& code) {
    CStringArray items;
    SplitPathItems(path, items);
    if (items.size() != 2)
        return Fail(OI_E_PATH, kOIMsgBadPath, message, code);
    return FindTypeInUnit(GetOIProjectModel().FindSourceCodeUnitByName(items[0]), items[1], kind, message,
                          code);
}

ObjType* FindObjTypeAnyKind(const CString& path, CString& message, HRESULT& code) {
    for (int32_t kind : {kIdClassCM, kIdClassFB, kIdClassData, kIdClassDiagram})
        if (ObjType* type = FindObjTypeOfKind(path, kind, message, code))
            return type;
    return nullptr;
}

ObjType* FindTypeInUnit(SourceCodeUnit* unit, const CString& name, int32_t kind, CString& message,
                        HRESULT& code) {
    if (unit == nullptr)
        return Fail(OI_E_DOESNTEXIST, kOIMsgNoUnit, message, code);
    OIProjectModel& model = GetOIProjectModel();
    TypeIdent ident(name);
    if ((kind == kIdClassProgram || kind == kIdClassDiagram) && model.IsApplication(unit))
        if (ObjType* type = TypeOfApplicationEntry(model, unit, ident.id, kind))
            return type;
    ObjType* type = model.FindObjTypeLocal(unit, ident.id, kind);
    return type != nullptr ? type : Fail(OI_E_DOESNTEXIST, kOIMsgNoType, message, code);
}

ObjType* ResolveTypeOrObjectPath(const CString& path, CString& message, HRESULT& code) {
    CString typePath = path;
    PopLastPathItem(typePath);
    if (ObjType* type = FindObjTypeByPath(typePath, message, code))
        return type;
    CString rest = path;
    SourceCodeUnit* unit = GetOIProjectModel().FindSourceCodeUnitByName(PopFirstPathItem(rest));
    if (unit == nullptr)
        return nullptr;
    message.Empty();
    code = S_OK;
    return GetOIProjectModel().ResolveObjectPath(rest, unit, message, code);
}

ObjType* FindTypeByGuid(ObjType* first, const GUID& guid) {
    for (ObjType* type = first; type != nullptr; type = NextInWalk(type)) {
        if (type->GUIDRef() == guid)
            return type;
        if (type->IsCMType()) {
            auto* nested = static_cast<ObjType*>(First(static_cast<CMType*>(type)->GetSingleModTypeList()));
            if (ObjType* found = FindTypeByGuid(nested, guid))
                return found;
        }
    }
    return nullptr;
}

void SetObjTypeGuidFromText(ObjType* type, const CString& text) {
    GUID guid;
    if (type != nullptr && !text.IsEmpty() && GuidFromString(text.str(), &guid))
        type->SetGUID(guid);
}
