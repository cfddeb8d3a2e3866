#pragma once
// A binary output whose integrity can be proven: every byte goes into a byte sequence and into a running
// CCITT CRC (A); Finish appends that CRC; a second CRC (B) covers the bytes the writer marks. Content:
// u16 1, u16 kind, the payload, then CRC A over everything before it (all big-endian).

#include <cstddef>
#include <cstdint>
#include <string>

class CByteSequence;

class IByteOutstream {
public:
    virtual ~IByteOutstream() = default;
    // flag 1 also feeds the bytes into the second CRC.
    virtual void WriteText(const char* text, int flag) = 0;
    virtual void WriteBytes(const void* bytes, uint32_t count, int flag) = 0;
    virtual bool IsValid() const = 0;
    virtual uint32_t Size() const = 0;
    virtual uint32_t Capacity() const = 0;
    virtual CByteSequence* TakeSequence() = 0;
    virtual bool SetSequence(CByteSequence* sequence) = 0;
    virtual uint16_t GetSecondCRC() const = 0;
    virtual uint16_t GetCRC() const = 0;
    virtual bool Finish() = 0;
    virtual void WriteByte(uint8_t value, int flag) = 0;
    virtual void WriteByteCRCA(uint8_t value) = 0;
    virtual void WriteUInt16(uint16_t value, int flag) = 0;
    virtual void WriteUInt16(uint16_t value) = 0;
    virtual void WriteUInt32(uint32_t value, int flag) = 0;
    virtual void WriteUInt32(uint32_t value) = 0;
    virtual void WriteFloat(float value, int flag) = 0;
    virtual void WriteFloat(float value) = 0;
    virtual void SetYield(bool on) = 0;
    virtual void CopyFrom(IByteOutstream* source, uint32_t offset, uint32_t count) = 0;
    virtual void AddToSecondCRC(const void* bytes, uint32_t count) = 0;
    virtual bool Flush(const std::string& path) = 0;
};

// Lives on the typed heap as an element of type vByteOutstream; created by NewSafeByteOutstream and
// deleted by its owner.
class CSafeByteOutstream : public IByteOutstream {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* object);

    explicit CSafeByteOutstream(uint16_t kind);
    ~CSafeByteOutstream() override;
    CSafeByteOutstream(const CSafeByteOutstream&) = delete;
    CSafeByteOutstream& operator=(const CSafeByteOutstream&) = delete;

    void WriteText(const char* text, int flag) override;
    void WriteBytes(const void* bytes, uint32_t count, int flag) override;
    bool IsValid() const override;
    uint32_t Size() const override;
    uint32_t Capacity() const override;
    CByteSequence* TakeSequence() override;
    bool SetSequence(CByteSequence* sequence) override;
    uint16_t GetSecondCRC() const override;
    uint16_t GetCRC() const override;
    bool Finish() override;
    void WriteByte(uint8_t value, int flag) override;
    void WriteByteCRCA(uint8_t value) override;
    void WriteUInt16(uint16_t value, int flag) override;
    void WriteUInt16(uint16_t value) override;
    void WriteUInt32(uint32_t value, int flag) override;
    void WriteUInt32(uint32_t value) override;
    void WriteFloat(float value, int flag) override;
    void WriteFloat(float value) override;
    void SetYield(bool on) override;
    // Appends count bytes of the source's finished content from offset and proves the copy by reading
    // it back; the source loses its sequence.
    void CopyFrom(IByteOutstream* source, uint32_t offset, uint32_t count) override;
    void AddToSecondCRC(const void* bytes, uint32_t count) override;
    // Replaces the file at path with the content of the finished stream. The old file stays in place
    // until the new one is complete on disk; false (with a session-log line) when it cannot be written.
    bool Flush(const std::string& path) override;

private:
    void Fold(const uint8_t* bytes, uint32_t count, int flag);
    void Put(const uint8_t* bytes, uint32_t count, int flag);

    CByteSequence* m_sequence = nullptr;
    uint16_t m_crcA = 0xFFFF;
    uint16_t* m_crcAPtr = &m_crcA;
    uint16_t m_crcB = 0xFFFF;
    uint16_t* m_crcBPtr = &m_crcB;
    int32_t m_unused = -1;
    int32_t m_finalCRC = -1; // CRC A as stored by Finish
};

// Creates the stream with its header written; *stream receives it.
void NewSafeByteOutstream(CSafeByteOutstream** stream, uint16_t kind);
