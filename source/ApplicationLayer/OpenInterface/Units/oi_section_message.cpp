#include "source/ApplicationLayer/OpenInterface/Units/oi_section_message.h"

#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"

namespace {

class OISectionMessage final : public MessageBase {
public:
    OISectionMessage(int32_t level, const CString& text) : level_(level), text_(text) {}
    int32_t GetLevel() const override { return level_; }
    bool GetText(CString& text) const override {
        text = text_;
        return true;
    }
    MessageBase* Copy() const override { return new OISectionMessage(level_, text_); }

private:
    int32_t level_;
    CString text_;
};

} // namespace

void AddOISectionMessage(MessageBucket& bucket, int32_t level, const CString& text) {
    bucket.Add(new OISectionMessage(level, text));
}
