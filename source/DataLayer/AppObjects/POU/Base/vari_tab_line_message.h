#pragma once
// A message about one row of a declaration table: its code, the row, the column and the position in
// the column's text, and up to four texts. The compile outputs give the codes their wording.

#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"

#include <array>

class MessageVariTabLine final : public MessageBase {
public:
    MessageVariTabLine(int32_t code, int32_t row, int32_t column, int32_t position,
                       std::array<CString, 4> texts = {});

    int32_t GetKind() const override { return 5; }
    int32_t GetLevel() const override { return 2; }
    // The code, the place and the texts, as long as the compile outputs give no wording.
    bool GetText(CString& text) const override;
    MessageBase* Copy() const override { return new MessageVariTabLine(*this); }

    int32_t GetCode() const { return code_; }
    int32_t GetRow() const { return row_; }
    int32_t GetColumn() const { return column_; }
    int32_t GetPosition() const { return position_; }
    const CString& GetMessageText(int index) const { return texts_[static_cast<size_t>(index) & 3]; }

private:
    int32_t code_;
    int32_t row_;
    int32_t column_;
    int32_t position_;
    std::array<CString, 4> texts_;
};

// Adds a message to the bucket; nothing without a bucket.
void AddVariTabLineMessage(MessageBucket* bucket, int32_t code, int32_t row, int32_t column, int32_t position,
                           const CString& text = CString());
