// Measures CCITT checksum throughput over a large buffer: crc_benchmark [megabytes]
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/byte_sequence.h"
#include "runtime/base/heap.h"
#include "runtime/base/safe_byte_outstream.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

template <typename F> double SecondsOf(F&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the accumulator by reference: its value is read only after the timed run.
template <typename V> void Report(const char* what, double megabytes, double seconds, const V& value) {
    std::printf("%-34s %8.1f MB in %7.3f s = %8.1f MB/s (crc 0x%04X)\n", what, megabytes, seconds,
                megabytes / seconds, static_cast<unsigned>(value()));
}

} // namespace

int main(int argc, char** argv) {
    const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100;
    if (megabytes <= 0) {
        std::fprintf(stderr, "usage: crc_benchmark [megabytes > 0]\n");
        return 2;
    }
    std::vector<unsigned char> data(static_cast<size_t>(megabytes) * 1000 * 1000);
    uint32_t seed = 12345;
    for (unsigned char& b : data) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 16);
    }
    const double mb = static_cast<double>(data.size()) / 1e6;

    CRC_CCITT whole;
    Report("CRC_CCITT::AddUChar, one call", mb, SecondsOf([&] {
               whole.AddUChar(data.data(), static_cast<uint32_t>(data.size()));
           }),
           [&] { return whole.GetCRC(); });

    CRC_CCITT chunked;
    Report("CRC_CCITT::AddUChar, 64-byte calls", mb, SecondsOf([&] {
               for (size_t i = 0; i < data.size(); i += 64)
                   chunked.AddUChar(data.data() + i, 64);
           }),
           [&] { return chunked.GetCRC(); });

    CRC_CCITT words;
    Report("CRC_CCITT::AddUInt32 per word", mb, SecondsOf([&] {
               for (size_t i = 0; i + 4 <= data.size(); i += 4)
                   words.AddUInt32(static_cast<uint32_t>(data[i]) << 24 | data[i + 1] << 16 |
                                   data[i + 2] << 8 | data[i + 3]);
           }),
           [&] { return words.GetCRC(); });

    uint16_t inlined = kCrcCcittStart;
    Report("CrcCcittStep, inlined loop", mb, SecondsOf([&] {
               for (unsigned char b : data)
                   inlined = CrcCcittStep(inlined, b);
           }),
           [&] { return inlined; });

    // The same bytes through a protected stream: segment chain plus running CRC.
    InitHeap();
    InitByteSequences();
    CSafeByteOutstream* stream = nullptr;
    NewSafeByteOutstream(&stream, 0);
    Report("CSafeByteOutstream::WriteBytes 64 KB", mb, SecondsOf([&] {
               for (size_t i = 0; i < data.size(); i += 65536) {
                   const size_t n = data.size() - i < 65536 ? data.size() - i : 65536;
                   stream->WriteBytes(data.data() + i, static_cast<uint32_t>(n), 1);
               }
           }),
           [&] { return stream->GetSecondCRC(); });
    delete stream;

    const bool agree = whole.GetCRC() == chunked.GetCRC() && chunked.GetCRC() == inlined &&
                       inlined == words.GetCRC();
    std::printf("results agree: %s\n", agree ? "yes" : "NO");
    return agree ? 0 : 1;
}
