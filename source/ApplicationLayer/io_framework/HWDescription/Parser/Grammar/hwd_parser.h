#pragma once
// The parser of hardware definition texts: one unit text at a time becomes one parsed HWUnitInfo
// record with its CRC. A hand-written scanner hands symbols to recursive-descent productions, one per
// section of the text; the productions read values and build records only while the parse runs. The
// first syntax error or error stops it: the rest of the text is read silently and nothing more is
// stored. One parser object serves every parse of the process, from the user-interface thread only.
//
// The productions of most sections stand in files of their own and join the grammar through
// HWDSectionProductions (hwd_section_productions.cpp), one line each: a production there is a
// function of the parser, e.g. [](HWDParser& p) { p.ChannelInfo(); }. Their helpers can be free
// functions in the same file, since everything a production needs of the parser is public here.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_symbol_sets.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_symbols.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <cstdint>
#include <memory>
#include <string>

class MessageBucket;
struct HWDSectionProductions;
namespace hwd {
class NameIndex;
}

// Results of HWDParser::Parse.
inline constexpr int32_t kHWDParseOk = 0;
inline constexpr int32_t kHWDParseErrors = 3003;      // errors were reported
inline constexpr int32_t kHWDParseSyntaxError = 3004; // a syntax error stopped the parse
inline constexpr int32_t kHWDParseUnsupported = 3006; // the required syntax version is not supported

// Token texts hold at most this many characters.
inline constexpr uint32_t kHWDMaxTokenLength = 1499;

class HWDParser {
public:
    HWDParser();
    // A parser whose unit block takes these section productions; the table must outlive it.
    explicit HWDParser(const HWDSectionProductions& sections);
    ~HWDParser();
    HWDParser(const HWDParser&) = delete;
    HWDParser& operator=(const HWDParser&) = delete;

    // ---- Driving a parse ----

    // Switches the message output of the coming pass on or off. A pass without output neither prints
    // nor counts its messages, so the counters hold what the last passes with output reported.
    void BeginPass(bool output);
    // Information messages and the per-file information count; warnings and errors are not affected.
    void SetShowInformation(bool on);
    // Receiver of the messages besides the session log; null gives the output window's messages.
    void SetMessageBucket(MessageBucket* bucket);
    // Parses one unit text. The record the holder has is the one being built; on return the holder
    // has the record the parse made (null when none), also after a failure: the caller owns it.
    // kHWDParseOk only when the text parsed, passed the checks and got its CRC.
    int32_t Parse(const std::string& text, bool strict, HWUnitInfo*& record);
    // The per-file summary: "Unable to parse", or the numbers of warnings and information messages
    // reported since the last summary; then the counters start again.
    void ReportFileResult(const char* fileName, bool success);
    int32_t WarningCount() const { return m_nWarnings; }
    int32_t InformationCount() const { return m_nInformation; }

    // ---- Scanner ----

    // Starts a parse of the text: the flags of a new parse, lines ending in " _" joined with the next,
    // the scan at the start (the first symbol is not read yet).
    void LoadText(const std::string& text, bool strict);

    // The next symbol after white space and comments; its text goes into tokenText (the token text
    // buffer of the parser, at most 1499 characters). At the end of the text EOFSym, again and again.
    int32_t Get(char* tokenText);
    // The current symbol becomes the next one.
    void Advance() { m_sym = Get(m_tokenText); }
    int32_t Symbol() const { return m_sym; }
    const char* TokenText() const { return m_tokenText; }
    // The token text into a buffer of the size, cut to fit.
    void GetTokenText(char* buffer, uint32_t size) const;
    bool InSet(int32_t symbol, int32_t set) const;
    // 1 plus the line feeds before the current token, counted in the text as it was written.
    int32_t GetLineNumber();

    // ---- Values of the current token ----

    int32_t hw_GetLong();
    uint32_t hw_GetULong();
    uint16_t hw_GetUShort();
    uint8_t hw_GetUChar();
    float hw_GetReal();
    // 2, 8 or 16 after "2#", "8#" or "16#", else 10.
    int32_t GetIntBase() const;
    // The string without its quotes, into a buffer of kHWDMaxTokenLength + 1 characters.
    void GetString(char* buffer) const;
    void GetGUID(GUID& guid) const;
    static bool IsIdentifier(const char* text);
    bool IsIdentToken() const { return IsIdentifier(m_tokenText); }
    static bool IsStringDataType(int32_t dataType) { return dataType == 6; }

    // ---- Messages ----
    // While the parse runs an error is reported and then stops it: the running flag is cleared and the
    // current symbol becomes EOFSym, so that every production runs out without reading values. In the
    // checks after parsing nothing stops; errors only mark the result.

    // A missing or unexpected symbol; the result is kHWDParseSyntaxError.
    void SynErr(const char* text);
    // An error; the result is kHWDParseErrors.
    void SemErr(const char* text);
    // An error in a strict parse, otherwise a warning that changes nothing.
    void ErrOrWarn(const char* text);
    // Never stops; goes to the message bucket too when toList.
    void Info(const char* text, bool toList);

    // The current symbol must be the one named: it is consumed (Expect) or left for the caller to
    // read and consume (Check). Otherwise the syntax error " <name>Sym Expected".
    bool Expect(int32_t symbol, const char* name);
    bool Check(int32_t symbol, const char* name);
    // No alternative fits at the numbered choice point.
    void ChoiceError(int32_t site);

    // ---- Parse state ----

    bool Running() const { return m_bRunning; }
    // An error was reported (the result will be kHWDParseErrors at least).
    bool HasErrors() const { return m_bError; }
    bool Strict() const { return m_bStrict; }
    bool PostParse() const { return m_bPostParse; }
    // The record being built; null until the unit block has made it.
    HWUnitInfo* Unit() const { return m_pUnit; }
    // The deprecated "SAFETYIO" attribute was given.
    bool SafetyIO() const { return m_bSafetyIO; }
    // Deprecated Empty sub-unit slots were turned into auto-attach information.
    bool AutoAttachReinterpreted() const { return m_bAutoAttachReinterpreted; }
    void SetAutoAttachReinterpreted() { m_bAutoAttachReinterpreted = true; }
    // The names of the parameters and of the visible channels of the unit being built, for the checks
    // of a repeated name; empty when a unit block starts.
    hwd::NameIndex& ParameterNames() { return *m_pParameterNames; }
    hwd::NameIndex& VisibleChannelNames() { return *m_pVisibleChannelNames; }
    // The comparisons of two names those checks made in the last parse.
    uint64_t NameComparisons() const;

    // ---- Productions shared by several sections ----

    // The text as a whole: optional file header and session identity, the unit block, end of input.
    void UnitText();
    void FileHeader();
    void CheckSyntaxVersion(const char* text);
    void UnitInfo();
    void Icons(int32_t& iconType);
    void Attributes(uint32_t& attributes);
    void AutoAttachInfo();
    // Appends the strings to the list (made when null).
    void CompatibleStrings(void*& list, bool identifiersOnly, bool mustNotBeEmpty);
    // A list of positions and ranges; a repeated position is an error, or only an error-or-warning
    // where repeats are tolerated.
    void Positions(HWPositionSet& positions, bool repeatsTolerated);
    // Whether every position is one of the unit's: its logical or discrete numbers, else 0 to its
    // sub-unit count - 1.
    bool CheckPositions(const HWPositionSet& positions, bool report);
    // The value after "DEFAULT" of a parameter of the data type, into a slot cleared by the caller.
    void Default(HWDefaultValue& value, int32_t dataType);
    // Runs once a parse ended without a stopping error: the record must exist; then the checks of
    // the whole record.
    void PostParseChecks();

    // ---- Productions of the sections in files of their own (see HWDSectionProductions) ----

    void InterfaceInfo();
    void ConnectionInfo();
    void RedundancyInfo();
    void ExternalConfigInfo();
    void LogicalNumbers();
    void DiscreteNumbers();
    void SubUnitTypes();
    void ParamInfo(bool first);
    void ParVal();
    void ChannelInfo();
    void Diagnostics();
    void DiagValueList();
    void IoUnitStatus();
    void UnitStatusText();
    void UnitStatusSeverity();
    void ConfigInfo();
    void ValidateHWUnitInfo();

private:
    void InitSymbolSets();
    uint32_t LastCommentClose(uint32_t from);
    void CheckComment(const char* text, uint32_t length);
    void ReportMessage(const char* text, bool warning);
    void OutputParseMessage(const std::string& full, const std::string& shortText, bool warning);
    void LogParsing(const char* description);
    // The stopping rule of the errors.
    void Stop();

    // Scanner state.
    std::string m_input;
    bool m_bStrict;
    bool m_bLineCount;
    std::string m_lineCountText;
    int32_t m_sym;
    char m_tokenText[kHWDMaxTokenLength + 1];
    HWDSymbolSet m_symbolSets[kHWDSymbolSetCount];
    uint32_t m_scanPos;
    uint32_t m_tokenStart;
    // Where the last line number was counted, so that counting goes on from there.
    uint32_t m_linePos;
    int32_t m_lineAtPos;
    // The last run of characters a comment may hold, and where its last "*)" ends (0 for none).
    uint32_t m_commentRunStart;
    uint32_t m_commentRunEnd;
    uint32_t m_commentRunClose;

    // Parse state.
    bool m_bRunning;
    bool m_bError;
    bool m_bUnsupportedVersion;
    bool m_bPostParse;
    bool m_bAutoAttachReinterpreted;
    bool m_bSafetyIO;
    HWUnitInfo* m_pUnit;
    const HWDSectionProductions* m_pSections;
    std::unique_ptr<hwd::NameIndex> m_pParameterNames;
    std::unique_ptr<hwd::NameIndex> m_pVisibleChannelNames;

    // Message output.
    bool m_bOutput;
    bool m_bShowInformation;
    int32_t m_nWarnings;
    int32_t m_nInformation;
    MessageBucket* m_pMessageBucket;
};

// The productions of the sections that stand in files of their own, in the order the unit block
// tries them. A section without a production is not part of the grammar: its keyword is unexpected
// where it stands, and the block ends in a syntax error there.
struct HWDSectionProductions {
    using Production = void (*)(HWDParser& parser);
    Production InterfaceInfo = nullptr;
    Production ConnectionInfo = nullptr;
    Production RedundancyInfo = nullptr;
    Production ExternalConfigInfo = nullptr;
    Production LogicalNumbers = nullptr;
    Production DiscreteNumbers = nullptr;
    Production SubUnitTypes = nullptr;
    void (*ParamInfo)(HWDParser& parser, bool first) = nullptr;
    Production ParVal = nullptr;
    Production ChannelInfo = nullptr;
    Production Diagnostics = nullptr;
    Production DiagValueList = nullptr;
    Production IoUnitStatus = nullptr;
    Production UnitStatusText = nullptr;
    Production UnitStatusSeverity = nullptr;
    Production ConfigInfo = nullptr;
    // The checks of the finished record, after "No HWUnitInfo parsed.".
    Production ValidateHWUnitInfo = nullptr;
};
// The grammar's sections, as the parser objects take them by default.
const HWDSectionProductions& HWDSections();
