#pragma once
// Shared pieces of the parser tests: the messages a bucket receives, unit texts built around the
// part a test is about, and block CRC lines filled in.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MessageBucket;

namespace hwd_test {

// While it lives, every message section that reaches a bucket is kept, and Bucket() is a bucket.
class BucketCapture {
public:
    BucketCapture();
    ~BucketCapture();
    static MessageBucket* Bucket();
    // (kind, text) in arrival order.
    const std::vector<std::pair<int32_t, std::string>>& Messages() const;
    std::vector<std::string> Texts() const;
    void Clear();
};

// A unit block: header lines, then the body, then the CRC and end lines.
std::string UnitBlock(const std::string& body = "",
                      const std::string& header = "HWUNITID 1\nDESCRIPTION \"Unit\"\n",
                      const std::string& crc = "16#1234");
// A file header that asks for the syntax version.
std::string FileHeaderText(const char* version = "3.23");
// The text with its "HWUNITINFOCRC" line carrying the block's own CRC, as stored files have it.
std::string WithBlockCRC(const std::string& text);

} // namespace hwd_test
