#include "runtime/system/files/byte_sequence_file.h"

#include "runtime/system/files/file_objects.h"

#include <istream>
#include <ostream>
#include <streambuf>

namespace {

// Unbuffered both ways: the stream format's own 512-byte blocks go straight to the file, and a
// reader takes no byte beyond the sequence, so whatever follows it in the file stays for the caller.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(const int32_t* descriptor) : m_descriptor(descriptor) {}

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        std::streamsize done = 0;
        while (done < count) {
            int32_t n = static_cast<int32_t>(count - done);
            FileObjWriteBytes(m_descriptor, data + done, &n);
            if (n <= 0)
                break;
            done += n;
        }
        return done;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsgetn(char* buffer, std::streamsize count) override {
        std::streamsize done = 0;
        while (done < count) {
            int32_t n = static_cast<int32_t>(count - done);
            FileObjReadBytes(m_descriptor, buffer + done, &n);
            if (n <= 0)
                break;
            done += n;
        }
        return done;
    }
    int_type underflow() override {
        if (xsgetn(&m_byte, 1) != 1)
            return traits_type::eof();
        setg(&m_byte, &m_byte, &m_byte + 1);
        return traits_type::to_int_type(m_byte);
    }

private:
    const int32_t* m_descriptor;
    char m_byte = 0;
};

// The FILES layer leaves its count untouched for a descriptor that is not open; refuse it here.
bool IsOpen(const int32_t* descriptor) {
    return descriptor != nullptr && *descriptor > 0;
}

} // namespace

void WriteByteSeqFile(const int32_t* descriptor, pByteSeq seq, bool* ok) {
    if (!*ok)
        return;
    if (!IsOpen(descriptor)) {
        *ok = false;
        return;
    }
    DescriptorBuffer buffer(descriptor);
    std::ostream out(&buffer);
    WriteByteSeqStream(out, seq, ok);
}

void ReadByteSeqFile(const int32_t* descriptor, pByteSeq* ref, bool* ok) {
    if (!IsOpen(descriptor)) {
        *ref = nullptr;
        *ok = false;
        return;
    }
    DescriptorBuffer buffer(descriptor);
    std::istream in(&buffer);
    ReadByteSeqStream(in, ref, ok);
}
