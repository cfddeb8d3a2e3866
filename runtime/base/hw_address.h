#pragma once
// The position of a unit or channel in a controller's hardware tree: up to six 16-bit levels, from the
// controller down, written in decimal joined by full stops ("0.11.2"). A value class; objects created
// with new live on the typed heap as elements of type vHWAddress.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

struct CountedString;
struct ByteSeqCursor;

class CHWAddress {
public:
    static constexpr int kMaxLevels = 6;
    // The longest text (six levels of 65535 and five full stops) is 35 characters.
    static constexpr size_t kTextBufferSize = 36;

    CHWAddress() = default;
    CHWAddress(const CHWAddress& other) = default;
    explicit CHWAddress(const std::string& text);
    explicit CHWAddress(const CountedString* text);
    // Asserts count below 7 and a non-nil array.
    CHWAddress(int count, const uint16_t* levels);

    CHWAddress& operator=(const CHWAddress& other);
    void Assign(const CHWAddress& other);

    static void* operator new(std::size_t size);
    static void operator delete(void* object);

    // Index errors are logged and fatal.
    uint16_t operator[](int index) const;
    void SetAt(int index, uint16_t value);
    uint16_t Last() const;
    uint16_t Push(uint16_t value);
    uint16_t Pop();
    // Sets the count only; the levels beyond it keep their values.
    void SetLength(int n);
    void Clear();
    int Length() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    static bool IsTooLong(int n) { return n > kMaxLevels; }

    bool operator==(const CHWAddress& other) const;
    bool operator!=(const CHWAddress& other) const { return !(*this == other); }
    // The other address is a prefix of this one; the empty address is a prefix of every address.
    bool StartsWith(const CHWAddress& other) const;
    // Ordered by the levels before the last common one, then shorter first, then by the last level:
    // 1.5 orders before 1.3.7.
    bool operator<(const CHWAddress& other) const;

    // Text that holds anything but digits and full stops, or a level above 65535, gives the empty
    // address; an empty level (as in "1..2") reads as 0 and levels after the sixth are ignored. Only the
    // first 36 characters count.
    void SetFromString(const char* text);
    void SetFromString(const std::string& text) { SetFromString(text.c_str()); }
    void SetFromString(const CountedString* text);
    // Not empty, at most six levels of digits (an empty level passes), none above 65535.
    static bool IsValidString(const std::string& text);

    // Asserts a buffer of at least kTextBufferSize bytes.
    char* Format(char* buffer, size_t size) const;
    std::string ToString() const;
    // A new temporary counted string holding the text.
    CountedString* ToPString(bool owner) const;
    friend std::ostream& operator<<(std::ostream& out, const CHWAddress& address);

    // Operation 76 packs the count and then each level as big-endian words into the byte sequence in
    // *stream; 77 unpacks them. Other operations do nothing. A nil stream or packed data of more than
    // six levels sets *status (the address is left empty); a set *status makes it do nothing.
    void Pack(int32_t operation, ByteSeqCursor** stream, uint32_t* status);

private:
    void CheckIndex(int index) const;
    int FormatInto(char* buffer) const;

    uint16_t count_ = 0;
    uint16_t levels_[kMaxLevels] = {};
};
static_assert(sizeof(CHWAddress) == 14, "count and six levels");
