#pragma once
// CRC accumulators. Values are always added most significant byte first so that a checksum
// does not depend on the host's byte order; the bytes go to the implementation in one call
// per value or buffer, never one virtual call per byte.

#include <cstdint>

enum CRCResult : int32_t {
    CRC_SUCCESS = 0,
    CRC_NIL_ARGUMENT = 1, // a nil object or buffer was passed to an add operation
    CRC_NIL_DATA = 2,     // Calculate got nil data
};

class CRC;

// Mix-in for objects that feed their own content into a checksum.
class CRCAble {
public:
    virtual ~CRCAble() = default;
    virtual CRCResult AddToCRC(CRC& crc) = 0;
};

class CRC {
public:
    CRC();
    // A copy is a live accumulator of its own: only the derived value is copied, never the self word.
    CRC(const CRC& other);
    CRC& operator=(const CRC& other);
    virtual ~CRC();

    virtual uint32_t GetCRC() const = 0;
    virtual void Reset() = 0;

    // Adds the byte 1 for the value 1 and the byte 0 for any other value (callers pass BOOLs too).
    CRCResult AddBool(int value);
    CRCResult AddUChar(const unsigned char* bytes, uint32_t count);
    CRCResult AddUChar(const unsigned char* byte);
    CRCResult AddInt16(int16_t value);
    CRCResult AddUInt16(uint16_t value);
    CRCResult AddInt32(int32_t value);
    CRCResult AddUInt32(uint32_t value);
    CRCResult AddFloat(float value);
    CRCResult AddCRCAble(CRCAble* object);

    // True while this accumulator is alive and pointer is its address.
    bool isThisYou(const void* pointer) const { return pointer != nullptr && pointer == m_self; }
    // The same test for a handle from outside (a plug-in) that may be stale or foreign: it reads the self
    // word at the handle's address without calling into the object.
    static bool IsLiveAccumulator(const void* handle);

    // Host order to big-endian order (the host is little-endian).
    static uint16_t crc_htonus(uint16_t value);
    static int16_t crc_htonss(int16_t value);
    static uint32_t crc_htonui(uint32_t value);
    static int32_t crc_htonsi(int32_t value);

protected:
    virtual CRCResult Calculate(const unsigned char* bytes, uint32_t count) = 0;

private:
    CRC* m_self;
};
