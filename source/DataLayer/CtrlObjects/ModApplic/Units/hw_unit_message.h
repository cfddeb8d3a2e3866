#pragma once
// A hardware message about one unit of a controller's hardware tree: its resource identifier and the
// unit's hardware address as its text.

#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"

#include <utility>

class HWUnitAddressMessage final : public MessageBase {
public:
    HWUnitAddressMessage(int32_t kind, CString address) : kind_(kind), address_(std::move(address)) {}
    int32_t GetKind() const override { return kind_; }
    int32_t GetLevel() const override { return 2; }
    bool GetText(CString& text) const override {
        text = address_;
        return true;
    }
    MessageBase* Copy() const override { return new HWUnitAddressMessage(kind_, address_); }

private:
    int32_t kind_;
    CString address_;
};
