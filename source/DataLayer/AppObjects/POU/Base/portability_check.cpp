#include "source/DataLayer/AppObjects/POU/Base/portability_check.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"

namespace {

class ModelPortabilityMessage final : public MessageBase {
public:
    explicit ModelPortabilityMessage(const PortabilityFinding& finding) : finding_(finding) {}
    int32_t GetLevel() const override { return 0; }
    bool GetText(CString& text) const override {
        text = finding_.description;
        return true;
    }
    MessageBase* Copy() const override { return new ModelPortabilityMessage(finding_); }
    const PortabilityFinding& Finding() const { return finding_; }

private:
    PortabilityFinding finding_;
};

void AddModelPortabilityMessage(MessageBucket& bucket, const PortabilityFinding& finding) {
    bucket.Add(new ModelPortabilityMessage(finding));
}

PortabilityMessageMaker gPortabilityMessageMaker = &AddModelPortabilityMessage;

} // namespace

bool FindNonAsciiWord(const CString& text, int32_t& start, int32_t& end, CString& word) {
    const int32_t length = text.GetLength();
    int32_t first = 0;
    while (first < length && static_cast<unsigned char>(text[first]) < 128)
        ++first;
    if (first == length) {
        start = end = -1;
        word.Empty();
        return false;
    }
    const auto identifier = [&text](int32_t i) {
        return IsModelIdentifierChar(static_cast<unsigned char>(text[i]));
    };
    // A foreign letter gives the whole identifier around it; any other character stands alone.
    start = first;
    if (identifier(first))
        while (start > 0 && identifier(start - 1))
            --start;
    end = first;
    while (end < length && identifier(end))
        ++end;
    if (end <= start)
        end = start + 1;
    word = text.Mid(start, end - start);
    return true;
}

void SetPortabilityMessageMaker(PortabilityMessageMaker maker) {
    NoteHookSlot("SetPortabilityMessageMaker", maker != nullptr);
    gPortabilityMessageMaker = maker != nullptr ? maker : &AddModelPortabilityMessage;
}

void AddPortabilityMessage(MessageBucket& bucket, const PortabilityFinding& finding) {
    gPortabilityMessageMaker(bucket, finding);
}

const PortabilityFinding* GetPortabilityFinding(const MessageBase* message) {
    const auto* own = dynamic_cast<const ModelPortabilityMessage*>(message);
    return own != nullptr ? &own->Finding() : nullptr;
}
