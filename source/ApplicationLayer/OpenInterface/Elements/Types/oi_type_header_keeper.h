#pragma once
// What the readers of POU type documents set on the type before they reach its content (name,
// identity, protection, visibility, SIL, the flags, the interaction window, the batch and safe
// peer-to-peer kinds, the save date and the function's reservation) is kept when a read begins and
// put back unless the read finished: a refused document leaves the type as it was. The members are
// not kept here; the content builder hands them over only at its commit.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"

#include <cstdint>

class POUType;

class OITypeHeaderKeeper {
public:
    explicit OITypeHeaderKeeper(POUType& type);
    // Puts the kept header back unless Finished was called.
    ~OITypeHeaderKeeper();
    OITypeHeaderKeeper(const OITypeHeaderKeeper&) = delete;
    OITypeHeaderKeeper& operator=(const OITypeHeaderKeeper&) = delete;

    // The read succeeded: the type keeps what it read.
    void Finished() { finished_ = true; }

private:
    POUType& type_;
    bool finished_ = false;
    char ident_[kIdentLength];
    GUID guid_{};
    bool protected_ = false;
    bool shown_ = true;
    bool visible_ = true;
    int32_t productMask_ = 0;
    uint64_t saveDate_ = 0;
    CString lockText_;
    int32_t silLevel_ = 0;
    uint8_t spareFlag_ = 0;
    bool simulation_ = false;
    uint32_t pouFlags_ = 0;
    uint8_t pouSpareFlag_ = 0;
    int32_t pouValues_[2] = {0, 0};
    pString thirdText_ = nullptr;
};
