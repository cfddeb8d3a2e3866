#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_new_types.h"

#include "runtime/base/ident.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

OITypeDocumentReader gTypeDocumentReaders[4] = {};

bool IsCreatableKind(int32_t kind) {
    return kind >= kOITypeKindControlModule && kind <= kOITypeKindFunctionBlock;
}

int32_t IdClassOfKind(int32_t kind) {
    return kind == kOITypeKindControlModule ? kIdClassCM
           : kind == kOITypeKindDiagram     ? kIdClassDiagram
                                            : kIdClassFB;
}

template <class Component>
HRESULT CreateType(Component& component, const CString& name, SourceCodeUnit* unit, const CString& content,
                   int32_t kind, MessageBucket& bucket) {
    OpenIF* scope = component.GetScope();
    if (scope != nullptr)
        scope->SetObjectInWork(nullptr);
    HRESULT result = CheckNewTypeArguments(component, name, unit);
    if (FAILED(result))
        return result;
    TypeDefs* container = GetOIProjectModel().GetTypeDefs(unit);
    if (container == nullptr) {
        component.SetError(kOIMsgNoUnit);
        return OI_E_DOESNTEXIST;
    }
    OIResult created;
    ObjType* type = OICreateType(*container, name, IdClassOfKind(kind), created);
    if (type == nullptr) {
        component.SetError(created.code == OI_E_NAME ? kOIMsgBadName : kOIMsgNameInUse);
        return created.code;
    }
    if (!content.IsEmpty()) {
        OITypeDocumentReader reader = gTypeDocumentReaders[kind];
        result = reader != nullptr ? reader(component, *type, content, bucket)
                                   : (component.SetError(kOIMsgNoError), E_NOTIMPL);
        if (FAILED(result)) {
            component.SetResult(E_FAIL);
            DeleteType(type);
            return result;
        }
    }
    if (scope != nullptr)
        scope->SetObjectInWork(type);
    return S_OK;
}

template <class Component>
HRESULT RunNewType(OpenIF* scope, const CString& name, SourceCodeUnit* unit, const CString& content,
                   int32_t kind, std::u16string* messages) {
    return RunOIOperation<Component>(
        scope,
        [&](Component& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            MessageBucket bucket;
            const HRESULT result = CreateType(component, name, unit, content, kind, bucket);
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return result;
        },
        false, true);
}

} // namespace

HRESULT CheckNewTypeArguments(OIComponent& component, const CString& name, SourceCodeUnit* unit) {
    if (name.IsEmpty() || name.GetLength() > kIdentLength) {
        component.SetError(kOIMsgBadName);
        return OI_E_NAME;
    }
    if (unit == nullptr) {
        component.SetError(kOIMsgNoUnit);
        return OI_E_DOESNTEXIST;
    }
    OIProjectModel& model = GetOIProjectModel();
    FileOrganizationUnit* fou = model.AsFileOrganizationUnit(unit);
    const HRESULT result = component.CheckUnitModifiable(fou, true);
    return FAILED(result) ? result : component.CheckReserved(model.GetReservable(fou));
}

void SetOITypeDocumentReader(int32_t kind, OITypeDocumentReader reader) {
    if (IsCreatableKind(kind))
        gTypeDocumentReaders[kind] = reader;
}

void RegisterOITypeDocumentReaders() {
    SetOITypeDocumentReader(kOITypeKindControlModule, ReadControlModuleTypeDocumentOf);
    SetOITypeDocumentReader(kOITypeKindDiagram, ReadDiagramTypeDocumentOf);
    SetOITypeDocumentReader(kOITypeKindFunctionBlock, ReadFunctionBlockTypeDocumentOf);
}

HRESULT NewType(OpenIF* scope, const CString& name, SourceCodeUnit* unit, const CString& content,
                int32_t kind, std::u16string* messages) {
    switch (kind) {
    case kOITypeKindControlModule:
        return RunNewType<OIControlModuleType>(scope, name, unit, content, kind, messages);
    case kOITypeKindDiagram:
        return RunNewType<OIReusableDiagramType>(scope, name, unit, content, kind, messages);
    case kOITypeKindFunctionBlock:
        return RunNewType<OIFunctionBlockType>(scope, name, unit, content, kind, messages);
    default:
        return E_INVALIDARG;
    }
}
