#pragma once
// Version numbers of the project model. CVersion is the version triple of a unit and of every
// reference to one, written "%d.%d-%d". CBuildVersion is the four-number build version of the
// engineering system and of the systems that wrote a document or run on a controller; it compares
// under one special rule for its first number and maps to a system-generation code.

#include "runtime/base/cstring.h"

#include <cstdint>

class CVersion {
public:
    CVersion() = default;
    CVersion(int32_t major, int32_t minor, int32_t build) : major_(major), minor_(minor), build_(build) {}
    // The numbers start at 0; up to three tokens split at "." are read as decimal numbers (a token
    // without leading digits gives 0). "1.2-3" gives 1, 2, 0: the written form's "-" is not a
    // separator here.
    explicit CVersion(const char* text);
    explicit CVersion(const CString& text) : CVersion(text.GetString()) {}

    void Set(int32_t major, int32_t minor, int32_t build) {
        major_ = major;
        minor_ = minor;
        build_ = build;
    }
    int32_t GetMajor() const { return major_; }
    int32_t GetMinor() const { return minor_; }
    int32_t GetBuild() const { return build_; }

    // "%d.%d-%d": 1.0-0 for the default version.
    CString ToString() const;
    CString GetMajorText() const;
    CString GetMinorText() const;
    CString GetBuildText() const;

    friend bool operator==(const CVersion&, const CVersion&) = default;
    // Major, then minor, then build, as signed numbers.
    friend bool operator<(const CVersion& a, const CVersion& b) {
        if (a.major_ != b.major_)
            return a.major_ < b.major_;
        if (a.minor_ != b.minor_)
            return a.minor_ < b.minor_;
        return a.build_ < b.build_;
    }
    friend bool operator>(const CVersion& a, const CVersion& b) { return b < a; }
    friend bool operator<=(const CVersion& a, const CVersion& b) { return !(b < a); }
    friend bool operator>=(const CVersion& a, const CVersion& b) { return !(a < b); }
    bool IsLess(const CVersion& other) const { return *this < other; }
    bool IsGreaterOrEqual(const CVersion& other) const { return *this >= other; }
    bool IsNotHigherThan(const CVersion& other) const { return *this <= other; }

private:
    int32_t major_ = 1;
    int32_t minor_ = 0;
    int32_t build_ = 0;
};

// The versions a unit may carry: 1.0-0 up to 32767.255-255.
bool IsValidVersion(const CVersion& version);

// Results of CBuildVersion::Compare.
inline constexpr int32_t kBuildCompareInvalid = 0;
inline constexpr int32_t kBuildOlder = 1;
inline constexpr int32_t kBuildEqual = 2;
inline constexpr int32_t kBuildNewer = 3;

class CBuildVersion {
public:
    // The system's own build version, "6.1.1000.69".
    CBuildVersion();
    // Valid when the text gives four numbers; never fails otherwise.
    explicit CBuildVersion(const char* text);
    explicit CBuildVersion(const CString& text) : CBuildVersion(text.GetString()) {}
    virtual ~CBuildVersion() = default;
    CBuildVersion(const CBuildVersion&) = default;
    CBuildVersion& operator=(const CBuildVersion&) = default;

    bool IsValid() const { return valid_; }
    // The four numbers, 0 to 3.
    int32_t GetNumber(int index) const { return numbers_[index & 3]; }

    // 0 when either is not valid, else 1 when a is older than b, 2 when equal, 3 when newer. First
    // numbers rank 0 lowest, then 45 and above, then 1 to 44 (with the negative ones); within a class
    // the four numbers compare in order.
    static int32_t Compare(const CBuildVersion& a, const CBuildVersion& b);
    // Compare of the two texts' versions.
    static int32_t CompareVersionTexts(const char* a, const char* b);

    bool IsOlderThan(const CBuildVersion& other) const;
    bool IsOlderOrEqual(const CBuildVersion& other) const;
    bool IsNewerOrEqual(const CBuildVersion& other) const;

    // The system generation: 0 not valid, 1 before 5.0, 2 before 5.1, 3 before 5.1.1000, 4 before 5.2,
    // 5 for 6.0, 6 for 6.1, 7 for the unsupported ranges (logged).
    int32_t GetSystemVersion() const;

private:
    void Parse(const char* text);

    int32_t numbers_[4] = {0, 0, 0, 0};
    bool valid_ = false;
};
