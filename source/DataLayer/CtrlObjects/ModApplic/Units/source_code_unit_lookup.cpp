// The type look-ups of source-code units: their own container, and the search order that makes the
// system library's and the referenced libraries' types visible.
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

#include <array>
#include <string>
#include <vector>

namespace {

LibraryRef* AsLibraryRef(void* element) {
    return static_cast<LibraryRef*>(element);
}

// The library of a reference when its content is loaded; the reference is resolved on demand.
LibraryUnit* LoadedTarget(LibraryRef* reference, bool resolve) {
    LibraryUnit* library = reference->GetTarget();
    if (library == nullptr && resolve)
        library = reference->Resolve();
    return library != nullptr && library->GetTypeDefs() != nullptr ? library : nullptr;
}

ObjType* VisibleIn(SourceCodeUnit* unit, const char* name, int32_t idClass) {
    ObjType* type = unit->FindObjTypeLocal(name, idClass);
    return type != nullptr && type->IsVisible() ? type : nullptr;
}

// The next type of that name after the unit's cursor, visible ones only when asked.
ObjType* NextIn(SourceCodeUnit* unit, const char* name, bool visibleOnly) {
    TypeDefs* defs = unit != nullptr ? unit->GetTypeDefs() : nullptr;
    if (defs == nullptr)
        return nullptr;
    for (ObjType* type = defs->FindNextByName(name); type != nullptr; type = defs->FindNextByName(name))
        if (!visibleOnly || type->IsVisible())
            return type;
    return nullptr;
}

void ResetCursorOf(SourceCodeUnit* unit, int32_t idClass) {
    if (unit != nullptr && unit->GetTypeDefs() != nullptr)
        unit->GetTypeDefs()->ResetCursor(idClass);
}

std::vector<std::string> SplitDots(const char* text) {
    std::vector<std::string> parts(1);
    for (const char* p = text; *p != '\0'; ++p)
        if (*p == '.')
            parts.emplace_back();
        else
            parts.back() += *p;
    return parts;
}

// The control-module instance of that name among the type's, or null.
CMInst* FindCMInstIn(ObjType* type, const char* ident) {
    if (type == nullptr || !type->IsPOUType())
        return nullptr;
    for (CMInst* i = CastToPOUType(type)->FirstCMInst(); i != nullptr; i = static_cast<CMInst*>(SuccElem(i)))
        if (IdentEqual(i->OwnIdent(), ident))
            return i;
    return nullptr;
}

} // namespace

ObjType* SourceCodeUnit::FindObjTypeLocal(const char* name, int32_t idClass) const {
    return typeDefs_ != nullptr ? typeDefs_->FindObjType(name, idClass) : nullptr;
}

ObjType* SourceCodeUnit::FindDataType(const char* name) const {
    return FindObjTypeLocal(name, kIdClassData);
}

ObjType* SourceCodeUnit::FindCMType(const char* name) const {
    return FindObjTypeLocal(name, kIdClassCM);
}

ObjType* SourceCodeUnit::FindDiagramType(const char* name) const {
    return FindObjTypeLocal(name, kIdClassDiagram);
}

ObjType* SourceCodeUnit::FindFBType(const char* name) const {
    return FindObjTypeLocal(name, kIdClassFB);
}

ObjType* SourceCodeUnit::FindProgType(const char* name) const {
    return FindObjTypeLocal(name, kIdClassProgram);
}

ObjType* SourceCodeUnit::FindFuncType(const char* name) const {
    return FindObjTypeLocal(name, kIdClassFunction);
}

ObjType* SourceCodeUnit::FindObjTypeByGUID(const GUID& guid, int32_t idClass) const {
    for (ObjType* type = FirstObjTypeOfKind(idClass); type != nullptr;
         type = static_cast<ObjType*>(SuccElem(type)))
        if (type->GUIDRef() == guid)
            return type;
    return nullptr;
}

void* SourceCodeUnit::GetTypeContainerList(int32_t idClass) const {
    Assertion(idClass >= 0 && idClass <= kIdClassFunction, "Wrong IdClass");
    return typeDefs_ != nullptr ? typeDefs_->GetList(idClass) : nullptr;
}

ObjType* SourceCodeUnit::FirstObjTypeOfKind(int32_t idClass) const {
    Assertion(idClass >= 0 && idClass <= kIdClassFunction, "Wrong IdClass");
    return typeDefs_ != nullptr ? typeDefs_->FirstOfKind(idClass) : nullptr;
}

ObjType* SourceCodeUnit::FindObjType(const char* name, int32_t idClass, bool localOnly) {
    LibraryUnit* system = GetSystemLib();
    if (!localOnly) {
        ResetCursorOf(system, idClass);
        ResetCursorOf(this, idClass);
        if (CurrentProject != nullptr)
            for (LibraryUnit* l = CurrentProject->FirstLibrary(); l != nullptr;
                 l = static_cast<LibraryUnit*>(SuccElem(l)))
                ResetCursorOf(l, idClass);
        if (system != nullptr && system != this)
            if (ObjType* type = system->FindObjTypeLocal(name, idClass))
                return type;
    }
    if (ObjType* type = FindObjTypeLocal(name, idClass))
        return type;
    if (localOnly)
        return nullptr;
    for (void* e = First(libraryRefs_); e != nullptr; e = SuccElem(e))
        if (LibraryUnit* library = LoadedTarget(AsLibraryRef(e), true))
            if (ObjType* type = VisibleIn(library, name, idClass))
                return type;
    return nullptr;
}

ObjType* SourceCodeUnit::FindNextObjTypeByName(const char* name) {
    LibraryUnit* system = GetSystemLib();
    if (system != nullptr && system != this)
        if (ObjType* type = NextIn(system, name, true))
            return type;
    if (ObjType* type = NextIn(this, name, false))
        return type;
    for (void* e = First(libraryRefs_); e != nullptr; e = SuccElem(e))
        if (ObjType* type = NextIn(LoadedTarget(AsLibraryRef(e), false), name, true))
            return type;
    return nullptr;
}

ObjType* SourceCodeUnit::FindObjTypeInAllUnits(const char* name, int32_t idClass) {
    LibraryUnit* system = GetSystemLib();
    if (system != nullptr && system != this)
        if (ObjType* type = VisibleIn(system, name, idClass))
            return type;
    if (ObjType* type = FindObjTypeLocal(name, idClass))
        return type;
    if (CurrentProject != nullptr)
        for (LibraryUnit* l = CurrentProject->FirstLibrary(); l != nullptr;
             l = static_cast<LibraryUnit*>(SuccElem(l)))
            if (l != this)
                if (ObjType* type = VisibleIn(l, name, idClass))
                    return type;
    return nullptr;
}

ObjType* SourceCodeUnit::FindObjTypeInProjectLibraries(const char* name, int32_t idClass) {
    if (CurrentProject == nullptr)
        return nullptr;
    for (LibraryUnit* l = CurrentProject->FirstLibrary(); l != nullptr;
         l = static_cast<LibraryUnit*>(SuccElem(l))) {
        bool referenced = false;
        for (void* e = First(libraryRefs_); e != nullptr && !referenced; e = SuccElem(e))
            referenced = AsLibraryRef(e)->GetTarget() == l;
        if (!referenced && l != this)
            if (ObjType* type = VisibleIn(l, name, idClass))
                return type;
    }
    return nullptr;
}

ObjType* SourceCodeUnit::ResolveQualifiedTypeRef(const char* qualifier, const char* name, int32_t idClass,
                                                 bool* notFound) {
    if (notFound != nullptr)
        *notFound = false;
    char own[kIdentLength];
    TextToIdent(own, GetName());
    if (IdentEqual(qualifier, own))
        return FindObjType(name, idClass, true);
    LibraryUnit* system = GetSystemLib();
    if (system != nullptr) {
        TextToIdent(own, system->GetName());
        if (IdentEqual(qualifier, own))
            return system->FindObjTypeLocal(name, idClass);
    }
    if (qualifier[0] == ' ') {
        ObjType* hit = FindObjType(name, idClass, false);
        if (hit == nullptr || idClass == kIdClassFunction)
            return hit;
        // A second type of the name anywhere the search reaches makes it ambiguous.
        return FindNextObjTypeByName(name) != nullptr ? nullptr : hit;
    }
    CString libraryName;
    IdentToCString(qualifier, libraryName);
    LibraryRef* reference = FindLibraryReference(libraryName);
    LibraryUnit* library = reference != nullptr ? reference->GetTarget() : nullptr;
    if (reference != nullptr && library == nullptr)
        library = reference->Resolve();
    if (library == nullptr) {
        if (notFound != nullptr)
            *notFound = true;
        return nullptr;
    }
    if (library->GetTypeDefs() == nullptr)
        return nullptr;
    return VisibleIn(library, name, idClass);
}

ObjType* SourceCodeUnit::ResolveQualifiedTypeName(const char* text, int32_t idClass, bool* notFound) {
    if (notFound != nullptr)
        *notFound = false;
    const std::vector<std::string> parts = SplitDots(text);
    char qualifier[kIdentLength];
    char name[kIdentLength];
    if (parts.size() == 1) {
        TextToIdent(qualifier, "");
        CStringToIdent(CString(parts[0].c_str()), name);
    } else if (parts.size() == 2) {
        CStringToIdent(CString(parts[0].c_str()), qualifier);
        CStringToIdent(CString(parts[1].c_str()), name);
    } else {
        return nullptr;
    }
    return ResolveQualifiedTypeRef(qualifier, name, idClass, notFound);
}

LibraryUnit* SourceCodeUnit::FindReferencedLibrary(const char* name) const {
    LibraryRef* reference = FindLibraryReference(name);
    return reference != nullptr ? reference->GetTarget() : nullptr;
}

LibraryRef* SourceCodeUnit::FindLibraryRefByGUID(const GUID& guid) const {
    for (void* e = First(libraryRefs_); e != nullptr; e = SuccElem(e))
        if (AsLibraryRef(e)->GetGUID() == guid)
            return AsLibraryRef(e);
    return nullptr;
}

SourceCodeUnit* SourceCodeUnit::FindDefiningUnit(const char* name) {
    if (visited_)
        return nullptr;
    visited_ = true;
    if (UnitNamesEqual(GetName(), name))
        return this;
    LibraryUnit* system = GetSystemLib();
    if (system != nullptr && UnitNamesEqual(system->GetName(), name))
        return system;
    for (void* e = First(libraryRefs_); e != nullptr; e = SuccElem(e))
        if (LibraryUnit* library = AsLibraryRef(e)->GetTarget())
            if (SourceCodeUnit* unit = library->FindDefiningUnit(name))
                return unit;
    return nullptr;
}

ObjType* SourceCodeUnit::FindTypeOfPath(const char* path) {
    const std::vector<std::string> parts = SplitDots(path != nullptr ? path : "");
    std::vector<std::array<char, kIdentLength>> idents(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        CStringToIdent(CString(parts[i].c_str()), idents[i].data());
    ObjType* current = nullptr;
    size_t next = 0;
    if (typeDefs_ != nullptr)
        current = typeDefs_->FindObjType(idents[0].data(), kIdClassCM);
    if (current != nullptr) {
        next = 1;
    } else if (IsApplicationUnit()) {
        RootModType* root = static_cast<ApplicationUnit*>(this)->GetRootModType();
        if (root == nullptr)
            return nullptr;
        current = root;
        for (DiagramInst* d = root->FirstDiagramInst(); d != nullptr;
             d = static_cast<DiagramInst*>(SuccElem(d)))
            if (IdentEqual(d->OwnIdent(), idents[0].data())) {
                current = d->GetType();
                next = 1;
                break;
            }
    } else {
        return nullptr;
    }
    ObjType* result = current;
    for (size_t i = next; i < idents.size(); ++i) {
        CMInst* instance = FindCMInstIn(current, idents[i].data());
        if (instance != nullptr) {
            current = instance->GetType();
            result = current;
        } else {
            result = nullptr;
        }
    }
    return result != nullptr && result->IsSingleModType() ? result : nullptr;
}
