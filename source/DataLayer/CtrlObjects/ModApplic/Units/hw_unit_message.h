#pragma once
// A hardware message about one unit of a controller's hardware tree: its resource identifier and the
// unit's hardware address as its text, with the parameters its resource text is filled with.

#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"

#include <utility>
#include <vector>

class HWUnitAddressMessage final : public MessageBase {
public:
    HWUnitAddressMessage(int32_t kind, CString address, std::vector<CString> parameters = {})
        : kind_(kind), address_(std::move(address)), parameters_(std::move(parameters)) {}
    int32_t GetKind() const override { return kind_; }
    int32_t GetLevel() const override { return 2; }
    bool GetText(CString& text) const override {
        text = address_;
        return true;
    }
    MessageBase* Copy() const override { return new HWUnitAddressMessage(kind_, address_, parameters_); }
    const std::vector<CString>& GetParameters() const { return parameters_; }

private:
    int32_t kind_;
    CString address_;
    std::vector<CString> parameters_;
};
