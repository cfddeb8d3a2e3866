#include "source/ApplicationLayer/io_framework/HWDescription/Parser/hwd_parser_test_support.h"

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_file_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_message_sink.h"

namespace hwd_test {

namespace {
std::vector<std::pair<int32_t, std::string>> gMessages;
int gBucket;
} // namespace

BucketCapture::BucketCapture() {
    gMessages.clear();
    SetHWDMessageSectionWriter(
        [](MessageBucket*, int32_t kind, const char* text) { gMessages.emplace_back(kind, text); });
}

BucketCapture::~BucketCapture() {
    SetHWDMessageSectionWriter(nullptr);
    gMessages.clear();
}

MessageBucket* BucketCapture::Bucket() {
    return reinterpret_cast<MessageBucket*>(&gBucket);
}

const std::vector<std::pair<int32_t, std::string>>& BucketCapture::Messages() const {
    return gMessages;
}

std::vector<std::string> BucketCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : gMessages)
        texts.push_back(message.second);
    return texts;
}

void BucketCapture::Clear() {
    gMessages.clear();
}

std::string UnitBlock(const std::string& body, const std::string& header, const std::string& crc) {
    return "HWUNITINFO\n" + header + body + "HWUNITINFOCRC " + crc + "\nEND HWUNITINFO\n";
}

std::string FileHeaderText(const char* version) {
    return std::string("FILEHEADER\nCONTENTS \"Test units\"\nDATE \"2026-12-17\"\nVERSION \"1.0\"\n"
                       "REQUIREDSYNTAXVERSION \"") +
           version + "\"\nEND FILEHEADER\n";
}

std::string WithBlockCRC(const std::string& text) {
    std::string result = text;
    size_t at = result.find("HWUNITINFOCRC ");
    if (at == std::string::npos)
        return result;
    size_t value = at + 14;
    size_t end = result.find('\n', value);
    CString crc;
    crc.Format("16#%04X", HWUnitInfoBlockCRC(result));
    result.replace(value, end - value, crc.str());
    return result;
}

} // namespace hwd_test
