#pragma once
// Pieces of the channel, parameter and value-set productions that stand on their own: each reads
// its part of a section at the current symbol, or works on values read already, with the parser's
// services and its rule that nothing is stored once the parse has stopped.

#include <cstdint>
#include <initializer_list>
#include <vector>

class HWDParser;
struct EnumControlValue;
struct EnumRangeValue;
struct EnumValue;
struct HWLimits;
struct HWOSPInfo;
struct HWParamCode;
struct HWxSPInfo;

namespace hwd {

// A string list that a production fills and a record takes over; freed when no record did.
class StringListOwner {
public:
    StringListOwner() = default;
    StringListOwner(const StringListOwner&) = delete;
    StringListOwner& operator=(const StringListOwner&) = delete;
    ~StringListOwner();
    void*& List() { return m_list; }
    bool HasStrings() const;
    void* Release();

private:
    void* m_list = nullptr;
};

// A keyword and the code it stands for.
struct KeywordCode {
    int32_t keyword;
    int32_t code;
};
// The code of the current symbol in the table, which is then consumed; otherwise the numbered syntax
// error of the site, and false. The code is written only while the parse runs.
bool ReadKeywordCode(HWDParser& parser, std::initializer_list<KeywordCode> table, int32_t site,
                     int32_t& code);

// ---- Channels ----

// "DATATYPE" and an I/O data type keyword: the channel data type code.
void ChannelDataType(HWDParser& parser, int32_t& code);
// Brings the copy parameters of older routine versions to the routine's current count, in place. The
// array holds at least 10 values.
void UpdateCopyParameters(HWDParser& parser, uint32_t routine, uint16_t& count, uint32_t* parameters);

// ---- Parameters ----

// Placements of a parameter and layout flags that more than one production reads.
inline constexpr int32_t kObsoleteIOData = 3;
inline constexpr int32_t kCIGIOData = 4;
inline constexpr uint32_t kScaleToRange = 0x0080;
inline constexpr uint32_t kStringParam = 0x1000;

// "DATATYPE" and a parameter data type keyword.
void ParamDatatype(HWDParser& parser, int32_t& code);
// "PARAMTYPE" and one of its forms: the kind (2 unless a form sets it), the number of a numbered
// parameter, the placement and flags of the others.
void ParamType(HWDParser& parser, int32_t& kind, uint32_t& number, HWParamCode& placement);
// Zero or more flag keywords, checked in their groups and completed with the defaults.
void ParamTypeFlags(HWDParser& parser, uint32_t& flags, uint16_t bitOffset);
// Each group without a member set gets its default: word parameter, word offset, left shift.
void ApplyParamTypeFlagDefaults(uint32_t& flags);
// A "SAFESTATEINFO" or the older "OSPINFO" block; the new element replaces (and frees) the old one.
void SafeStateInfo(HWDParser& parser, HWxSPInfo*& info);
void OSPInfo(HWDParser& parser, HWOSPInfo*& info);

// ---- Value sets ----

// Four integers or four reals: the first number decides which.
void Limits(HWDParser& parser, HWLimits& limits);
// The entries of an enumeration, a range list or a control list, at most 256 of each kept. The
// entries own their texts and string lists until a value set takes them; ReleaseEntries frees them.
void Enum(HWDParser& parser, std::vector<EnumValue>& entries);
void EnumRange(HWDParser& parser, std::vector<EnumRangeValue>& entries);
void EnumControl(HWDParser& parser, std::vector<EnumControlValue>& entries);
void ReleaseEntries(std::vector<EnumValue>& entries);
void ReleaseEntries(std::vector<EnumRangeValue>& entries);
void ReleaseEntries(std::vector<EnumControlValue>& entries);
// The new value set's index against the value sets the unit has already.
void CheckParValIndex(HWDParser& parser, uint32_t index, int32_t type);

} // namespace hwd
