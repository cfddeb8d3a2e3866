// One parse of one unit text, its three error rules and the message output: messages go to the session
// log with the line they were found in and a caret under the token, and in short to the message
// bucket; the counters feed the summary written after each file.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/system_variables.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_name_index.h"
#include "source/ApplicationLayer/io_framework/HWDescription/crc_hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_message_sink.h"

#include <cstring>

namespace {

// Session-log lines without level prefix and time stamp.
constexpr int32_t kPlainLogLine = 3;
// Message kinds of the bucket.
constexpr int32_t kInformationKind = 0;
constexpr int32_t kWarningKind = 2;
constexpr int32_t kErrorKind = 5;

constexpr char kChoicePrefix[] = "Incorrect Syntax  -  Error";
constexpr char kChoiceShown[] = "Encountered keyword is not part of valid subset at this point.";
// Around the token, at most this much of its source line is shown with a message: a message about a
// text of one huge line stays short.
constexpr uint32_t kExcerptReach = 1000;

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \n");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \n");
    return text.substr(first, last - first + 1);
}

} // namespace

HWDParser::HWDParser() : HWDParser(HWDSections()) {}

HWDParser::HWDParser(const HWDSectionProductions& sections)
    : m_bStrict(true), m_bLineCount(false), m_sym(EOFSym), m_tokenText{}, m_scanPos(0), m_tokenStart(0),
      m_linePos(0), m_lineAtPos(1), m_commentRunStart(0), m_commentRunEnd(0), m_commentRunClose(0),
      m_bRunning(false), m_bError(true), m_bUnsupportedVersion(true), m_bPostParse(false),
      m_bAutoAttachReinterpreted(false), m_bSafetyIO(false), m_pUnit(nullptr), m_pSections(&sections),
      m_pParameterNames(std::make_unique<hwd::NameIndex>()),
      m_pVisibleChannelNames(std::make_unique<hwd::NameIndex>()), m_bOutput(true), m_bShowInformation(true),
      m_nWarnings(0), m_nInformation(0), m_pMessageBucket(nullptr) {
    InitSymbolSets();
}

// The record belongs to whoever the last parse handed it to.
HWDParser::~HWDParser() {
    m_pUnit = nullptr;
}

uint64_t HWDParser::NameComparisons() const {
    return m_pParameterNames->Comparisons() + m_pVisibleChannelNames->Comparisons();
}

void HWDParser::BeginPass(bool output) {
    m_bOutput = output;
}

void HWDParser::SetShowInformation(bool on) {
    m_bShowInformation = on;
}

void HWDParser::SetMessageBucket(MessageBucket* bucket) {
    m_pMessageBucket = bucket;
}

// A line ending in " _" goes on in the next line: the three characters become two blanks, and the
// text that lines are counted in keeps a line feed there, at the same position.
void HWDParser::LoadText(const std::string& text, bool strict) {
    m_bStrict = strict;
    m_bError = false;
    m_bUnsupportedVersion = false;
    m_bAutoAttachReinterpreted = false;
    m_bSafetyIO = false;
    m_bPostParse = false;
    m_bRunning = true;
    m_pParameterNames->Clear();
    m_pVisibleChannelNames->Clear();
    m_sym = EOFSym;
    m_input.clear();
    m_lineCountText.clear();
    m_bLineCount = text.find(" _\n") != std::string::npos;
    if (!m_bLineCount) {
        m_input = text;
    } else {
        m_input.reserve(text.size());
        m_lineCountText.reserve(text.size());
        size_t from = 0;
        for (size_t at; (at = text.find(" _\n", from)) != std::string::npos; from = at + 3) {
            m_input.append(text, from, at - from).append("  ");
            m_lineCountText.append(text, from, at - from).append(" \n");
        }
        m_input.append(text, from, std::string::npos);
        m_lineCountText.append(text, from, std::string::npos);
    }
    m_scanPos = 0;
    m_tokenStart = 0;
    m_linePos = 0;
    m_lineAtPos = 1;
    m_commentRunStart = 0;
    m_commentRunEnd = 0;
    m_commentRunClose = 0;
}

int32_t HWDParser::Parse(const std::string& text, bool strict, HWUnitInfo*& record) {
    m_pUnit = record;
    try {
        LoadText(text, strict);
        Advance();
        UnitText();
        m_input.clear();
        m_lineCountText.clear();
        m_bLineCount = false;
        m_tokenStart = 0;
        if (m_bRunning) {
            m_bPostParse = true;
            PostParseChecks();
            if (!m_bError) {
                m_pUnit->UnitInfoCRC = CCRCHWUnitInfo(m_pUnit).CalculateCRC();
                if (m_pUnit->UnitInfoCRC == 0)
                    ErrOrWarn("Internal error: CRC calculation failed");
            }
            m_bPostParse = false;
        }
    } catch (...) {
        // Whatever was built goes back to the caller, who releases it.
        record = m_pUnit;
        m_pUnit = nullptr;
        m_input.clear();
        m_bPostParse = false;
        m_bRunning = false;
        throw;
    }
    record = m_pUnit;
    m_pUnit = nullptr;
    if (m_bUnsupportedVersion)
        return kHWDParseUnsupported;
    if (m_bError)
        return kHWDParseErrors;
    return m_bRunning ? kHWDParseOk : kHWDParseSyntaxError;
}

void HWDParser::PostParseChecks() {
    if (m_pUnit == nullptr) {
        SemErr("No HWUnitInfo parsed.");
        return;
    }
    if (m_pSections->ValidateHWUnitInfo != nullptr)
        m_pSections->ValidateHWUnitInfo(*this);
}

// ---- Error rules ----

void HWDParser::Stop() {
    if (m_bPostParse) {
        m_bError = true;
        return;
    }
    m_bRunning = false;
    m_sym = EOFSym;
}

void HWDParser::SynErr(const char* text) {
    if (m_bRunning)
        ReportMessage(text, false);
    Stop();
}

void HWDParser::SemErr(const char* text) {
    if (m_bRunning)
        ReportMessage(text, false);
    m_bError = true;
    Stop();
}

void HWDParser::ErrOrWarn(const char* text) {
    if (m_bStrict)
        SemErr(text);
    else
        ReportMessage(text, true);
}

void HWDParser::Info(const char* text, bool toList) {
    if (!m_bOutput)
        return;
    ++m_nInformation;
    if (!m_bShowInformation)
        return;
    CString message;
    if (m_bPostParse)
        message = "Information: ";
    else
        message.Format("Information on line %d: ", GetLineNumber());
    message += text;
    mPrint(kPlainLogLine, "%s", message.GetString());
    if (toList)
        AddHWDParseMessage(m_pMessageBucket, kInformationKind, message);
}

bool HWDParser::Check(int32_t symbol, const char* name) {
    if (m_sym == symbol)
        return true;
    // The short names are filled up to 32 characters, as the texts have always been.
    static constexpr const char* kUnfilled[] = {"AllowedSiblingPositions", "ExternalConfigInfo",
                                                "UnitStatusSeverity", "Ident"};
    std::string text = " ";
    text += name;
    text += "Sym Expected";
    bool fill = true;
    for (const char* unfilled : kUnfilled)
        fill = fill && std::strcmp(name, unfilled) != 0;
    if (fill && text.size() < 32)
        text.resize(32, ' ');
    SynErr(text.c_str());
    return false;
}

bool HWDParser::Expect(int32_t symbol, const char* name) {
    if (!Check(symbol, name))
        return false;
    Advance();
    return true;
}

void HWDParser::ChoiceError(int32_t site) {
    CString text;
    text.Format("%s%5d ", kChoicePrefix, site);
    SynErr(text);
}

// ---- Message output ----

void HWDParser::ReportMessage(const char* text, bool warning) {
    if (!m_bOutput)
        return;
    std::string full = "\n\n";
    full += warning ? "Warning" : "Error";
    if (m_bPostParse) {
        full += ": ";
    } else {
        CString at;
        at.Format(" in input file at line %d", GetLineNumber());
        full += at.str();
    }
    std::string shortText = full;
    if (!m_bPostParse) {
        full += '\n';
        shortText += ": ";
    }
    const char* shown =
        std::strncmp(text, kChoicePrefix, sizeof kChoicePrefix - 1) == 0 ? kChoiceShown : text;
    full += shown;
    full += '\n';
    shortText = Trimmed(shortText + shown);

    if (!m_bPostParse) {
        const std::string& source = m_bLineCount ? m_lineCountText : m_input;
        const char* data = source.data();
        const auto size = static_cast<uint32_t>(source.size());
        uint32_t token = m_tokenStart < size ? m_tokenStart : size;
        uint32_t begin = token;
        while (begin > 0 && data[begin - 1] != '\n' && token - begin < kExcerptReach)
            --begin;
        uint32_t end = token;
        while (end < size && data[end] != '\n' && end - token < kExcerptReach)
            ++end;
        full.append(data + begin, end - begin);
        full += '\n';
        full.append(token - begin, ' ');
        full += "^\n";
    }
    OutputParseMessage(full, shortText, warning);
}

void HWDParser::OutputParseMessage(const std::string& full, const std::string& shortText, bool warning) {
    // The session log ends each line itself.
    mPrint(kPlainLogLine, "%.*s", static_cast<int>(full.size() - 1), full.c_str());
    AddHWDParseMessage(m_pMessageBucket, warning ? kWarningKind : kErrorKind, shortText.c_str());
    ++m_nWarnings;
}

void HWDParser::LogParsing(const char* description) {
    if (m_bOutput && GetSysVarBool("HWDebugPrint", nullptr))
        mPrint(0, "Parsing \"%s\"", description);
}

void HWDParser::ReportFileResult(const char* fileName, bool success) {
    CString line;
    if (!success) {
        line.Format("Unable to parse \"%s\"", fileName);
        mPrint(0, "%s", line.GetString());
        AddHWDParseMessage(m_pMessageBucket, kInformationKind, line);
    } else {
        if (m_nWarnings > 0) {
            line.Format("%d parse warning(s) for \"%s\"", m_nWarnings, fileName);
            mPrint(0, "%s", line.GetString());
            AddHWDParseMessage(m_pMessageBucket, kInformationKind, line);
        }
        if (m_bShowInformation && m_nInformation > 0) {
            line.Format("%d parse message(s) for \"%s\"", m_nInformation, fileName);
            mPrint(0, "%s", line.GetString());
            AddHWDParseMessage(m_pMessageBucket, kInformationKind, line);
        }
    }
    m_nWarnings = 0;
    m_nInformation = 0;
}
