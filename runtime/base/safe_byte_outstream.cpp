#include "runtime/base/safe_byte_outstream.h"

#include "platform/os/replacement_file.h"
#include "runtime/base/byte_sequence.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/session_log.h"

#include <bit>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

static_assert(sizeof(CSafeByteOutstream) == 32, "payload size of vByteOutstream");

namespace {

void BigEndian(uint8_t* to, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        to[i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

} // namespace

void* CSafeByteOutstream::operator new(std::size_t size) {
    void* object = NewElem(0, static_cast<uint32_t>(size), 0, vByteOutstream);
    std::memset(object, 0, size);
    return object;
}

void CSafeByteOutstream::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

CSafeByteOutstream::CSafeByteOutstream(uint16_t kind) : m_sequence(new CByteSequence) {
    WriteUInt16(1);
    WriteUInt16(kind);
}

CSafeByteOutstream::~CSafeByteOutstream() { delete m_sequence; }

void NewSafeByteOutstream(CSafeByteOutstream** stream, uint16_t kind) { *stream = new CSafeByteOutstream(kind); }

void CSafeByteOutstream::Fold(const uint8_t* bytes, uint32_t count, int flag) {
    *m_crcAPtr = CrcCcittUpdate(*m_crcAPtr, bytes, count);
    if (flag != 0)
        *m_crcBPtr = CrcCcittUpdate(*m_crcBPtr, bytes, count);
}

// A CRC counts only bytes that the sequence accepted.
void CSafeByteOutstream::Put(const uint8_t* bytes, uint32_t count, int flag) {
    if (m_sequence != nullptr && m_sequence->WriteBytes(bytes, count))
        Fold(bytes, count, flag);
}

void CSafeByteOutstream::WriteBytes(const void* bytes, uint32_t count, int flag) {
    WriteUInt32(count);
    Put(static_cast<const uint8_t*>(bytes), count, flag);
}

void CSafeByteOutstream::WriteText(const char* text, int flag) {
    if (text == nullptr)
        text = "";
    WriteBytes(text, static_cast<uint32_t>(std::strlen(text)) + 1, flag);
}

bool CSafeByteOutstream::IsValid() const { return m_sequence != nullptr && m_sequence->IsValid(); }

uint32_t CSafeByteOutstream::Size() const { return IsValid() ? m_sequence->Size() : 0; }

uint32_t CSafeByteOutstream::Capacity() const { return IsValid() ? m_sequence->Capacity() : 0; }

CByteSequence* CSafeByteOutstream::TakeSequence() {
    if (!IsValid())
        return nullptr;
    CByteSequence* sequence = m_sequence;
    m_sequence = nullptr;
    return sequence;
}

bool CSafeByteOutstream::SetSequence(CByteSequence* sequence) {
    Assert(m_sequence == nullptr);
    Assert(sequence != nullptr);
    m_sequence = sequence;
    return true;
}

uint16_t CSafeByteOutstream::GetSecondCRC() const { return IsValid() ? *m_crcBPtr : 0; }

uint16_t CSafeByteOutstream::GetCRC() const {
    if (!IsValid())
        return 0;
    return m_finalCRC != -1 ? static_cast<uint16_t>(m_finalCRC) : *m_crcAPtr;
}

bool CSafeByteOutstream::Finish() {
    if (IsValid()) {
        m_finalCRC = *m_crcAPtr;
        WriteUInt16(static_cast<uint16_t>(m_finalCRC));
        m_sequence->EndWrite();
    }
    return IsValid();
}

void CSafeByteOutstream::WriteByte(uint8_t value, int flag) {
    if (m_sequence != nullptr && m_sequence->WriteByte(value))
        Fold(&value, 1, flag);
}

void CSafeByteOutstream::WriteByteCRCA(uint8_t value) { WriteByte(value, 0); }

void CSafeByteOutstream::WriteUInt16(uint16_t value, int flag) {
    uint8_t bytes[2];
    BigEndian(bytes, value, 2);
    Put(bytes, 2, flag);
}

void CSafeByteOutstream::WriteUInt16(uint16_t value) { WriteUInt16(value, 0); }

void CSafeByteOutstream::WriteUInt32(uint32_t value, int flag) {
    uint8_t bytes[4];
    BigEndian(bytes, value, 4);
    Put(bytes, 4, flag);
}

void CSafeByteOutstream::WriteUInt32(uint32_t value) { WriteUInt32(value, 0); }

void CSafeByteOutstream::WriteFloat(float value, int flag) { WriteUInt32(std::bit_cast<uint32_t>(value), flag); }

void CSafeByteOutstream::WriteFloat(float value) { WriteFloat(value, 0); }

void CSafeByteOutstream::SetYield(bool on) {
    if (IsValid())
        m_sequence->SetYield(on);
}

void CSafeByteOutstream::AddToSecondCRC(const void* bytes, uint32_t count) {
    if (bytes != nullptr)
        *m_crcBPtr = CrcCcittUpdate(*m_crcBPtr, static_cast<const uint8_t*>(bytes), count);
}

void CSafeByteOutstream::CopyFrom(IByteOutstream* source, uint32_t offset, uint32_t count) {
    Assert(source != nullptr);
    Assert(IsValid() && source->IsValid());
    CByteSequence* from = source->TakeSequence();
    Assert(from != nullptr && from->IsValid());
    from->SetPosition(offset);

    uint8_t chunk[512];
    uint16_t crcX = kCrcCcittStart;
    bool readAll = true;
    for (uint32_t left = count; left > 0 && readAll;) {
        uint32_t copied = 0;
        from->ReadBytes(chunk, left < sizeof chunk ? left : sizeof chunk, &copied);
        readAll = copied > 0;
        crcX = CrcCcittUpdate(crcX, chunk, copied);
        *m_crcAPtr = CrcCcittUpdate(*m_crcAPtr, chunk, copied);
        left -= copied;
    }

    bool copiedAll = false;
    if (from->IsValid())
        copiedAll = readAll && m_sequence->CopyFrom(from, offset, count);
    delete from;

    // Prove the copy: read the appended bytes back out of the own sequence.
    CByteSequence* own = m_sequence;
    const uint32_t end = own->Position();
    own->EndWrite();
    uint16_t crcY = kCrcCcittStart;
    if (copiedAll && end >= count) {
        own->SetPosition(end - count);
        for (uint32_t left = count; left > 0;) {
            uint32_t copied = 0;
            own->ReadBytes(chunk, left < sizeof chunk ? left : sizeof chunk, &copied);
            if (copied == 0)
                break;
            crcY = CrcCcittUpdate(crcY, chunk, copied);
            left -= copied;
        }
    }
    if (copiedAll && crcX == crcY && own->IsValid()) {
        own->BeginWrite(end);
        return;
    }
    delete own;
    m_sequence = nullptr;
    Assert(false);
}

namespace {

// Makes the rename itself durable; a folder that cannot be opened only loses that guarantee.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// The content goes to a new file in the same folder, reaches the disk, and only then takes the place
// of the old file, so that a failure at any point leaves the previous file as it was.
bool CSafeByteOutstream::Flush(const std::string& path) {
    Assert(m_sequence != nullptr);
    if (!m_sequence->IsValid()) {
        mPrint(2, "CSafeByteOutstream::Flush: the stream is not valid, %s is not written.", path.c_str());
        return false;
    }
    uint8_t* address = nullptr;
    uint32_t length = 0;
    m_sequence->GetSegment(1, &address, &length);
    Assert(address != nullptr);

    const std::string file = AnsiToUtf8(path); // the system's texts are in its code page
    platform::os::ReplacementFile replacement;
    platform::os::WinError error = replacement.Begin(file);
    if (error != platform::os::kErrorSuccess) {
        mPrint(2, "CSafeByteOutstream::Flush: Could not open filestream.");
        return false;
    }
    for (uint32_t index = 1; error == platform::os::kErrorSuccess && address != nullptr;
         m_sequence->GetSegment(++index, &address, &length))
        error = replacement.Write(std::string_view(reinterpret_cast<const char*>(address), length));
    if (error == platform::os::kErrorSuccess)
        error = replacement.Sync();
    if (error == platform::os::kErrorSuccess)
        error = replacement.Commit();
    if (error != platform::os::kErrorSuccess) {
        mPrint(2, "CSafeByteOutstream::Flush: Could not write %s: %s.", path.c_str(),
               platform::os::WinErrorText(error));
        return false;
    }
    SyncFolderOf(replacement.Target());
    return true;
}
