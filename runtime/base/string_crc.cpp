#include "runtime/base/string_crc.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"

#include <cstdio>

namespace {

CRCTraceQuery gTraceQuery = nullptr;

CRCCalculator* gCalculators[kMaxCRCCalculators] = {};
int32_t gCalculatorCount = 0;

bool TraceOn() { return gTraceQuery != nullptr && gTraceQuery(); }

uint32_t MaskOf(uint32_t width) { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1; }

void BuildTable(CRCCalculator* c) {
    const uint32_t top = 1u << (c->width - 1);
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t r = c->reflectIn ? ReflectBits(b, 8) : b;
        r <<= c->width - 8;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & top) ? (r << 1) ^ c->polynomial : r << 1;
        if (c->reflectIn)
            r = ReflectBits(r, static_cast<int32_t>(c->width));
        c->table[b] = r & c->mask;
    }
}

} // namespace

void SetCRCTraceQuery(CRCTraceQuery query) { gTraceQuery = query; }

CRCResult CalcPStringCRC(const CountedString* s, CRC* crc) {
    if (s == nullptr || crc == nullptr)
        return CRC_NIL_ARGUMENT;
    Assertion(ElemType(s) == vString, "CalcPStringCRC");
    const int32_t maximum = StringMaxLength(s);
    CRCResult result = crc->AddInt32(maximum);
    if (TraceOn())
        mPrint(3, "INT32 0x%08x (\"StringMaxLength(eString)\") CRC=%u", static_cast<unsigned>(maximum),
               static_cast<unsigned>(crc->GetCRC()));
    if (result != CRC_SUCCESS)
        return result;

    const uint32_t length = StringLength(s);
    const auto* text = reinterpret_cast<const unsigned char*>(StringTextPtr(s));
    result = crc->AddUChar(text, length);
    if (TraceOn()) {
        if (length == 0) {
            mPrint(3, "A string of length 0 was added.");
        } else if (length == 1) {
            mPrint(3, "UINT8   0x%02x  (\"pCharArrayRef\") CRC=%u", text[0], static_cast<unsigned>(crc->GetCRC()));
        } else {
            char items[200] = "char[]  ";
            int used = 8;
            for (uint32_t i = 0; i < length && i < 10; ++i)
                used += std::snprintf(items + used, sizeof items - used, "0x%02x  ", text[i]);
            std::snprintf(items + used, sizeof items - used, " ");
            mPrint(3, "%s(\"pCharArrayRef\") CRC=%u", items, static_cast<unsigned>(crc->GetCRC()));
        }
    }
    return result;
}

uint32_t ReflectBits(uint32_t value, int32_t bits) {
    Assert(bits >= 0 && bits <= 32);
    uint32_t reflected = 0;
    for (int32_t i = 0; i < bits; ++i)
        if (value & (1u << i))
            reflected |= 1u << (bits - 1 - i);
    const uint32_t low = MaskOf(static_cast<uint32_t>(bits));
    return (value & ~low) | reflected;
}

uint32_t ReflectWord(uint32_t data, int32_t bits, int32_t* st) {
    if (bits != 16 && bits != 24 && bits != 32) {
        *st = 2;
        return 0;
    }
    *st = 0;
    return ReflectBits(data, bits);
}

void CreateCRCCalculator(int32_t* id, int32_t width, uint32_t polynomial, bool reflectIn, bool reflectOut,
                         uint32_t xorOut, int32_t* st) {
    if (id == nullptr) {
        *st = 1;
        return;
    }
    if (width != 16 && width != 24 && width != 32) {
        *id = -1;
        *st = 2;
        return;
    }
    for (int32_t i = 0; i < gCalculatorCount; ++i) {
        const CRCCalculator* c = gCalculators[i];
        if (c->width == static_cast<uint32_t>(width) && c->polynomial == polynomial &&
            (c->reflectIn != 0) == reflectIn && (c->reflectOut != 0) == reflectOut && c->xorOut == xorOut) {
            *id = i;
            *st = 0;
            return;
        }
    }
    if (gCalculatorCount >= kMaxCRCCalculators) {
        *st = 7;
        return;
    }
    auto* c = static_cast<CRCCalculator*>(NewElem(0, sizeof(CRCCalculator), 0, vCRCTable));
    if (c == nullptr) {
        *st = 6;
        return;
    }
    c->width = static_cast<uint32_t>(width);
    c->polynomial = polynomial;
    c->reflectIn = reflectIn ? 1 : 0;
    c->reflectOut = reflectOut ? 1 : 0;
    c->xorOut = xorOut;
    c->mask = MaskOf(c->width);
    BuildTable(c);
    *id = gCalculatorCount;
    gCalculators[gCalculatorCount++] = c;
    *st = 0;
}

uint32_t CalculateCRCString(int32_t id, uint32_t init, const CountedString* s, int32_t startPos, int32_t length,
                            int32_t* st) {
    if (id < 0 || id >= kMaxCRCCalculators) {
        *st = 1;
        return 0;
    }
    if (s == nullptr || length > StringMaxLength(s)) {
        *st = 3;
        return 0;
    }
    const int32_t textLength = StringLength(s);
    if (startPos < 1 || startPos > textLength) {
        *st = 4;
        return 0;
    }
    if (length < 0 || startPos - 1 + length > textLength) {
        *st = 5;
        return 0;
    }
    const CRCCalculator* c = id < gCalculatorCount ? gCalculators[id] : nullptr;
    if (c == nullptr) {
        *st = 8;
        return 0;
    }
    if (length == 0)
        length = textLength - startPos + 1;

    const auto* bytes = reinterpret_cast<const unsigned char*>(StringTextPtr(s)) + (startPos - 1);
    uint32_t crc = init;
    if (c->reflectIn) {
        for (int32_t i = 0; i < length; ++i)
            crc = (crc >> 8) ^ c->table[(bytes[i] ^ crc) & 0xFF];
    } else {
        const uint32_t shift = c->width - 8;
        for (int32_t i = 0; i < length; ++i)
            crc = (crc << 8) ^ c->table[(bytes[i] ^ (crc >> shift)) & 0xFF];
    }
    crc &= c->mask;
    if (c->reflectOut != c->reflectIn)
        crc = ReflectBits(crc, static_cast<int32_t>(c->width));
    crc ^= c->xorOut;
    *st = 0;
    return crc;
}

// Nothing else holds the calculators (callers keep only the index), so they are freed, not leaked.
void ClearCRCCalculators() {
    for (int32_t i = 0; i < kMaxCRCCalculators; ++i)
        DisposeElem(&gCalculators[i]);
    gCalculatorCount = 0;
}

void StringByteSum(const CountedString* s, int32_t from, int32_t to, uint32_t* sum, int32_t* st) {
    if (st == nullptr)
        return;
    if (s == nullptr || sum == nullptr || from < 1 || from > to || to > StringLength(s)) {
        *st = 1;
        return;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(StringTextPtr(s));
    uint32_t total = 0;
    for (int32_t i = from - 1; i < to; ++i)
        total += text[i];
    *sum = total;
    *st = 0;
}
