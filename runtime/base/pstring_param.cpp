#include "runtime/base/pstring_param.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/string_convert.h"

PStringParam::~PStringParam() {
    DeleteString(&value_);
    DeleteString(&scratch_);
}

void PStringParam::SetText(const CString& text) {
    text_ = text;
    __CStringTopString(text_, &value_, 0);
}

void PStringParam::SetText(const char* text) {
    SetText(CString(text));
}

void PStringParam::SetString(const CountedString* s) {
    Assert(s != nullptr);
    if (value_ == nullptr || value_->maximum < s->length) {
        DeleteString(&value_);
        value_ = DuplicateString(0, s);
    } else {
        CopyString(s, value_);
    }
    pStringToCString(value_, text_);
}

pString PStringParam::GetValueString() {
    if (value_ == nullptr)
        value_ = __NewString(0, 100);
    return value_;
}

pString* PStringParam::PrepareOut() {
    DeleteString(&scratch_);
    scratch_ = __NewString(0, 200);
    pending_ = scratch_;
    return &pending_;
}

void PStringParam::Commit() {
    if (pending_ == nullptr)
        SetText("");
    else
        SetString(pending_);
    DeleteString(&scratch_);
    pending_ = nullptr;
}
