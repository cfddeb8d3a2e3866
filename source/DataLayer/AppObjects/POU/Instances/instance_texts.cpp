#include "source/DataLayer/AppObjects/POU/Instances/instance_texts.h"

#include "runtime/base/clock_values.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/base/time_text.h"
#include "source/DataLayer/AppObjects/POU/Base/name_texts.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <algorithm>

namespace {

constexpr int32_t kLongestDescriptionPart = kSuperPieceMaximum;

bool NameMatches(const ObjInst& member, const CString& name) {
    return member.GetName().CompareNoCase(name) == 0;
}

// The member of the type's components (structure) or input and output parameters (function block)
// named so; null when the type is neither or has none of that name.
ObjInst* FindPathPart(ObjType* type, const CString& name) {
    if (type->IsStructType()) {
        for (StructComponent* c = CastToStructType(type)->FirstComponent(); c != nullptr;
             c = static_cast<StructComponent*>(SuccElem(c)))
            if (NameMatches(*c, name))
                return c;
        return nullptr;
    }
    if (type->IsFBType()) {
        for (Parameter* p = static_cast<POUType*>(type)->FirstParameter(); p != nullptr;
             p = static_cast<Parameter*>(SuccElem(p)))
            if ((p->IsInput() || p->IsOutput()) && NameMatches(*p, name))
                return p;
    }
    return nullptr;
}

} // namespace

void GetDeclarationTimeText(const ObjType& type, pString text) {
    ClearString(text);
    const ChangeStamp& stamp = type.GetDeclarationStamp();
    TimeValue time;
    time.day = static_cast<uint32_t>(stamp.m_ChangeTime.Date);
    time.ms = static_cast<uint32_t>(stamp.m_ChangeTime.Time);
    pStringHolder format(DateAndTimeFormat().GetString());
    int32_t status = 0;
    TimeToStringFmt(time, format.Get(), text, &status);
}

CString GetResultTypeText(const POUType& function) {
    CString text;
    if (function.IsFuncType())
        TypeNameOfCode(function.GetResultTypeCode(), text);
    return text;
}

CString GetSILLevelText(const POUInst& instance) {
    const ObjType* type = instance.GetType();
    return type != nullptr ? SILLevelToText(type->GetSILLevel()) : CString();
}

CString GetSignalDescription(const Signal& signal) {
    CString text;
    if (signal.GetDescription() != nullptr)
        SuperStrToCString(signal.GetDescription(), text);
    return text;
}

void GetSignalDescriptionText(const Signal& signal, pString text) {
    ClearString(text);
    if (signal.GetDescription() == nullptr)
        return;
    // The part is read whole, then cut to what the caller's string holds.
    pStringHolder part(kLongestDescriptionPart);
    FirstDescriptionPart(signal.GetDescription(), part.Get());
    const int32_t length = std::min<int32_t>(StringLength(part.Get()), StringMaxLength(text));
    BufferToString(StringTextPtr(part.Get()), length, text);
}

CString GetSignalMemberTypeName(const Signal& signal) {
    const CString& path = signal.GetMemberPath();
    const ObjType* type = signal.GetHoldingType();
    if (path.IsEmpty() || type == nullptr)
        return CString();
    int32_t start = 0;
    for (;;) {
        const int32_t dot = path.Find('.', start);
        const CString part = dot < 0 ? path.Mid(start) : path.Mid(start, dot - start);
        char ident[kIdentLength];
        CStringToIdent(part, ident);
        const ObjInst* member = type->FindMember(ident);
        if (member == nullptr || member->GetType() == nullptr)
            return CString();
        type = member->GetType();
        if (dot < 0)
            return type->GetName();
        start = dot + 1;
    }
}

void* GetCMPicture(const ObjType* type) {
    if (type == nullptr || !type->IsCMType())
        return nullptr;
    return static_cast<const CMType*>(type)->GetPicture();
}

void* GetCMPicture(const ObjInst* instance) {
    return instance != nullptr ? GetCMPicture(instance->GetType()) : nullptr;
}

ObjType* GetPathPartsType(const ObjType* holder, const std::vector<CString>& parts) {
    Assertion(!parts.empty(), "No path parts");
    if (holder == nullptr)
        return nullptr;
    char ident[kIdentLength];
    CStringToIdent(parts[0], ident);
    const ObjInst* member = holder->FindMember(ident);
    if (member == nullptr)
        return nullptr;
    for (size_t i = 1; i < parts.size(); ++i) {
        ObjType* type = member->GetType();
        if (type == nullptr)
            return nullptr;
        const ObjInst* next = FindPathPart(type, parts[i]);
        if (next == nullptr)
            break;
        member = next;
    }
    return member->GetType();
}
