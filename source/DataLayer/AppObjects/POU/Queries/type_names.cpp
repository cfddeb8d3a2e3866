#include "source/DataLayer/AppObjects/POU/Queries/type_names.h"

#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence_support.h"

#include <cstring>
#include <string>

namespace {

ObjType* gLastFoundType = nullptr;

bool ListHasName(const void* first, const char* ident) {
    for (const void* e = first; e != nullptr; e = SuccElem(e))
        if (IdentEqual(static_cast<const ObjInst*>(e)->OwnIdent(), ident))
            return true;
    return false;
}

bool SeqRefsHaveName(const POUType& type, const char* ident) {
    for (const void* e = First(type.GetSeqRefList()); e != nullptr; e = SuccElem(e))
        if (CompareIdent32(static_cast<const SeqRef*>(e)->NameIdent(), ident, false))
            return true;
    return false;
}

// The tests every new type name passes: a valid identifier of at most 32 characters, not taken in the
// active application.
bool IsFreeTypeName(const char* name, char* ident) {
    if (name == nullptr || std::strlen(name) > kIdentLength || !IsValidIdentifierText(name))
        return false;
    TextToIdent(ident, name);
    IModelUnitContext* units = ModelUnitContext();
    return !IsTypeNameUsed(units != nullptr ? units->GetActiveProgramUnit() : nullptr, ident);
}

} // namespace

bool IsValidShortIdentifier(const char* text) {
    return text != nullptr && std::strlen(text) < 26 && IsValidIdentifierText(text);
}

ObjType* FindTypeByName(SourceCodeUnit* unit, const char* ident, int32_t idClass) {
    IModelResolveServices* services = ModelResolveServices();
    ObjType* found = nullptr;
    if (services != nullptr && unit != nullptr) {
        if (idClass != kAnyIdClass) {
            found = services->FindObjTypeLocal(unit, ident, idClass);
        } else {
            for (int32_t each : {0, 3, 1, 2})
                if ((found = services->FindObjTypeLocal(unit, ident, each)) != nullptr)
                    break;
        }
    }
    gLastFoundType = found;
    return found;
}

ObjType* GetLastFoundType() {
    return gLastFoundType;
}

bool IsTypeNameUsed(SourceCodeUnit* unit, const char* ident) {
    if (FindTypeByName(unit, ident, kAnyIdClass) != nullptr)
        return true;
    IModelUnitContext* units = ModelUnitContext();
    SourceCodeUnit* library = units != nullptr ? units->GetSystemLibrary() : nullptr;
    return library != nullptr && FindTypeByName(library, ident, kAnyIdClass) != nullptr;
}

int32_t CheckNewTypeName(const char* text, char* ident, SourceCodeUnit* unit, const ObjType* type) {
    const char* name = text != nullptr ? text : "";
    TextToIdent(ident, name);
    if (*name == '\0')
        return kNewTypeNameEmpty;
    // A longer text would be cut to another name without a word.
    if (std::strlen(name) > static_cast<size_t>(kIdentLength) || !IsValidIdentifierText(name))
        return kNewTypeNameInvalid;
    auto takenIn = [&](SourceCodeUnit* where) {
        if (where == nullptr)
            return false;
        if (type != nullptr) {
            ObjType* found = FindTypeByName(where, ident, type->GetIdClass());
            if (found != nullptr && found != type)
                return true;
        }
        ObjType* found = FindTypeByName(where, ident, kAnyIdClass);
        return found != nullptr && found != type;
    };
    IModelUnitContext* units = ModelUnitContext();
    SourceCodeUnit* library = units != nullptr ? units->GetSystemLibrary() : nullptr;
    return takenIn(unit) || takenIn(library) ? kNewTypeNameTaken : kNewTypeNameFree;
}

bool IsMemberNameUsed(const char* ident, const ObjType& type) {
    if (IsBlankIdentifier(ident) || !type.IsPOUType())
        return false;
    if ((type.IsSingleProgType() || type.IsSingleDiagramType()) && type.GetSingleInstance() != nullptr)
        if (ObjType* holder = type.GetSingleInstance()->GetHoldingType())
            if (holder != &type && IsMemberNameUsed(ident, *holder))
                return true;
    const auto& pou = static_cast<const POUType&>(type);
    for (const void* first :
         {static_cast<const void*>(pou.FirstVariable()),
          static_cast<const void*>(pou.FirstExternalVariable()),
          static_cast<const void*>(pou.FirstGlobalVariable()),
          static_cast<const void*>(pou.FirstCommunicationVariable()),
          static_cast<const void*>(pou.FirstParameter()),
          static_cast<const void*>(pou.FirstExtensibleParameter()),
          static_cast<const void*>(pou.FirstFBInst()), static_cast<const void*>(pou.FirstProjGenVar())})
        if (ListHasName(first, ident))
            return true;
    return SeqRefsHaveName(pou, ident);
}

bool CheckGeneratedNames(const ObjType& type, const char* name) {
    if (name == nullptr || std::strncmp(name, "__", 2) != 0 || !type.IsPOUType())
        return false;
    const std::string text(name);
    for (void* e = static_cast<const POUType&>(type).FirstCodeBlock(); e != nullptr; e = SuccElem(e)) {
        auto* block = static_cast<CodeBlockType*>(e);
        if (!block->IsSTLadderDiagram() && !block->IsSTFunctionBlock())
            continue;
        char ident[kIdentLength];
        block->GetName(ident);
        CString blockName;
        IdentToCString(ident, blockName);
        const std::string prefix = "__" + blockName.str() + "_";
        if (text.size() >= prefix.size() &&
            IdentsEqual(text.substr(0, prefix.size()).c_str(), prefix.c_str(), false))
            return true;
    }
    return false;
}

ReusableModType* NewReusableModType(const char* name, bool* ok) {
    char ident[kIdentLength];
    *ok = IsFreeTypeName(name, ident);
    return *ok ? new ReusableModType(ident) : nullptr;
}

CMType* CreateReusableModTypeByName(const char* name, bool* ok) {
    IModelUnitContext* units = ModelUnitContext();
    SourceCodeUnit* application = units != nullptr ? units->GetActiveProgramUnit() : nullptr;
    // Without an active application the new type would belong to nothing.
    if (application == nullptr || !units->IsApplication(application)) {
        *ok = false;
        return nullptr;
    }
    ReusableModType* type = NewReusableModType(name, ok);
    if (type != nullptr)
        units->AddTypeToApplication(application, type);
    return type;
}

CMType* CreateReusableModTypeForInstance(CMInst&, const char* name) {
    bool ok = false;
    return CreateReusableModTypeByName(name, &ok);
}

CMInst* NewUnnamedSingleModule() {
    char ident[kIdentLength];
    TextToIdent(ident, "Unnamed");
    auto* instance = new CMInst(ident);
    instance->SetSingleType(new SingleModType(ident));
    return instance;
}

CMInst* NewUnnamedCMInstance(const ObjType& type, const char* typeName, bool* found) {
    char ident[kIdentLength];
    TextToIdent(ident, typeName);
    *found = FindTypeByName(FindLookupUnit(&type), ident, kAnyIdClass) != nullptr;
    if (!*found)
        return nullptr;
    char unnamed[kIdentLength];
    TextToIdent(unnamed, "Unnamed");
    auto* instance = new CMInst(unnamed);
    instance->SetTypeNameIdent(ident);
    return instance;
}
