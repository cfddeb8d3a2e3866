#pragma once
// Shared pieces of the parser tests: the messages a bucket receives, unit texts built around the
// part a test is about, and block CRC lines filled in.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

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

// Section productions for the tests. Each notes its keyword when it runs and reads "<KEYWORD> END
// <KEYWORD>", except: parameters "PARAMINFO <data type> [DEFAULT <value>] END PARAMINFO", with the
// default read as parameters read it; channels "CHANNELINFO [COMPATIBLESTRINGS ... END
// COMPATIBLESTRINGS] END CHANNELINFO"; configurations "CONFIGINFO [EMPTYCONFIG] END CONFIGINFO",
// stored as the one or the other configuration record. The record checks fail a module type of 99.
struct TestSectionState {
    std::vector<std::string> calls;
    void* strings = nullptr; // the compatible strings of the channels
    HWDefaultValue defaultValue{};
    int32_t dataType = 0;
    bool identifiersOnly = false;
    bool mustNotBeEmpty = false;
    // Forgets the calls and releases the strings.
    void Reset();
};
extern TestSectionState gState;
HWDSectionProductions TestSections();

} // namespace hwd_test
