#pragma once
// Checks over counted strings: CalcPStringCRC feeds a string into a CRC accumulator (its byte order is
// part of every stored checksum that covers a name or text), and the controller runtime's CRC
// calculators (width 16, 24 or 32, free polynomial, optional reflection) with a plain byte sum.

#include "runtime/base/crc.h"

#include <cstdint>

struct CountedString;

// Adds the string's maximum as a 32-bit integer, then its characters. Nil gives CRC_NIL_ARGUMENT.
CRCResult CalcPStringCRC(const CountedString* s, CRC* crc);

// The hardware layer registers its CRC trace switch; while it answers true every add of
// CalcPStringCRC writes a level-3 session-log line.
using CRCTraceQuery = bool (*)();
void SetCRCTraceQuery(CRCTraceQuery query);

// A runtime CRC calculator: the payload of a vCRCTable element.
struct CRCCalculator {
    uint32_t width;      // 16, 24 or 32
    uint32_t polynomial; // without the top bit
    uint8_t reflectIn;   // input bytes bit-reversed (table and loop in reflected form)
    uint8_t reflectOut;  // final value reflected when it differs from reflectIn
    uint32_t xorOut;
    uint32_t mask; // 2^width - 1
    uint32_t table[256];
};

inline constexpr int32_t kMaxCRCCalculators = 6;

// Reuses the calculator with exactly these parameters or creates one; *id is its index 0..5.
// *st: 0 success, 1 nil id, 2 width not 16, 24 or 32 (*id = -1), 6 allocation failed, 7 six exist.
void CreateCRCCalculator(int32_t* id, int32_t width, uint32_t polynomial, bool reflectIn, bool reflectOut,
                         uint32_t xorOut, int32_t* st);
// The CRC of length characters of s from startPos (1-based; length 0: to the end), starting from init.
// *st: 0 success, 1 id outside 0..5, 3 nil s or length above the maximum, 4 startPos outside the text,
// 5 negative length or a range past the end, 8 no calculator with that id. 0 on failure.
uint32_t CalculateCRCString(int32_t id, uint32_t init, const CountedString* s, int32_t startPos, int32_t length,
                            int32_t* st);
// data with its low `bits` bits reversed (the bits above kept); bits 16, 24 or 32, else *st = 2 and 0.
uint32_t ReflectWord(uint32_t data, int32_t bits, int32_t* st);
// The low `bits` bits reversed, the bits above kept (0 <= bits <= 32, asserted).
uint32_t ReflectBits(uint32_t value, int32_t bits);
// Forgets every calculator (module start and the reset phases of shut-down).
void ClearCRCCalculators();
// Sum of the byte values at positions from..to (1-based). *st 1 for nil arguments, from < 1, from > to
// or to beyond the length, else 0.
void StringByteSum(const CountedString* s, int32_t from, int32_t to, uint32_t* sum, int32_t* st);
