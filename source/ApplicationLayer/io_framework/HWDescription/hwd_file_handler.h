#pragma once
// Stored unit-information files: an HWD file is read as unit blocks, each framed by its "HWUNITINFO"
// line, its "HWUNITINFOCRC" line with the block's CRC in "16#" form and its "END HWUNITINFO" line. The
// reader checks every block against its own CRC and hands each good block back as a complete unit text
// (the file's leading lines followed by the block); the writer stores a text as a file. A handler lives
// for one read or one write.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

class MessageBucket;

// Malformed CRC line.
inline constexpr uint32_t kBadHWUnitInfoCRC = 0xFFFFFFFFu;

// The CRC of a block as the reader checks it: over every line from its "HWUNITINFO" line to its
// "END HWUNITINFO" line but the "HWUNITINFOCRC" line; for writers of new blocks.
uint16_t HWUnitInfoBlockCRC(std::string_view block);

class HWDFileHandler {
public:
    // Errors go to the session log and, when a bucket is given, to it as well.
    explicit HWDFileHandler(MessageBucket* messageBucket);
    ~HWDFileHandler();
    HWDFileHandler(const HWDFileHandler&) = delete;
    HWDFileHandler& operator=(const HWDFileHandler&) = delete;

    // Appends each good block to the back of the list, in file order. Fails (E_FAIL) when the file
    // cannot be read, holds no complete block, or any block fails its check; the blocks that passed
    // stay in the list, and callers drop it on failure.
    HRESULT ReadHWUnitInfos(const CString& path, std::deque<std::string>& blocks);
    // Stores the text as the whole file, each line feed as carriage return and line feed. The file
    // is replaced only by a complete text: a failed write leaves an existing file as it was.
    HRESULT WriteHWDFile(const CString& path, const std::string& text);

    // Reports a line that is neither empty nor a comment where only such lines may stand.
    void AssertEmptyLine(const std::string& line, int lineNumber);
    // The text as an unsigned base-16 number up to its first non-digit.
    uint32_t HexStringToInt(const std::string& text);
    // The CRC of a CRC line, or kBadHWUnitInfoCRC after reporting why.
    uint32_t ReadHWUnitInfoCRC(const std::string& line);
    HRESULT LoadFileText(const CString& path);
    // Where a scrambled file is read from: its plain copy beside it, when one could be made.
    void PrepareInputFile(CString& path);
    HRESULT CreateFileDirectory(const CString& path);
    void ReportError(const char* text);

private:
    // Reports the text with the file and the line it was found at.
    void ReportErrorAtLine(const char* text);

    std::string m_fileText;
    MessageBucket* m_pMessageBucket;
    // Where the read stands, for the block errors.
    CString m_readFileName;
    int m_readLine = 0;
};
