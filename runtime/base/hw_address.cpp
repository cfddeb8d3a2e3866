#include "runtime/base/hw_address.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "runtime/base/byte_sequence.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_convert.h"

namespace {

constexpr uint32_t kMaxLevelValue = 65535;
constexpr size_t kConsideredChars = 36;
constexpr int32_t kPackOperation = 76;
constexpr int32_t kUnpackOperation = 77;

bool IsAddressDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

CHWAddress::CHWAddress(const std::string& text) {
    SetFromString(text.c_str());
}

CHWAddress::CHWAddress(const CountedString* text) {
    SetFromString(text);
}

CHWAddress::CHWAddress(int count, const uint16_t* levels) {
    Assert(count >= 0 && count <= kMaxLevels && levels != nullptr);
    count_ = static_cast<uint16_t>(count);
    std::memcpy(levels_, levels, sizeof(uint16_t) * static_cast<size_t>(count));
}

CHWAddress& CHWAddress::operator=(const CHWAddress& other) {
    if (this != &other) {
        count_ = other.count_;
        std::memcpy(levels_, other.levels_, sizeof levels_);
    }
    return *this;
}

void CHWAddress::Assign(const CHWAddress& other) {
    if (this == &other)
        return;
    Assert(other.count_ <= kMaxLevels);
    std::memset(levels_, 0, sizeof levels_);
    count_ = other.count_;
    std::memcpy(levels_, other.levels_, sizeof(uint16_t) * count_);
}

void* CHWAddress::operator new(std::size_t size) {
    return NewElem(0, AlignSize(static_cast<uint32_t>(size)), 0, vHWAddress);
}

void CHWAddress::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

void CHWAddress::CheckIndex(int index) const {
    if (index < 0 || index >= kMaxLevels) {
        mPrint(2, "Invalid index: %d", index);
        Assert(false);
    }
    if (index >= count_) {
        mPrint(2, "Invalid index: %d (Length = %d)", index, static_cast<int>(count_));
        Assert(false);
    }
}

uint16_t CHWAddress::operator[](int index) const {
    CheckIndex(index);
    return levels_[index];
}

void CHWAddress::SetAt(int index, uint16_t value) {
    CheckIndex(index);
    levels_[index] = value;
}

uint16_t CHWAddress::Last() const {
    Assert(count_ >= 1);
    return levels_[count_ - 1];
}

uint16_t CHWAddress::Push(uint16_t value) {
    Assert(count_ < kMaxLevels);
    levels_[count_++] = value;
    return value;
}

uint16_t CHWAddress::Pop() {
    Assert(count_ >= 1);
    const uint16_t value = levels_[--count_];
    levels_[count_] = 0;
    return value;
}

void CHWAddress::SetLength(int n) {
    Assert(n >= 0 && n <= kMaxLevels);
    count_ = static_cast<uint16_t>(n);
}

void CHWAddress::Clear() {
    count_ = 0;
    std::memset(levels_, 0, sizeof levels_);
}

bool CHWAddress::operator==(const CHWAddress& other) const {
    return count_ == other.count_ &&
           std::memcmp(levels_, other.levels_, sizeof(uint16_t) * std::min<size_t>(count_, kMaxLevels)) == 0;
}

bool CHWAddress::StartsWith(const CHWAddress& other) const {
    if (other.count_ > count_)
        return false;
    for (int i = 0; i < other.count_; ++i) {
        if ((*this)[i] != other[i])
            return false;
    }
    return true;
}

bool CHWAddress::operator<(const CHWAddress& other) const {
    Assert(count_ <= kMaxLevels && other.count_ <= kMaxLevels);
    const int common = std::min(count_, other.count_);
    for (int i = 0; i + 1 < common; ++i) {
        if (levels_[i] != other.levels_[i])
            return levels_[i] < other.levels_[i];
    }
    if (count_ != other.count_)
        return count_ < other.count_;
    return count_ > 0 && levels_[count_ - 1] < other.levels_[count_ - 1];
}

void CHWAddress::SetFromString(const char* text) {
    Clear();
    if (text == nullptr)
        return;
    const size_t length = strnlen(text, kConsideredChars);
    if (length == 0)
        return;
    for (size_t i = 0; i < length; ++i) {
        if (!IsAddressDigit(text[i]) && text[i] != '.')
            return;
    }
    CHWAddress read;
    uint32_t value = 0;
    for (size_t i = 0; i < length && read.count_ < kMaxLevels; ++i) {
        if (text[i] == '.') {
            read.levels_[read.count_++] = static_cast<uint16_t>(value);
            value = 0;
            continue;
        }
        value = 10 * value + static_cast<uint32_t>(text[i] - '0');
        if (value > kMaxLevelValue)
            return; // a level out of range: no address
    }
    if (read.count_ < kMaxLevels)
        read.levels_[read.count_++] = static_cast<uint16_t>(value);
    *this = read;
}

void CHWAddress::SetFromString(const CountedString* text) {
    if (text == nullptr) {
        Clear();
        return;
    }
    char buffer[kConsideredChars + 1];
    const size_t length = std::min<size_t>(text->length, kConsideredChars);
    std::memcpy(buffer, StringTextPtr(text), length);
    buffer[length] = '\0';
    SetFromString(buffer);
}

bool CHWAddress::IsValidString(const std::string& text) {
    if (text.empty())
        return false;
    int fields = 1;
    uint32_t value = 0;
    for (char c : text) {
        if (c == '.') {
            if (++fields > kMaxLevels)
                return false;
            value = 0;
        } else if (!IsAddressDigit(c)) {
            return false;
        } else {
            value = 10 * value + static_cast<uint32_t>(c - '0');
            if (value > kMaxLevelValue)
                return false;
        }
    }
    return true;
}

int CHWAddress::FormatInto(char* buffer) const {
    int written = 0;
    buffer[0] = '\0';
    for (int i = 0; i < count_ && i < kMaxLevels; ++i)
        written += std::snprintf(buffer + written, kTextBufferSize - static_cast<size_t>(written),
                                 i == 0 ? "%d" : ".%d", static_cast<int>(levels_[i]));
    return written;
}

char* CHWAddress::Format(char* buffer, size_t size) const {
    Assert(buffer != nullptr && size >= kTextBufferSize);
    FormatInto(buffer);
    return buffer;
}

std::string CHWAddress::ToString() const {
    char buffer[kTextBufferSize];
    const int length = FormatInto(buffer);
    return std::string(buffer, static_cast<size_t>(length));
}

CountedString* CHWAddress::ToPString(bool owner) const {
    char buffer[kTextBufferSize];
    const int length = FormatInto(buffer);
    pString s = __NewTempString(length, 0, 0, owner ? 2 : 0);
    TextToString(buffer, s);
    return s;
}

std::ostream& operator<<(std::ostream& out, const CHWAddress& address) {
    char buffer[CHWAddress::kTextBufferSize];
    address.FormatInto(buffer);
    return out << buffer;
}

void CHWAddress::Pack(int32_t operation, ByteSeqCursor** stream, uint32_t* status) {
    if (operation != kPackOperation && operation != kUnpackOperation)
        return;
    if (*status != 0)
        return;
    if (stream == nullptr || *stream == nullptr) {
        *status = 1;
        return;
    }
    pByteSeq seq = *stream;
    if (operation == kPackOperation) {
        Assert(count_ <= kMaxLevels);
        PutUInt16(seq, count_, status);
        for (int i = 0; i < count_; ++i)
            PutUInt16(seq, levels_[i], status);
        return;
    }
    Clear();
    uint16_t count = 0;
    GetUInt16(seq, &count, status);
    // Damaged packed data is refused through the stream's status instead of ending the program.
    if (*status == 0 && count > kMaxLevels)
        *status = 1;
    if (*status != 0)
        return;
    uint16_t levels[kMaxLevels] = {};
    for (int i = 0; i < count; ++i)
        GetUInt16(seq, &levels[i], status);
    if (*status != 0)
        return;
    count_ = count;
    std::memcpy(levels_, levels, sizeof levels_);
}
