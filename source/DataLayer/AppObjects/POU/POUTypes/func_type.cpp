#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Types/member_find.h"

#include <climits>
#include <cstring>

namespace {

constexpr int32_t kMaxParameters = 27;
// Duration and time parameters take two words each.
constexpr int32_t kMaxWideParameters = 26;

// The template's name as a stem and the first number to append: a valid stem with trailing digits
// numbers on from those digits; any other name counts on from its own length (IN gives IN2, IN3 ...).
void SplitTemplateName(const CString& name, CString& stem, int32_t& number) {
    int digits = name.GetLength();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    if (digits < name.GetLength() && digits > 0 && IsValidIdentifierText(name.Left(digits))) {
        stem = name.Left(digits);
        long long value = 0;
        for (int i = digits; i < name.GetLength() && value < INT_MAX / 2; ++i)
            value = value * 10 + (name[i] - '0');
        number = static_cast<int32_t>(value < INT_MAX / 2 ? value : INT_MAX / 2);
        return;
    }
    stem = name;
    number = name.GetLength();
}

} // namespace

FuncType::FuncType(const char* ident) : POUType(ident, kFuncTypeLists) {
    std::memset(nameCopy_, ' ', kIdentLength);
}

FuncType::FuncType(const FuncType& other) : POUType(other), resultTypeCode_(other.resultTypeCode_) {
    CopyIdent(other.nameCopy_, nameCopy_);
    for (int i = 0; i < 3; ++i)
        bytes_[i] = other.bytes_[i];
    CopyMembersFrom(other, {MemberList::Parameters});
}

ObjType* FuncType::Clone() const {
    return new FuncType(*this);
}

void* FuncType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitFuncType(this);
}

void FuncType::VisitMemberLists(IPOUVisitor& visitor) {
    VisitList(visitor, ListHead(MemberList::Parameters));
}

const char* FuncType::GetKindAbbreviation() const {
    return "";
}

ExFuncType::~ExFuncType() {
    delete template_;
    for (void*& list : history_)
        DeleteObjectList(&list);
}

ObjType* ExFuncType::Clone() const {
    return new ExFuncType(*this);
}

void ExFuncType::UndoExpansion() {
    if (template_ == nullptr)
        return;
    // The parameters of the earlier expansion stay alive: the calls compiled with them still point at
    // them.
    void* taken = nullptr;
    for (; added_ > 0; --added_) {
        Parameter* last = LastParameter();
        if (last == nullptr)
            break;
        TakeOut(last);
        PrependToList(&taken, last);
    }
    added_ = 0;
    history_.push_back(taken);
    AppendParameter(template_);
    template_ = nullptr;
}

void ExFuncType::ExpandParameters(ICallArguments& arguments, bool extra) {
    UndoExpansion();
    Parameter* last = LastParameter();
    if (last == nullptr)
        return;
    TakeOut(last);
    template_ = last;

    CString stem;
    int32_t number = 0;
    SplitTemplateName(template_->GetName(), stem, number);
    int32_t toAdd = arguments.Count() - CountParameters() + (extra ? 1 : 0);
    const ObjType* templateType = template_->GetType();
    const int32_t code = templateType != nullptr ? templateType->GetTypeCode() : 0;
    const int32_t highest = code == 15 || code == 16 ? kMaxWideParameters : kMaxParameters;
    while (toAdd > 0 && CountParameters() < highest) {
        auto* clone = static_cast<Parameter*>(template_->Clone());
        AppendParameter(clone);
        ++added_;
        --toAdd;
        CString name = stem;
        name.AppendFormat("%d", static_cast<int>(number++));
        char ident[kIdentLength];
        TextToIdent(ident, name);
        clone->SetIdent(ident);
        clone->SetHoldingType(template_->GetHoldingType());
        clone->SetType(template_->GetType());
        for (int32_t i = 0; i < arguments.Count(); ++i) {
            if (IdentsEqual(arguments.Name(i), ident, false)) {
                arguments.Bind(i, clone);
                break;
            }
        }
    }
}

bool ExFuncType::IsAddedParameter(const Parameter* parameter) const {
    const uint32_t position =
        ElemPosition(parameter, const_cast<ExFuncType*>(this)->ListHead(MemberList::Parameters));
    return position > 0 && static_cast<int32_t>(position) > CountParameters() - added_;
}
