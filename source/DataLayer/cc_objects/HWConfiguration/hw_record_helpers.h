#pragma once
// Small helpers of the hardware interface's records: copying of configuration-data payloads when
// hardware units are copied, the accessors of the word payload other modules use, and the two
// channel classes the safety-module outputs and the online tables tell apart by copy routine.

#include <cstdint>

struct HWChannelInfo;

// A payload of 32-bit values: a leading word, the count, then that many values.
struct HWConfigDataWords {
    uint32_t word;
    uint32_t count;
    uint32_t values[];
};
// A payload of bytes: a leading 16-bit word, the 16-bit count, then that many bytes.
struct HWConfigDataBytes {
    uint16_t word;
    uint16_t count;
    uint8_t bytes[];
};

// The leading word, the count and the values (bytes) of the source into the target, which must hold
// as many. Both records must be given (fatal otherwise).
void CopyHWConfigData(const HWConfigDataWords* source, HWConfigDataWords* target);
void CopyHWConfigBytes(const HWConfigDataBytes* source, HWConfigDataBytes* target);

inline uint16_t GetConfigBytesCount(const HWConfigDataBytes& data) {
    return data.count;
}
inline uint32_t GetConfigDataWord(const HWConfigDataWords& data) {
    return data.word;
}
inline uint32_t GetConfigDataCount(const HWConfigDataWords& data) {
    return data.count;
}
inline uint32_t* GetConfigDataValues(HWConfigDataWords& data) {
    return data.values;
}
inline bool HasConfigDataWord(const HWConfigDataWords& data) {
    return data.word != 0;
}
inline bool HasConfigDataCount(const HWConfigDataWords& data) {
    return data.count != 0;
}
inline void SetConfigDataWord(HWConfigDataWords& data, uint32_t word) {
    data.word = word;
}
inline void SetConfigDataCount(HWConfigDataWords& data, uint32_t count) {
    data.count = count;
}

// The channel's copy routine lies from 200 to 299; is 183, 283, 783 or 883.
bool IsChannelCode2xx(HWChannelInfo* channel);
bool IsChannelCodeX83(HWChannelInfo* channel);
