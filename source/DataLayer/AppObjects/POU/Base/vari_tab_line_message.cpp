#include "source/DataLayer/AppObjects/POU/Base/vari_tab_line_message.h"

#include <utility>

MessageVariTabLine::MessageVariTabLine(int32_t code, int32_t row, int32_t column, int32_t position,
                                       std::array<CString, 4> texts)
    : code_(code), row_(row), column_(column), position_(position), texts_(std::move(texts)) {}

bool MessageVariTabLine::GetText(CString& text) const {
    text.Format("%d (row %d, column %d, position %d)", code_, row_, column_, position_);
    for (const CString& part : texts_)
        if (!part.IsEmpty())
            text += CString(" ") + part;
    return true;
}

void AddVariTabLineMessage(MessageBucket* bucket, int32_t code, int32_t row, int32_t column, int32_t position,
                           const CString& text) {
    if (bucket != nullptr)
        bucket->Add(new MessageVariTabLine(code, row, column, position, {text}));
}
