#pragma once
// Byte sequences: the growable in-memory byte stream of the older modules, a chain of 5000-byte
// segments with a cursor. Objects are packed into it (integers most significant byte first, texts
// ending in a zero byte) and unpacked again; a byte 1 at the end position marks the end of content.
// The raw sequence is a pair of heap records with free functions in the status-word style;
// CByteSequence wraps one with a mode and bounds checks.

#include <cstddef>
#include <cstdint>
#include <iosfwd>

struct CountedString;
struct ByteSeqSegmentHead; // element type vSegmentHead
struct ByteSeqCursor;      // element type vByteSequence
using pByteSeq = ByteSeqCursor*;

inline constexpr int16_t kByteSeqSegmentSize = 5000;
inline constexpr uint8_t kByteSeqEndMarker = 1;

// Segment head; its layout is the registered 24-byte payload of vSegmentHead.
struct ByteSeqSegmentHead {
    void* segments;    // list head of the vOctetString segments, in order
    uint32_t capacity; // 5000 x number of segments
    int16_t endPos;    // position of the end marker in the last segment; 1 while open for writing
    uint32_t refCount; // holders sharing the segments; 1 at creation
    uint8_t kept;      // 1 while a CByteSequence owns it: reading then leaves the segments in place
    uint32_t version;  // layout version of the packed content
};

// Cursor record; the registered 12-byte payload of vByteSequence.
struct ByteSeqCursor {
    ByteSeqSegmentHead* head;
    uint8_t* segment; // current segment
    int16_t position; // 1..5000 in it
    uint8_t yield;    // the writer passes a scheduling point before every byte
};

// The controller system layer fills these at start-up; until then the operations run without
// scheduling points. schedulingPoint checks preemption and preempts when asked; serviceScheduler
// performs a requested subsystem poll.
struct ByteSeqSchedulerHooks {
    void (*schedulingPoint)() = nullptr;
    void (*serviceScheduler)() = nullptr;
};
void SetByteSeqSchedulerHooks(const ByteSeqSchedulerHooks& hooks);

// Module initialisation: registers the payload sizes of the segment head and the cursor record.
void InitByteSequences();

// Raw sequence. Every operation taking a status does nothing when *status is already set and sets it to
// 1 on failure.
void NewByteSeq(pByteSeq* ref, bool* ok);
// Drops one holder; the last one frees the segments and the head. The record is freed and *ref nil.
void ReleaseByteSeq(pByteSeq* ref);
void RewindByteSeq(pByteSeq seq);
void GetByteSeqCursor(pByteSeq seq, uint8_t** segment, int16_t* position);
void SetByteSeqCursor(pByteSeq seq, uint8_t* segment, int16_t position);
// Stores the end marker at the cursor, records the end position (5000 when full) and rewinds.
void EndByteSeqWrite(pByteSeq seq, bool full);
uint32_t GetByteSeqVersion(pByteSeq seq);
void SetByteSeqVersion(pByteSeq seq, uint32_t version);
uint32_t GetByteSeqCapacity(pByteSeq seq);
int16_t GetByteSeqEndPos(pByteSeq seq);
uint8_t* FirstByteSeqSegment(pByteSeq seq);
// True when the byte at the cursor is the end marker value.
bool ByteSeqAtEnd(pByteSeq seq);
// Appends a 5000-byte vOctetString segment (the capacity grows by 5000).
void AppendByteSeqSegment(pByteSeq seq, uint8_t* segment);

// Writers; each advances the cursor, and filling position 5000 appends a new segment at once.
void PutByte(pByteSeq seq, uint8_t value, uint32_t* status);
void PutBytes(pByteSeq seq, const void* bytes, uint32_t count, uint32_t* status);
void PutUInt16(pByteSeq seq, uint16_t value, uint32_t* status);
void PutUInt16Array(pByteSeq seq, const uint16_t* values, uint32_t count, uint32_t* status);
void PutUInt32(pByteSeq seq, uint32_t value, uint32_t* status);
// The characters of a short string (length in its first byte) followed by a zero byte.
void PutText(pByteSeq seq, const unsigned char* shortString, uint32_t* status);
// The characters of a counted string followed by a zero byte (no length).
void PutPString(pByteSeq seq, const CountedString* s, uint32_t* status);

// Readers; each advances the cursor. Leaving a segment frees it unless the sequence is kept.
void GetByte(pByteSeq seq, uint8_t* value, uint32_t* status);
void GetBool(pByteSeq seq, bool* value, uint32_t* status);
void GetBytes(pByteSeq seq, void* buffer, uint32_t count, uint32_t* status);
void GetUInt16(pByteSeq seq, uint16_t* value, uint32_t* status);
void GetUInt16Array(pByteSeq seq, uint16_t* values, uint32_t count, uint32_t* status);
void GetUInt32(pByteSeq seq, uint32_t* value, uint32_t* status);
// Reads up to the zero byte into a short string of 256 bytes (length first, at most 255 characters;
// longer texts are consumed to their zero byte and cut).
void GetText(pByteSeq seq, unsigned char* shortString, uint32_t* status);
// Reads up to the zero byte, appending to s (cut at its maximum; the text is still read to its end).
void GetPString(pByteSeq seq, CountedString* s, uint32_t* status);

// Byte-sequence file of a finished sequence: capacity (u32), end position (sign-extended to 32 bits),
// then the segments up to and including the end marker, all big-endian. A failed write clears *ok;
// nothing is written when *ok is already false.
void WriteByteSeqStream(std::ostream& out, pByteSeq seq, bool* ok);
// Reads that format into a new sequence, rewound; on failure nothing is left behind, *ref is nil and
// *ok false.
void ReadByteSeqStream(std::istream& in, pByteSeq* ref, bool* ok);

// Writes the content to the session log (level 0) up to the end marker.
void PrintByteSeq(pByteSeq* ref);

enum ByteSeqMode : uint32_t {
    BYTESEQ_WRITING = 0,
    BYTESEQ_READING = 1,
    BYTESEQ_DETACHED = 2,
    BYTESEQ_FAILED = 3, // a failed write or read; final
};

class IByteSequence {
public:
    virtual ~IByteSequence() = default;
    virtual bool WriteByte(uint8_t value) = 0;
    virtual bool WriteUInt16(uint16_t value) = 0;
    virtual bool WriteUInt32(uint32_t value) = 0;
    virtual bool WriteByteYield(uint8_t value) = 0;
    virtual bool WriteBytes(const void* bytes, uint32_t count) = 0;
    virtual bool ReadByte(uint8_t* value) = 0;
    virtual bool ReadUInt16(uint16_t* value) = 0;
    virtual bool ReadUInt32(uint32_t* value) = 0;
    virtual bool ReadBool(bool* value) = 0;
    virtual void ReadBytes(void* buffer, uint32_t count, uint32_t* copied) = 0;
    virtual void EndWrite() = 0;
    virtual void BeginWrite(uint32_t position) = 0;
    virtual pByteSeq Detach() = 0;
    virtual bool Attach(pByteSeq seq) = 0;
    virtual uint32_t Capacity() const = 0;
    virtual uint32_t Size() const = 0;
    virtual bool IsValid() const = 0;
    virtual uint32_t Position() const = 0;
    virtual void SetPosition(uint32_t offset) = 0;
    virtual void SetYield(bool on) = 0;
    virtual bool CopyFrom(IByteSequence* source, uint32_t offset, uint32_t count) = 0;
    virtual void GetSegment(uint32_t index, uint8_t** address, uint32_t* length) = 0;
};

// Lives on the typed heap as an element of type vSafeByteSequence.
class CByteSequence : public IByteSequence {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* object);

    CByteSequence();
    ~CByteSequence() override;
    CByteSequence(const CByteSequence&) = delete;
    CByteSequence& operator=(const CByteSequence&) = delete;

    bool WriteByte(uint8_t value) override;
    bool WriteUInt16(uint16_t value) override;
    bool WriteUInt32(uint32_t value) override;
    bool WriteByteYield(uint8_t value) override;
    bool WriteBytes(const void* bytes, uint32_t count) override;
    bool ReadByte(uint8_t* value) override;
    bool ReadUInt16(uint16_t* value) override;
    bool ReadUInt32(uint32_t* value) override;
    bool ReadBool(bool* value) override;
    void ReadBytes(void* buffer, uint32_t count, uint32_t* copied) override;
    void EndWrite() override;
    void BeginWrite(uint32_t position) override;
    pByteSeq Detach() override;
    bool Attach(pByteSeq seq) override;
    uint32_t Capacity() const override;
    uint32_t Size() const override;
    bool IsValid() const override;
    uint32_t Position() const override;
    void SetPosition(uint32_t offset) override;
    void SetYield(bool on) override;
    bool CopyFrom(IByteSequence* source, uint32_t offset, uint32_t count) override;
    void GetSegment(uint32_t index, uint8_t** address, uint32_t* length) override;

    ByteSeqMode Mode() const { return static_cast<ByteSeqMode>(m_mode); }

private:
    bool Fail();
    bool WriteFailed(uint32_t status);
    uint32_t BytesLeft(uint32_t enough) const;
    void DropSegmentsAfterCursor();

    pByteSeq m_seq = nullptr; // nil when detached
    uint32_t m_mode = BYTESEQ_WRITING;
    // Last segment found by GetSegment, so that walking the segments in order stays linear.
    uint32_t m_foundIndex = 0;
    uint8_t* m_foundSegment = nullptr;
};

// Object operations 76 (pack: the object's Size as u32, then its content into seq) and 77 (unpack: a
// new object from seq, its write ended so that it reads and packs again, stored in *ref). A nil seq
// sets the status.
inline constexpr int32_t kByteSeqPackOperation = 76;
inline constexpr int32_t kByteSeqUnpackOperation = 77;
void PackByteSequence(CByteSequence** ref, int32_t operation, pByteSeq seq, uint32_t* status);
