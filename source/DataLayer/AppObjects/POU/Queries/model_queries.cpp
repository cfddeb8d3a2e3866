#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

namespace {

bool ListHasReversed(const void* first) {
    for (const void* e = first; e != nullptr; e = SuccElem(e)) {
        auto* instance = static_cast<const ObjInst*>(e);
        if (instance->IsDataInst() &&
            (static_cast<const DataInst*>(instance)->GetAttributes() & kAttrReverse) != 0)
            return true;
    }
    return false;
}

CString TaskIdentText(const char* ident) {
    CString text;
    IdentToCString(ident, text);
    return text;
}

} // namespace

bool IsBlankIdentifier(const char* ident) {
    for (int i = 0; i < kIdentLength; ++i)
        if (ident[i] != ' ' && ident[i] != '\0')
            return false;
    return true;
}

int32_t GetTypeCode(const ObjInst& instance) {
    return instance.GetType() != nullptr ? instance.GetType()->GetTypeCode() : 0;
}

int32_t GetLayoutIndex(ObjInst& instance) {
    return OnlineHandleServices().GetLayoutWord(instance, 2);
}

bool AnyMemberReversed(const ObjType& type) {
    if (type.IsDataType())
        return ListHasReversed(static_cast<const DataType&>(type).FirstComponent());
    if (!type.IsPOUType())
        return false;
    const auto& pou = static_cast<const POUType&>(type);
    return ListHasReversed(pou.FirstVariable()) || ListHasReversed(pou.FirstParameter());
}

bool HasReverseSubPart(const ObjType& structType) {
    return structType.IsStructType() &&
           ListHasReversed(static_cast<const StructType&>(structType).FirstComponent());
}

bool IsFlaggedStructType(const ObjType* type) {
    return type != nullptr && type->IsStructType() && static_cast<const StructType*>(type)->GetStructFlag();
}

bool HasQualifier(const ObjInst& instance) {
    return !IsBlankIdentifier(instance.GetTypeQualifierIdent());
}

bool HasTextValue(const DataInst& instance) {
    return instance.GetValueText() != nullptr && !instance.IsInOutByReference();
}

bool IsIOConnectableValueType(const ObjType* type) {
    if (type == nullptr)
        return false;
    const int32_t id = type->GetTypeId();
    return id == 100001 || id == 100004 || id == 100005 || id == 100007 || (id >= 200007 && id <= 200010);
}

bool IsIOConnectableType(const ObjType* type) {
    return IsIOConnectableValueType(type) || (type != nullptr && type->GetTypeId() == 200011);
}

bool IsSingleInst(const ObjInst& instance) {
    return instance.GetSingleType() != nullptr;
}

bool IsNotSingleInst(const ObjInst& instance) {
    return !IsSingleInst(instance);
}

bool IsCMInstanceOfType(const ObjInst& instance, const POUType& type) {
    for (CMInst* e = type.FirstCMInst(); e != nullptr; e = static_cast<CMInst*>(SuccElem(e)))
        if (e == &instance)
            return true;
    return false;
}

bool IsRootInstance(const ObjInst& instance) {
    return instance.IsCMInst() && instance.GetHoldingType() == nullptr && instance.GetType() != nullptr &&
           instance.GetType()->IsRootModType();
}

bool IsRootType(const ObjType& type) {
    return type.IsRootModType() && type.GetSingleInstance() != nullptr &&
           IsRootInstance(*type.GetSingleInstance());
}

bool IsForeignToActiveUnit(const ObjType* type) {
    if (type == nullptr)
        return true;
    IModelResolveServices* services = ModelResolveServices();
    SourceCodeUnit* active = services != nullptr ? services->ActiveProgramUnit() : nullptr;
    return type->GetSourceCodeUnit() != active;
}

bool ListHoldsOrUsesType(const void* list, const ObjType* type) {
    for (const void* e = First(list); e != nullptr; e = SuccElem(e)) {
        ObjType* bound = static_cast<const ObjInst*>(e)->GetType();
        if (bound != nullptr && (bound == type || bound->UsesType(type)))
            return true;
    }
    return false;
}

bool TypeListNotEmpty(const ObjInst& instance) {
    ObjType* type = instance.GetType();
    return type != nullptr && type->IsModType() && static_cast<POUType*>(type)->FirstParameter() != nullptr;
}

bool HasName(const ObjInst& instance, const char* ident) {
    return IdentEqual(instance.OwnIdent(), ident);
}

bool HasTypeName(const ObjInst& instance, const char* ident) {
    char own[kIdentLength];
    instance.GetTypeIdent(own);
    return IdentEqual(own, ident);
}

void GetTypeIdent(const ObjType& type, char* ident) {
    type.GetIdent(ident);
}

bool HasNoInstances(const ObjType& type) {
    if (!type.IsPOUType())
        return true;
    const auto& pou = static_cast<const POUType&>(type);
    return pou.FirstProgram() == nullptr && pou.FirstCMInst() == nullptr && pou.FirstFBInst() == nullptr &&
           pou.FirstDiagramInst() == nullptr;
}

void MarkFBInstancesFromLayout(POUType& type) {
    for (FBInst* e = type.FirstFBInst(); e != nullptr; e = static_cast<FBInst*>(SuccElem(e)))
        e->SetFBFlag(OnlineHandleServices().GetLayoutWord(*e, 6) == 1);
}

CString GetTypeRefNameWithLength(const ObjInst& instance) {
    CString name = instance.GetTypeRefName();
    if (instance.HasStringLength())
        name.Format("%s[%d]", instance.GetTypeRefName().GetString(), instance.GetStringLength());
    return name;
}

CString GetTypeRefNameWithCount(const POUInst& instance) {
    CString name = instance.GetTypeRefName();
    if (instance.GetInstWord() != 0)
        name.Format("%s[%d]", instance.GetTypeRefName().GetString(),
                    static_cast<int>(instance.GetInstWord()));
    return name;
}

CString GetInitialValueText(const DataInst& instance) {
    if (const CountedString* text = instance.GetValueText(); text != nullptr && StringLength(text) > 0)
        return CString(StringTextPtr(text), StringLength(text));
    pStringHolder value(100);
    ValueToString(&instance.GetInitialValue(), value.Get());
    return CString(StringTextPtr(value.Get()), StringLength(value.Get()));
}

CString GetWithTask(const POUInst& instance) {
    if (instance.GetTaskName() == nullptr)
        return CString();
    CString text = TaskIdentText(instance.GetTaskName());
    const CString qualifier =
        instance.GetTaskQualifier() != nullptr ? TaskIdentText(instance.GetTaskQualifier()) : CString();
    return qualifier.IsEmpty() ? text : qualifier + "." + text;
}

CString StripParentheses(const CString& text) {
    if (text.GetLength() == 0 || text[0] != '(')
        return text;
    return text.GetLength() >= 2 ? text.Mid(1, text.GetLength() - 2) : CString();
}

void DumpModelObject(const void* object) {
    if (object == nullptr) {
        mPrint(0, "*** NULL ***");
        return;
    }
    if (IsInstanceElement(object)) {
        auto* instance = static_cast<const ObjInst*>(object);
        mPrint(0, "%.*s %.*s", kIdentLength, instance->OwnIdent(), kIdentLength,
               instance->GetTypeNameIdent());
        return;
    }
    if (IsTypeElement(object)) {
        mPrint(0, "%.*s", kIdentLength, static_cast<const ObjType*>(object)->OwnIdent());
        return;
    }
    mPrint(0, "*** Not a ObjInst* ***");
}
