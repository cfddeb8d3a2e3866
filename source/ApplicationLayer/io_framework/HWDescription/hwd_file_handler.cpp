#include "source/ApplicationLayer/io_framework/HWDescription/hwd_file_handler.h"

#include "platform/os/file_system.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/coded_text.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_message_sink.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace os = platform::os;

namespace {

constexpr const char kHeaderKeyword[] = "HWUNITINFO";
constexpr const char kCRCKeyword[] = "HWUNITINFOCRC";
constexpr const char kEndKeyword[] = "END HWUNITINFO";
// The kind of message section the file errors make.
constexpr int32_t kFileErrorSection = 5;

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimLeft(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && IsWhite(text[first]))
        ++first;
    return text.substr(first);
}

std::string_view TrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && IsWhite(text[end - 1]))
        --end;
    return text.substr(0, end);
}

// The keyword in any letter case after leading white space, followed by nothing, a blank or a comment.
bool IsKeywordLine(std::string_view line, std::string_view keyword) {
    std::string_view text = TrimLeft(line);
    if (text.size() < keyword.size())
        return false;
    for (size_t i = 0; i < keyword.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != keyword[i])
            return false;
    }
    std::string_view rest = text.substr(keyword.size());
    return rest.empty() || rest[0] == ' ' || rest.substr(0, 2) == "(*";
}

bool IsEmptyOrComment(std::string_view line) {
    std::string_view text = TrimRight(TrimLeft(line));
    if (text.empty())
        return true;
    return text.size() >= 2 && text.substr(0, 2) == "(*" && text.substr(text.size() - 2) == "*)";
}

// Each character goes in as a 16-bit unit, low byte first: the byte widened with its sign.
uint16_t FeedLine(uint16_t crc, std::string_view line) {
    for (char c : line) {
        auto byte = static_cast<uint8_t>(c);
        crc = CrcCcittStep(crc, byte);
        crc = CrcCcittStep(crc, byte < 0x80 ? 0x00 : 0xFF);
    }
    return crc;
}

void AppendLine(std::string& text, std::string_view line) {
    text.append(line);
    text.push_back('\n');
}

} // namespace

uint16_t HWUnitInfoBlockCRC(std::string_view block) {
    uint16_t crc = kCrcCcittStart;
    bool inBlock = false;
    bool crcLine = false;
    while (!block.empty()) {
        size_t feed = block.find('\n');
        std::string_view line = block.substr(0, feed);
        block = feed == std::string_view::npos ? std::string_view() : block.substr(feed + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        inBlock = inBlock || IsKeywordLine(line, kHeaderKeyword);
        if (!inBlock)
            continue;
        if (IsKeywordLine(line, kCRCKeyword)) {
            crcLine = true;
            continue;
        }
        crc = FeedLine(crc, line);
        // An end line before the CRC line is content of the block.
        if (crcLine && IsKeywordLine(line, kEndKeyword))
            break;
    }
    return crc;
}

HWDFileHandler::HWDFileHandler(MessageBucket* messageBucket) : m_pMessageBucket(messageBucket) {}

HWDFileHandler::~HWDFileHandler() {
    m_pMessageBucket = nullptr;
}

void HWDFileHandler::ReportError(const char* text) {
    mPrint(2, "%s", text);
    AddHWDMessageSection(m_pMessageBucket, kFileErrorSection, text);
}

void HWDFileHandler::ReportErrorAtLine(const char* text) {
    if (m_readLine == 0) {
        ReportError(text);
        return;
    }
    CString located;
    located.Format("%s(%d): %s", m_readFileName.GetString(), m_readLine, text);
    ReportError(located);
}

void HWDFileHandler::PrepareInputFile(CString& path) {
    CString copy = path + "_";
    if (CopyScrambledFile(path, copy, 1) != 0)
        path = copy;
}

HRESULT HWDFileHandler::LoadFileText(const CString& path) {
    m_fileText.clear();
    CString chosen = path;
    PrepareInputFile(chosen);
    std::FILE* file = std::fopen(os::NativePath(chosen.str()).c_str(), "rb");
    if (file == nullptr)
        return E_FAIL;
    try {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            m_fileText.append(buffer, n);
    } catch (...) {
        m_fileText.clear();
        std::fclose(file);
        return E_FAIL;
    }
    std::fclose(file);
    return S_OK;
}

HRESULT HWDFileHandler::ReadHWUnitInfos(const CString& path, std::deque<std::string>& blocks) {
    m_readFileName = GetFileNameFromPath(path);
    HRESULT status = LoadFileText(path);
    if (SUCCEEDED(status)) {
        int state = 0;
        std::string leadingText;
        std::string blockText;
        uint32_t parsedCRC = 0;
        uint16_t crc = kCrcCcittStart;
        int appended = 0;

        std::string_view text = m_fileText;
        size_t start = 0;
        m_readLine = 0;
        for (bool more = true; more;) {
            size_t feed = text.find('\n', start);
            std::string_view line;
            if (feed == std::string_view::npos) {
                line = text.substr(start);
                more = false;
            } else {
                // Read as text: the carriage return of a CR LF pair is no part of the line.
                line = text.substr(start, feed - start);
                if (!line.empty() && line.back() == '\r')
                    line.remove_suffix(1);
                start = feed + 1;
            }
            ++m_readLine;

            switch (state) {
            case 0:
            case 1:
                if (IsKeywordLine(line, kHeaderKeyword)) {
                    AppendLine(blockText, line);
                    crc = FeedLine(crc, line);
                    state = 2;
                } else if (state == 0) {
                    AppendLine(leadingText, line);
                } else {
                    AssertEmptyLine(std::string(line), m_readLine);
                }
                break;
            case 2:
                if (IsKeywordLine(line, kCRCKeyword)) {
                    parsedCRC = ReadHWUnitInfoCRC(std::string(line));
                    AppendLine(blockText, line);
                    state = 3;
                } else {
                    AppendLine(blockText, line);
                    crc = FeedLine(crc, line);
                }
                break;
            case 3:
                if (IsKeywordLine(line, kEndKeyword)) {
                    AppendLine(blockText, line);
                    crc = FeedLine(crc, line);
                    if (parsedCRC == kBadHWUnitInfoCRC) {
                        status = E_FAIL;
                    } else if (crc != parsedCRC) {
                        ReportErrorAtLine("Invalid HWUnitInfoCRC.");
                        status = E_FAIL;
                    } else {
                        blocks.push_back(leadingText + blockText);
                        ++appended;
                    }
                    // Every block is checked over its own lines only.
                    blockText.clear();
                    crc = kCrcCcittStart;
                    parsedCRC = 0;
                    state = 1;
                } else {
                    AssertEmptyLine(std::string(line), m_readLine);
                    AppendLine(blockText, line);
                    if (!IsKeywordLine(line, kCRCKeyword))
                        crc = FeedLine(crc, line);
                }
                break;
            default:
                Assertion(false, "Illegal read state");
            }
        }
        m_readLine = 0;
        if (SUCCEEDED(status) && appended == 0) {
            ReportError("No HWUnitInfos found.");
            status = E_FAIL;
        }
    }
    if (FAILED(status)) {
        CString message;
        message.Format("Failed to load '%s'.", m_readFileName.GetString());
        ReportError(message);
    }
    return status;
}

void HWDFileHandler::AssertEmptyLine(const std::string& line, int lineNumber) {
    if (IsEmptyOrComment(line))
        return;
    CString message;
    message.Format("%s(): Expected line %i to be empty, found '%s'", "HWDFileHandler::AssertEmptyLine",
                   lineNumber, line.c_str());
    ReportError(message);
}

uint32_t HWDFileHandler::HexStringToInt(const std::string& text) {
    try {
        errno = 0;
        unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
        return static_cast<uint32_t>(value);
    } catch (...) {
        CString message;
        message.Format("%s(): Unexpected exception.", "HWDFileHandler::HexStringToInt");
        ReportError(message);
        return 0;
    }
}

uint32_t HWDFileHandler::ReadHWUnitInfoCRC(const std::string& line) {
    std::string_view text = TrimRight(line);
    std::string_view tail = text.size() > 7 ? text.substr(text.size() - 7) : text;
    if (tail.substr(0, 3) != "16#") {
        ReportErrorAtLine("CRC must be on 16# form.");
        return kBadHWUnitInfoCRC;
    }
    std::string_view digits = TrimRight(TrimLeft(tail.substr(tail.size() - 4)));
    uint32_t value = HexStringToInt(std::string(digits));
    if ((value == 0 && digits != "0000") || digits.size() != 4) {
        CString message;
        message.Format("CRC must be of length %d.", 4);
        ReportErrorAtLine(message);
        return kBadHWUnitInfoCRC;
    }
    return value;
}

HRESULT HWDFileHandler::CreateFileDirectory(const CString& path) {
    const std::string& p = path.str();
    size_t sep = p.find_last_of("\\/");
    if (sep == std::string::npos || sep == 0)
        return S_OK;
    return FileUtility::createDirectory(CString(p.substr(0, sep)));
}

HRESULT HWDFileHandler::WriteHWDFile(const CString& path, const std::string& text) {
    std::string target;
    std::string partial;
    try {
        HRESULT status = CreateFileDirectory(path);
        if (status != S_OK)
            return status;
        target = os::NativePath(path.str());
        partial = target + "~writing";
        std::FILE* file = std::fopen(partial.c_str(), "wb");
        if (file == nullptr) {
            ReportError("Error opening output HWD file.");
            return E_FAIL;
        }
        std::string out;
        out.reserve(text.size() + text.size() / 16);
        for (char c : text) {
            if (c == '\n')
                out.push_back('\r');
            out.push_back(c);
        }
        bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
        bool closed = std::fclose(file) == 0;
        if (!written) {
            ReportError("Error writing HWD file to disk.");
            std::remove(partial.c_str());
            return E_FAIL;
        }
        if (!closed || std::rename(partial.c_str(), target.c_str()) != 0) {
            ReportError("Error closing output HWD file.");
            std::remove(partial.c_str());
            return E_FAIL;
        }
        return S_OK;
    } catch (...) {
        if (!partial.empty())
            std::remove(partial.c_str());
        return E_FAIL;
    }
}
