#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading.h"

#include "runtime/base/codepage_convert.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_resources.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <cstring>

namespace {

IBuiltInTypeCreator* gCreator = nullptr;

bool IsIOTypeId(int32_t id) {
    return id == 200007 || id == 200008 || id == 200009 || id == 200010;
}

// The components the compilers and the online code rely on: Forced and Value of the I/O structures,
// Max, Min and Inverted of the signal parameters. Names compare case-sensitively.
void MarkComponents(const BuiltInTypeResource& row, StructType* type) {
    if (IsIOTypeId(row.typeId)) {
        for (StructComponent* c = type->FirstComponent(); c != nullptr;
             c = static_cast<StructComponent*>(SuccElem(c))) {
            const CString name = c->GetName();
            if (name == "Forced") {
                type->SetHasForcedComponent(true);
                c->isForcedComponent = true;
            } else if (name == "Value") {
                c->isValueComponent = true;
            }
        }
    }
    if (std::strcmp(row.name, "SignalPar") == 0)
        for (StructComponent* c = type->FirstComponent(); c != nullptr;
             c = static_cast<StructComponent*>(SuccElem(c))) {
            const CString name = c->GetName();
            if (name == "Max" || name == "Min" || name == "Inverted") {
                type->SetHasSignalParComponent(true);
                c->isSignalParComponent = true;
            }
        }
}

// A document may name a type that a later row loads (RealIO's SignalPar): bind those components now.
void BindLaterTypes(TypeDefs& container) {
    ObjType* undefined = GetUndefinedPlaceholder(kIdClassData);
    for (ObjType* t = container.FirstOfKind(kIdClassData); t != nullptr;
         t = static_cast<ObjType*>(SuccElem(t))) {
        if (!t->IsStructType())
            continue;
        for (StructComponent* c = CastToStructType(t)->FirstComponent(); c != nullptr;
             c = static_cast<StructComponent*>(SuccElem(c)))
            if (c->GetType() == undefined || c->GetType() == nullptr)
                if (ObjType* bound = container.FindObjType(c->GetTypeNameIdent(), kIdClassData))
                    c->SetType(bound);
    }
}

} // namespace

void SetBuiltInTypeCreator(IBuiltInTypeCreator* creator) {
    NoteHookSlot("SetBuiltInTypeCreator", creator != nullptr);
    gCreator = creator;
}

HRESULT LoadBuiltInTypes() {
    LibraryUnit* library = GetSystemLib();
    if (library == nullptr)
        return S_OK;
    if (gCreator == nullptr) {
        mPrint(-1, "No reader of the built-in type documents is registered!");
        return S_OK;
    }
    IBuiltInTypeCreator& creator = *gCreator;
    for (const BuiltInTypeResource& row : BuiltInTypeResources) {
        uint32_t size = 0;
        const void* bytes = LoadResourceData("XML", row.resourceId, &size);
        if (bytes == nullptr || size == 0) {
            mPrint(-1, "Failed to read type %s from resources!", row.name);
            continue;
        }
        const std::string ansi(static_cast<const char*>(bytes), size);
        const std::u16string text = AnsiToUtf16(ansi);
        if (Utf16ToAnsi(text).size() != ansi.size())
            return E_OUTOFMEMORY;
        if (!VerifyCheckSum(std::u16string_view(text), nullptr)) {
            mPrint(-1, "Checksum error for type %s detected!", row.name);
            continue;
        }
        CString error;
        const HRESULT result = creator.CreateFromXML(CString(row.name), *library, text, error);
        if (result < 0) {
            mPrint(-1, "Loading type %s failed!", row.name);
            mPrint(-1, "OpenIF Error: (%d) %s", static_cast<int>(result), error.GetString());
            continue;
        }
        char ident[kIdentLength];
        CStringToIdent(CString(row.name), ident);
        TypeDefs* container = library->GetTypeDefs();
        ObjType* type = container != nullptr ? container->FindObjType(ident, kIdClassData) : nullptr;
        if (type == nullptr) {
            mPrint(-1, "Loaded type %s not found!", row.name);
            continue;
        }
        if (row.typeId != 0)
            type->SetTypeId(row.typeId);
        if (type->IsStructType())
            MarkComponents(row, CastToStructType(type));
        type->SetLoadState(1);
    }
    if (TypeDefs* container = library->GetTypeDefs())
        BindLaterTypes(*container);
    return S_OK;
}
