#include "runtime/base/byte_sequence.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_edit.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

static_assert(sizeof(ByteSeqSegmentHead) == 24, "registered payload size of vSegmentHead");
static_assert(sizeof(ByteSeqCursor) == 12, "registered payload size of vByteSequence");

namespace {

constexpr uint32_t kSegmentSize = kByteSeqSegmentSize;
constexpr uint32_t kFileBlock = 512;
constexpr uint32_t kBytesPerReadPoint = 26;

ByteSeqSchedulerHooks gHooks;

inline void SchedulingPoint() {
    if (gHooks.schedulingPoint != nullptr)
        gHooks.schedulingPoint();
}

inline void ServiceScheduler() {
    if (gHooks.serviceScheduler != nullptr)
        gHooks.serviceScheduler();
}

// A segment comes from the communication stack's buffer allocator in the original layout: a plain
// vOctetString element of 5000 bytes.
uint8_t* NewSegment() { return static_cast<uint8_t*>(NewElem(0, kSegmentSize, 0, vOctetString)); }

bool LinkNewSegment(pByteSeq seq) {
    uint8_t* segment = NewSegment();
    if (segment == nullptr)
        return false;
    Into(segment, seq->head->segments);
    seq->head->capacity += kSegmentSize;
    seq->segment = segment;
    seq->position = 1;
    return true;
}

// Stores one byte at the cursor; filling position 5000 appends the next segment at once.
inline bool StoreByte(pByteSeq seq, uint8_t value) {
    if (seq->yield)
        SchedulingPoint();
    seq->segment[seq->position - 1] = value;
    if (seq->position < kByteSeqSegmentSize) {
        ++seq->position;
        return true;
    }
    if (!seq->yield)
        ServiceScheduler();
    return LinkNewSegment(seq);
}

// Stores a run directly while it stays before position 5000, the boundary byte through StoreByte.
bool StoreBytes(pByteSeq seq, const uint8_t* bytes, uint32_t count) {
    while (count > 0) {
        if (!seq->yield) {
            const uint32_t room = static_cast<uint32_t>(kByteSeqSegmentSize - seq->position);
            const uint32_t run = std::min(room, count);
            std::memcpy(seq->segment + seq->position - 1, bytes, run);
            seq->position = static_cast<int16_t>(seq->position + run);
            bytes += run;
            count -= run;
            if (count == 0)
                break;
        }
        if (!StoreByte(seq, *bytes++))
            return false;
        --count;
    }
    return true;
}

// Leaves a read-out segment; a raw sequence frees it as reading passes.
bool NextReadSegment(pByteSeq seq) {
    uint8_t* finished = seq->segment;
    uint8_t* next = static_cast<uint8_t*>(SuccElem(finished));
    if (!seq->head->kept) {
        TakeOut(finished);
        FreeElem(&finished);
        seq->head->capacity -= kSegmentSize;
    }
    seq->segment = next;
    seq->position = 1;
    ServiceScheduler();
    return next != nullptr;
}

inline bool LoadByte(pByteSeq seq, uint8_t* value) {
    if (seq->segment == nullptr)
        return false;
    *value = seq->segment[seq->position - 1];
    if (seq->position < kByteSeqSegmentSize) {
        ++seq->position;
        return true;
    }
    return NextReadSegment(seq);
}

bool LoadBytes(pByteSeq seq, uint8_t* buffer, uint32_t count) {
    while (count > 0) {
        if (seq->segment == nullptr)
            return false;
        const uint32_t room = static_cast<uint32_t>(kByteSeqSegmentSize - seq->position);
        const uint32_t run = std::min({room, count, kBytesPerReadPoint});
        std::memcpy(buffer, seq->segment + seq->position - 1, run);
        seq->position = static_cast<int16_t>(seq->position + run);
        buffer += run;
        count -= run;
        if (run < kBytesPerReadPoint && count > 0) {
            if (!LoadByte(seq, buffer++))
                return false;
            --count;
        }
        if (count > 0)
            SchedulingPoint();
    }
    return true;
}

// Guards of the status-word style: nothing when already failed, 1 for a nil sequence.
inline bool Proceed(pByteSeq seq, uint32_t* status) {
    if (*status != 0)
        return false;
    if (seq == nullptr || seq->head == nullptr) {
        *status = 1;
        return false;
    }
    return true;
}

inline void Check(bool done, uint32_t* status) {
    if (!done)
        *status = 1;
}

void PutBigEndian(pByteSeq seq, uint32_t value, int width, uint32_t* status) {
    uint8_t bytes[4];
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
    Check(StoreBytes(seq, bytes, static_cast<uint32_t>(width)), status);
}

bool LoadBigEndian(pByteSeq seq, uint32_t* value, int width) {
    uint8_t bytes[4];
    if (!LoadBytes(seq, bytes, static_cast<uint32_t>(width)))
        return false;
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | bytes[i];
    *value = v;
    return true;
}

void FreeSegmentsAndHead(ByteSeqSegmentHead** head) {
    DisposeList(&(*head)->segments);
    FreeElem(head);
}

} // namespace

void SetByteSeqSchedulerHooks(const ByteSeqSchedulerHooks& hooks) { gHooks = hooks; }

void InitByteSequences() {
    ElementSizeTable[vSegmentHead] = sizeof(ByteSeqSegmentHead);
    ElementSizeTable[vByteSequence] = sizeof(ByteSeqCursor);
}

void NewByteSeq(pByteSeq* ref, bool* ok) {
    *ref = nullptr;
    *ok = false;
    pByteSeq seq = static_cast<pByteSeq>(NewElem(0, sizeof(ByteSeqCursor), 0, vByteSequence));
    if (seq == nullptr)
        return;
    auto* head = static_cast<ByteSeqSegmentHead*>(NewElem(0, sizeof(ByteSeqSegmentHead), 0, vSegmentHead));
    if (head == nullptr) {
        FreeElem(&seq);
        return;
    }
    *head = ByteSeqSegmentHead{};
    __NewList(0, &head->segments);
    *seq = ByteSeqCursor{head, nullptr, 1, 0};
    if (head->segments == nullptr || !LinkNewSegment(seq)) {
        DisposeList(&head->segments);
        FreeElem(&head);
        FreeElem(&seq);
        return;
    }
    head->endPos = 1;
    head->refCount = 1;
    *ref = seq;
    *ok = true;
}

void ReleaseByteSeq(pByteSeq* ref) {
    if (ref == nullptr || *ref == nullptr)
        return;
    pByteSeq seq = *ref;
    ByteSeqSegmentHead* head = seq->head;
    if (head != nullptr) {
        Assertion(head->refCount >= 1, "ByteSRefCo");
        if (head->refCount == 1)
            FreeSegmentsAndHead(&head);
        else
            --head->refCount;
    }
    FreeElem(ref);
}

void RewindByteSeq(pByteSeq seq) {
    seq->segment = static_cast<uint8_t*>(First(seq->head->segments));
    seq->position = 1;
}

void GetByteSeqCursor(pByteSeq seq, uint8_t** segment, int16_t* position) {
    *segment = seq->segment;
    *position = seq->position;
}

void SetByteSeqCursor(pByteSeq seq, uint8_t* segment, int16_t position) {
    seq->segment = segment;
    seq->position = position;
}

void EndByteSeqWrite(pByteSeq seq, bool full) {
    seq->segment[seq->position - 1] = kByteSeqEndMarker;
    seq->head->endPos = full ? kByteSeqSegmentSize : seq->position;
    RewindByteSeq(seq);
}

uint32_t GetByteSeqVersion(pByteSeq seq) { return seq->head->version; }

void SetByteSeqVersion(pByteSeq seq, uint32_t version) {
    if (seq != nullptr && seq->head != nullptr)
        seq->head->version = version;
}

uint32_t GetByteSeqCapacity(pByteSeq seq) { return seq->head->capacity; }

int16_t GetByteSeqEndPos(pByteSeq seq) { return seq->head->endPos; }

uint8_t* FirstByteSeqSegment(pByteSeq seq) { return static_cast<uint8_t*>(First(seq->head->segments)); }

bool ByteSeqAtEnd(pByteSeq seq) {
    return seq->segment != nullptr && seq->segment[seq->position - 1] == kByteSeqEndMarker;
}

void AppendByteSeqSegment(pByteSeq seq, uint8_t* segment) {
    Into(segment, seq->head->segments);
    seq->head->capacity += kSegmentSize;
}

void PutByte(pByteSeq seq, uint8_t value, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    if (!seq->yield)
        SchedulingPoint();
    Check(StoreByte(seq, value), status);
}

void PutBytes(pByteSeq seq, const void* bytes, uint32_t count, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    if (bytes == nullptr && count > 0) {
        *status = 1;
        return;
    }
    if (!seq->yield)
        SchedulingPoint();
    Check(StoreBytes(seq, static_cast<const uint8_t*>(bytes), count), status);
}

void PutUInt16(pByteSeq seq, uint16_t value, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    if (!seq->yield)
        SchedulingPoint();
    PutBigEndian(seq, value, 2, status);
}

void PutUInt16Array(pByteSeq seq, const uint16_t* values, uint32_t count, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    if (!seq->yield)
        SchedulingPoint();
    for (uint32_t i = 0; i < count && *status == 0; ++i)
        PutBigEndian(seq, values[i], 2, status);
}

void PutUInt32(pByteSeq seq, uint32_t value, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    if (!seq->yield)
        SchedulingPoint();
    PutBigEndian(seq, value, 4, status);
}

void PutText(pByteSeq seq, const unsigned char* shortString, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    if (!seq->yield)
        SchedulingPoint();
    const uint32_t length = shortString != nullptr ? shortString[0] : 0;
    if (length > 0 && !StoreBytes(seq, shortString + 1, length)) {
        *status = 1;
        return;
    }
    Check(StoreByte(seq, 0), status);
}

void PutPString(pByteSeq seq, const CountedString* s, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    if (s == nullptr) {
        *status = 1;
        return;
    }
    if (!seq->yield)
        SchedulingPoint();
    const uint32_t length = StringLength(s);
    if (length > 0 && !StoreBytes(seq, reinterpret_cast<const uint8_t*>(StringTextPtr(s)), length)) {
        *status = 1;
        return;
    }
    Check(StoreByte(seq, 0), status);
}

void GetByte(pByteSeq seq, uint8_t* value, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    SchedulingPoint();
    Check(LoadByte(seq, value), status);
}

void GetBool(pByteSeq seq, bool* value, uint32_t* status) {
    uint8_t byte = 0;
    GetByte(seq, &byte, status);
    if (*status == 0)
        *value = byte == 1;
}

void GetBytes(pByteSeq seq, void* buffer, uint32_t count, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    SchedulingPoint();
    Check(LoadBytes(seq, static_cast<uint8_t*>(buffer), count), status);
}

void GetUInt16(pByteSeq seq, uint16_t* value, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    SchedulingPoint();
    uint32_t v = 0;
    if (LoadBigEndian(seq, &v, 2))
        *value = static_cast<uint16_t>(v);
    else
        *status = 1;
}

void GetUInt16Array(pByteSeq seq, uint16_t* values, uint32_t count, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    SchedulingPoint();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t v = 0;
        if (!LoadBigEndian(seq, &v, 2)) {
            *status = 1;
            return;
        }
        values[i] = static_cast<uint16_t>(v);
    }
}

void GetUInt32(pByteSeq seq, uint32_t* value, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    SchedulingPoint();
    if (!LoadBigEndian(seq, value, 4))
        *status = 1;
}

void GetText(pByteSeq seq, unsigned char* shortString, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    SchedulingPoint();
    uint32_t length = 0;
    for (;;) {
        uint8_t c = 0;
        if (!LoadByte(seq, &c)) {
            *status = 1;
            break;
        }
        if (c == 0)
            break;
        // Producers never write more than 255 characters; a longer text is cut but read to its end
        // so that the next field starts where it should.
        if (length < 255)
            shortString[++length] = c;
    }
    shortString[0] = static_cast<unsigned char>(length);
}

void GetPString(pByteSeq seq, CountedString* s, uint32_t* status) {
    if (!Proceed(seq, status))
        return;
    if (s == nullptr) {
        *status = 1;
        return;
    }
    SchedulingPoint();
    for (;;) {
        uint8_t c = 0;
        if (!LoadByte(seq, &c)) {
            *status = 1;
            return;
        }
        if (c == 0)
            return;
        AddStringChar(s, static_cast<char>(c));
    }
}

// --- Byte-sequence files ---

namespace {

// Collects output into 512-byte blocks; the last block goes out only up to its filled length.
class BlockWriter {
public:
    explicit BlockWriter(std::ostream& out) : m_out(out) {}
    bool Put(const uint8_t* bytes, uint32_t count) {
        while (count > 0) {
            const uint32_t run = std::min(count, kFileBlock - m_filled);
            std::memcpy(m_block + m_filled, bytes, run);
            m_filled += run;
            bytes += run;
            count -= run;
            if (m_filled == kFileBlock && !Flush())
                return false;
        }
        return true;
    }
    bool Flush() {
        if (m_filled > 0)
            m_out.write(reinterpret_cast<const char*>(m_block), m_filled);
        m_filled = 0;
        return static_cast<bool>(m_out);
    }

private:
    std::ostream& m_out;
    uint8_t m_block[kFileBlock];
    uint32_t m_filled = 0;
};

void StoreBigEndian32(uint8_t* to, uint32_t value) {
    to[0] = static_cast<uint8_t>(value >> 24);
    to[1] = static_cast<uint8_t>(value >> 16);
    to[2] = static_cast<uint8_t>(value >> 8);
    to[3] = static_cast<uint8_t>(value);
}

} // namespace

void WriteByteSeqStream(std::ostream& out, pByteSeq seq, bool* ok) {
    if (!*ok)
        return;
    if (seq == nullptr || seq->head == nullptr) {
        *ok = false;
        return;
    }
    const ByteSeqSegmentHead* head = seq->head;
    if (head->endPos < 1 || head->endPos > kByteSeqSegmentSize) {
        *ok = false;
        return;
    }
    BlockWriter writer(out);
    uint8_t header[8];
    StoreBigEndian32(header, head->capacity);
    StoreBigEndian32(header + 4, static_cast<uint32_t>(static_cast<int32_t>(head->endPos)));
    bool written = writer.Put(header, sizeof header);
    uint8_t lastByte = 0;
    for (auto* segment = static_cast<const uint8_t*>(First(head->segments)); written && segment != nullptr;) {
        auto* next = static_cast<const uint8_t*>(SuccElem(segment));
        const uint32_t length = next != nullptr ? kSegmentSize : static_cast<uint32_t>(head->endPos);
        written = writer.Put(segment, length);
        lastByte = segment[length - 1];
        segment = next;
    }
    written = written && writer.Flush();
    if (HeapConsistencyChecks)
        Assertion(lastByte == kByteSeqEndMarker, "WrByteSeq ");
    if (!written)
        *ok = false;
}

void ReadByteSeqStream(std::istream& in, pByteSeq* ref, bool* ok) {
    *ref = nullptr;
    *ok = false;
    uint8_t header[8];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return;
    const uint32_t capacity = static_cast<uint32_t>(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
    // Of the end-position field only its last two bytes count.
    const int16_t endPos = static_cast<int16_t>(header[6] << 8 | header[7]);
    if (capacity < kSegmentSize || capacity % kSegmentSize != 0 || endPos < 1 || endPos > kByteSeqSegmentSize)
        return;

    pByteSeq seq = nullptr;
    bool created = false;
    NewByteSeq(&seq, &created);
    if (!created)
        return;
    // Fill the first segment, then append one per further 5000 bytes.
    uint32_t remaining = capacity - kSegmentSize + static_cast<uint32_t>(endPos);
    uint8_t* segment = seq->segment;
    uint32_t inSegment = 0;
    bool good = true;
    while (good && remaining > 0) {
        if (inSegment == kSegmentSize) {
            segment = NewSegment();
            if (segment == nullptr) {
                good = false;
                break;
            }
            AppendByteSeqSegment(seq, segment);
            inSegment = 0;
        }
        const uint32_t run = std::min({remaining, kFileBlock, kSegmentSize - inSegment});
        good = static_cast<bool>(in.read(reinterpret_cast<char*>(segment + inSegment), run));
        inSegment += run;
        remaining -= run;
    }
    if (!good) {
        ReleaseByteSeq(&seq);
        return;
    }
    seq->head->endPos = endPos;
    RewindByteSeq(seq);
    *ref = seq;
    *ok = true;
}

void PrintByteSeq(pByteSeq* ref) {
    if (ref == nullptr || *ref == nullptr)
        return;
    const ByteSeqSegmentHead* head = (*ref)->head;
    mPrint(0, "Size of content = %12d", static_cast<int>(head->capacity));
    std::string dump;
    for (auto* segment = static_cast<const uint8_t*>(First(head->segments)); segment != nullptr;
         segment = static_cast<const uint8_t*>(SuccElem(segment))) {
        for (uint32_t i = 0; i < kSegmentSize; ++i) {
            const uint8_t c = segment[i];
            if (c == kByteSeqEndMarker) {
                dump += " EOC";
                mPrint(0, "%s", dump.c_str());
                return;
            }
            if (c == 0)
                dump += " EOL";
            else
                dump += static_cast<char>(c);
        }
    }
    mPrint(0, "%s", dump.c_str());
}

// --- CByteSequence ---

void* CByteSequence::operator new(std::size_t size) {
    return NewElem(0, static_cast<uint32_t>(size), 0, vSafeByteSequence);
}

void CByteSequence::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

CByteSequence::CByteSequence() {
    bool ok = false;
    NewByteSeq(&m_seq, &ok);
    Assert(ok);
    m_seq->head->kept = 1;
}

CByteSequence::~CByteSequence() {
    if (m_seq != nullptr) {
        m_seq->head->kept = 0;
        ReleaseByteSeq(&m_seq);
    }
}

bool CByteSequence::Fail() {
    m_mode = BYTESEQ_FAILED;
    return false;
}

bool CByteSequence::WriteFailed(uint32_t status) { return status != 0 ? Fail() : true; }

bool CByteSequence::WriteByte(uint8_t value) {
    if (m_mode != BYTESEQ_WRITING)
        return Fail();
    uint32_t status = 0;
    PutByte(m_seq, value, &status);
    return WriteFailed(status);
}

bool CByteSequence::WriteUInt16(uint16_t value) {
    if (m_mode != BYTESEQ_WRITING)
        return Fail();
    uint32_t status = 0;
    PutUInt16(m_seq, value, &status);
    return WriteFailed(status);
}

bool CByteSequence::WriteUInt32(uint32_t value) {
    if (m_mode != BYTESEQ_WRITING)
        return Fail();
    uint32_t status = 0;
    PutUInt32(m_seq, value, &status);
    return WriteFailed(status);
}

bool CByteSequence::WriteByteYield(uint8_t value) {
    if (m_mode != BYTESEQ_WRITING)
        return Fail();
    SchedulingPoint();
    uint32_t status = 0;
    PutByte(m_seq, value, &status);
    return WriteFailed(status);
}

bool CByteSequence::WriteBytes(const void* bytes, uint32_t count) {
    if (m_mode != BYTESEQ_WRITING)
        return Fail();
    uint32_t status = 0;
    PutBytes(m_seq, bytes, count, &status);
    return WriteFailed(status);
}

// Content left after the cursor in reading mode, counted only until it reaches `enough`.
uint32_t CByteSequence::BytesLeft(uint32_t enough) const {
    const ByteSeqSegmentHead* head = m_seq->head;
    const void* last = Last(head->segments);
    const uint8_t* segment = m_seq->segment;
    if (segment == nullptr)
        return 0;
    const uint32_t endPos = static_cast<uint32_t>(head->endPos);
    const uint32_t position = static_cast<uint32_t>(m_seq->position);
    if (segment == last)
        return endPos > position ? endPos - position : 0;
    uint32_t left = kSegmentSize + 1 - position;
    for (const void* s = SuccElem(segment); s != nullptr && left < enough; s = SuccElem(s))
        left += s == last ? endPos - 1 : kSegmentSize;
    return left;
}

bool CByteSequence::ReadByte(uint8_t* value) {
    if (m_mode != BYTESEQ_READING || BytesLeft(1) < 1)
        return Fail();
    uint32_t status = 0;
    GetByte(m_seq, value, &status);
    return status == 0 || Fail();
}

bool CByteSequence::ReadUInt16(uint16_t* value) {
    if (m_mode != BYTESEQ_READING || BytesLeft(2) < 2)
        return Fail();
    uint32_t status = 0;
    GetUInt16(m_seq, value, &status);
    return status == 0 || Fail();
}

bool CByteSequence::ReadUInt32(uint32_t* value) {
    if (m_mode != BYTESEQ_READING || BytesLeft(4) < 4)
        return Fail();
    uint32_t status = 0;
    GetUInt32(m_seq, value, &status);
    return status == 0 || Fail();
}

bool CByteSequence::ReadBool(bool* value) {
    if (m_mode != BYTESEQ_READING || BytesLeft(1) < 1)
        return Fail();
    uint32_t status = 0;
    GetBool(m_seq, value, &status);
    return status == 0 || Fail();
}

void CByteSequence::ReadBytes(void* buffer, uint32_t count, uint32_t* copied) {
    *copied = 0;
    if (m_mode != BYTESEQ_READING) {
        Fail();
        return;
    }
    const uint32_t n = std::min(count, BytesLeft(count));
    uint32_t status = 0;
    GetBytes(m_seq, buffer, n, &status);
    if (status != 0) {
        Fail();
        return;
    }
    *copied = n;
}

// Rewriting from an earlier segment ends the content there: the segments after the cursor would
// otherwise still count in Size and be read as content.
void CByteSequence::DropSegmentsAfterCursor() {
    for (void* next = SuccElem(m_seq->segment); next != nullptr; next = SuccElem(m_seq->segment)) {
        TakeOut(next);
        FreeElem(&next);
        m_seq->head->capacity -= kSegmentSize;
    }
    m_foundIndex = 0;
    m_foundSegment = nullptr;
}

void CByteSequence::EndWrite() {
    if (m_mode != BYTESEQ_WRITING)
        return;
    DropSegmentsAfterCursor();
    EndByteSeqWrite(m_seq, false);
    m_mode = BYTESEQ_READING;
}

void CByteSequence::BeginWrite(uint32_t position) {
    Assert(m_mode == BYTESEQ_READING);
    SetPosition(position);
    m_seq->head->endPos = 1;
    m_mode = BYTESEQ_WRITING;
}

pByteSeq CByteSequence::Detach() {
    if (m_mode != BYTESEQ_READING)
        return nullptr;
    pByteSeq seq = m_seq;
    m_seq = nullptr;
    m_mode = BYTESEQ_DETACHED;
    m_foundIndex = 0;
    m_foundSegment = nullptr;
    return seq;
}

bool CByteSequence::Attach(pByteSeq seq) {
    if (m_mode != BYTESEQ_DETACHED || seq == nullptr)
        return false;
    m_seq = seq;
    // Owned again: reading must not free segments that Size and SetPosition still count.
    m_seq->head->kept = 1;
    m_mode = BYTESEQ_READING;
    return true;
}

uint32_t CByteSequence::Capacity() const { return m_seq != nullptr ? m_seq->head->capacity : 0; }

uint32_t CByteSequence::Size() const {
    if (m_seq == nullptr)
        return 0;
    const ByteSeqSegmentHead* head = m_seq->head;
    if (m_mode == BYTESEQ_READING)
        return head->capacity - (kSegmentSize + 1) + static_cast<uint32_t>(head->endPos);
    if (m_seq->segment != nullptr && m_seq->segment != Last(head->segments))
        return Position(); // rewriting from an earlier segment
    return head->capacity - (kSegmentSize + 1) + static_cast<uint32_t>(m_seq->position);
}

bool CByteSequence::IsValid() const { return m_mode != BYTESEQ_FAILED; }

uint32_t CByteSequence::Position() const {
    if (m_seq == nullptr || m_seq->segment == nullptr)
        return 0;
    uint32_t before = 0;
    for (const void* s = First(m_seq->head->segments); s != nullptr && s != m_seq->segment; s = SuccElem(s))
        ++before;
    return kSegmentSize * before + static_cast<uint32_t>(m_seq->position) - 1;
}

void CByteSequence::SetPosition(uint32_t offset) {
    if (m_seq == nullptr)
        return;
    Assert(offset <= Size());
    const uint32_t index = offset / kSegmentSize;
    m_seq->segment = static_cast<uint8_t*>(NthElem(m_seq->head->segments, static_cast<int32_t>(index + 1)));
    m_seq->position = static_cast<int16_t>(offset - kSegmentSize * index + 1);
}

void CByteSequence::SetYield(bool on) {
    if (m_mode == BYTESEQ_WRITING)
        m_seq->yield = on ? 1 : 0;
}

bool CByteSequence::CopyFrom(IByteSequence* source, uint32_t offset, uint32_t count) {
    Assert(source != nullptr && IsValid() && source->IsValid());
    Assert(m_mode == BYTESEQ_WRITING);
    Assert(static_cast<uint64_t>(offset) + count <= source->Size());
    if (auto* sourceSeq = dynamic_cast<CByteSequence*>(source); sourceSeq != nullptr && sourceSeq->m_seq)
        sourceSeq->m_seq->head->kept = 1;
    source->SetPosition(offset);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t byte = 0;
        if (!source->ReadByte(&byte) || !WriteByte(byte))
            return false;
    }
    return true;
}

void CByteSequence::GetSegment(uint32_t index, uint8_t** address, uint32_t* length) {
    Assert(m_mode == BYTESEQ_READING && index >= 1);
    *address = nullptr;
    *length = 0;
    // Continue from the last segment found when walking forward; otherwise from the front.
    uint8_t* segment;
    uint32_t at;
    if (m_foundSegment != nullptr && index >= m_foundIndex) {
        segment = m_foundSegment;
        at = m_foundIndex;
    } else {
        segment = static_cast<uint8_t*>(First(m_seq->head->segments));
        at = 1;
    }
    for (; segment != nullptr && at < index; ++at)
        segment = static_cast<uint8_t*>(SuccElem(segment));
    if (segment == nullptr)
        return;
    m_foundIndex = index;
    m_foundSegment = segment;
    const uint64_t before = static_cast<uint64_t>(kSegmentSize) * (index - 1);
    const uint32_t size = Size();
    *address = segment;
    *length = size > before ? static_cast<uint32_t>(std::min<uint64_t>(kSegmentSize, size - before)) : 0;
}

// --- Object operations ---

void PackByteSequence(CByteSequence** ref, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (*status != 0)
        return;
    if (seq == nullptr) {
        *status = 1;
        return;
    }
    uint8_t chunk[kFileBlock];
    if (operation == kByteSeqPackOperation) {
        CByteSequence* object = *ref;
        Assert(object != nullptr && object->Mode() == BYTESEQ_READING);
        const uint32_t size = object->Size();
        pByteSeq content = object->Detach();
        RewindByteSeq(content);
        PutUInt32(seq, size, status);
        uint32_t readStatus = 0;
        for (uint32_t left = size; left > 0 && *status == 0 && readStatus == 0;) {
            const uint32_t run = std::min<uint32_t>(left, sizeof chunk);
            GetBytes(content, chunk, run, &readStatus);
            PutBytes(seq, chunk, run, status);
            left -= run;
        }
        if (readStatus != 0)
            *status = 1;
        object->Attach(content);
    } else if (operation == kByteSeqUnpackOperation) {
        uint32_t size = 0;
        GetUInt32(seq, &size, status);
        if (*status != 0)
            return;
        auto* object = new CByteSequence;
        for (uint32_t left = size; left > 0 && *status == 0;) {
            const uint32_t run = std::min<uint32_t>(left, sizeof chunk);
            GetBytes(seq, chunk, run, status);
            if (*status == 0 && !object->WriteBytes(chunk, run))
                *status = 1;
            left -= run;
        }
        // A truncated record leaves no half object behind; a whole one is finished, ready to be read
        // and packed again like the object it was packed from.
        if (*status != 0) {
            delete object;
            object = nullptr;
        } else {
            object->EndWrite();
        }
        *ref = object;
    }
}
