#include "source/DataLayer/cc_objects/Base/base_test_support.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_crc.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/cc_objects/Base/hw_crc_trace.h"
#include "source/DataLayer/cc_objects/Base/hw_model_objects.h"

#include <gtest/gtest.h>

#include <sstream>

namespace cc_objects_testing {

namespace {

Bytes Contents(pByteSeq seq) {
    Bytes bytes;
    for (auto* segment = static_cast<const uint8_t*>(First(seq->head->segments)); segment != nullptr;) {
        auto* next = static_cast<const uint8_t*>(SuccElem(segment));
        const int length = next != nullptr ? kByteSeqSegmentSize : seq->head->endPos - 1;
        bytes.insert(bytes.end(), segment, segment + length);
        segment = next;
    }
    return bytes;
}

bool gTrace = false;

} // namespace

void InitRecords() {
    static const bool done = [] {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitByteSequences();
        InitObjectOperations();
        InitHWModelObjects();
        SetHWCRCTraceQuery([] { return gTrace; });
        SetCRCTraceQuery([] { return gTrace; });
        testing::internal::GetCapturedStdout();
        return true;
    }();
    (void)done;
}

Bytes Packed(const std::function<void(pByteSeq, uint32_t*)>& f, uint32_t* status) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t st = 0;
    f(seq, &st);
    EndByteSeqWrite(seq, false);
    Bytes bytes = Contents(seq);
    ReleaseByteSeq(&seq);
    if (status != nullptr)
        *status = st;
    return bytes;
}

uint32_t Unpacked(const Bytes& bytes, const std::function<void(pByteSeq, uint32_t*)>& f) {
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t status = 0;
    PutBytes(seq, bytes.data(), static_cast<uint32_t>(bytes.size()), &status);
    EndByteSeqWrite(seq, false);
    status = 0;
    f(seq, &status);
    ReleaseByteSeq(&seq);
    return status;
}

CRCResult RecordingCRC::Calculate(const unsigned char* data, uint32_t n) {
    bytes.insert(bytes.end(), data, data + n);
    return adds_++ == failAfter ? failNext : CRC_SUCCESS;
}

std::vector<std::string> LogLines(const std::function<void()>& f, bool trace) {
    gTrace = trace;
    testing::internal::CaptureStdout();
    f();
    const std::string out = testing::internal::GetCapturedStdout();
    gTrace = false;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace cc_objects_testing
