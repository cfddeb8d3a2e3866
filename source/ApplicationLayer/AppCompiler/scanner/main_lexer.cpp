#include "source/ApplicationLayer/AppCompiler/scanner/main_lexer.h"

#include <array>
#include <cctype>
#include <cstring>

namespace {

struct WordRule {
    const char* text;
    int32_t symbol; // 0: the symbol whose token text equals the word
};

// Rule 5: in any letter case.
constexpr WordRule kAnyCaseWords[] = {
    {"NOT", 0},
    {"TRUE", 0},
    {"FALSE", 0},
    {"ON", 0},
    {"OFF", 0},
    {"RETAIN", 0},
    {"COLDRETAIN", 0},
    {"NOSORT", 0},
    {"CONSTANT", 0},
    {"STATE", 0},
    {"HIDDEN", 0},
    {"SIGNALIN", 0},
    {"SIGNALOUT", 0},
    {"BY_REF", 220},
    {"READONLY", 0},
    {"NOUSERACCESS", 0},
    {"CREATEQUELANOBJECT", 0},
    {"CREATEHISTORYASPECT", 0},
    {"CREATEEVENTASPECT", 0},
    {"CREATESIMPLEEVENTASPECT", 0},
    {"GETBATCHOBJECTDATA", 0},
    {"DEFAULT", 311},
    {"DWORD#", 0},
    {"WORD#", 0},
    {"BOOL#", 0},
    {"DT#", 0},
    {"DATE_AND_TIME#", 247},
    {"T#", 0},
    {"TIME#", 246},
    {"REAL#", 0},
    {"UDINT#", 0},
    {"UINT#", 0},
    {"DINT#", 0},
    {"INT#", 0},
};

// Rule 7: in capitals only.
constexpr WordRule kCapitalWords[] = {
    {"BATCHUNIT", 0},
    {"BATCHEQUIPMODULE2", 260},
    {"BATCHEQUIPMODULESHARED", 261},
    {"BATCHEQUIPMODULE", 261},
    {"BATCHPHASE", 0},
    {"BATCHCORE", 266},
    {"BATCH_UNITCORE", 0},
    {"BATCH_EQUIPMODULECORE2", 264},
    {"BATCH_EQUIPMODULECORESHARED", 265},
    {"BATCH_EQUIPMODULECORE", 265},
    {"BATCH_PHASECORE", 0},
    {"BATCHPARAMETER", 0},
    {"BATCHATTRIBUTE", 0},
    {"EQUATIONBLOCK", 0},
    {"EQUATIONS", 0},
    {"CODEBLOCK", 0},
    {"INSTRUCTIONLIST", 0},
    {"STRUCTUREDTEXT", 0},
    {"LADDERDIAGRAM", 0},
    {"FUNCTIONBLOCKDIAGRAM", 0},
    {"READ_PERMISSION", 0},
    {"WRITE_PERMISSION", 0},
    {"END_TYPE", 0},
    {"END_STRUCT", 0},
    {"END_FUNCTION_BLOCK", 0},
    {"END_VAR", 0},
    {"END_FUNCTION", 0},
    {"END_PROCEDURE", 0},
    {"END_MODULE", 0},
    {"END_PROGRAM", 0},
    {"FUNCTION_BLOCK", 0},
    {"FUNCTION", 0},
    {"PROCEDURE", 0},
    {"MODULE", 0},
    {"SINGLE_MODULE", 0},
    {"ROOT_MODULE", 0},
    {"PROGRAM", 0},
    {"SINGLE_PROGRAM", 0},
    {"TYPE", 0},
    {"STRUCT", 0},
    {"VAR", 0},
    {"VAR_INPUT", 0},
    {"VAR_OUTPUT", 0},
    {"VAR_IN_OUT", 0},
    {"VAR_EXTERNAL", 0},
    {"VAR_FB", 0},
    {"VAR_TEMP", 0},
    {"VAR_MULTI_INPUT", 0},
    {"VAR_MULTI_OUTPUT", 0},
    {"VAR_MULTI_IN_OUT", 0},
    {"VAR_TASK_INPUT", 0},
    {"VAR_MODULE", 0},
    {"VAR_MULTI_SIZE", 0},
    {"WITH", 0},
    {"TASK", 0},
    {"OF", 0},
    {"ARRAY", 0},
    {"DUMMYXXXXX", 0},
    {"MODULEDEFINITION", 0},
    {"RECORD", 0},
    {"MODULEPARAMETERS", 0},
    {"VAR_GLOBAL", 0},
    {"PRIVATE_", 0},
    {"SECURE", 0},
    {"SUBMODULES", 0},
    {"OPSAVE", 279},
    {"LOCALVARIABLES", 0},
    {"DATECODE", 0},
    {"ENDDEF", 0},
    {"CONSTANTS", 0},
    {"END_CONSTANTS", 0},
    {"COORD", 0},
    {"OBJSIZE", 0},
    {"LIBRARYREFERENCES", 0},
    {"HEADER", 407},
    {"GUID", 0},
    {"INSTANCE_SPECIFIC_DATA", 0},
    {"END_INSTANCE_SPECIFIC_DATA", 0},
    {"INSTANCE_SPECIFIC_INIT_VALS", 0},
    {"END_INSTANCE_SPECIFIC_INIT_VALS", 0},
};

// Rule 8: exactly as written.
constexpr WordRule kExactWords[] = {
    {"InVar_", 0},
    {"OutVar_", 0},
    {"ZorbView", 0},
    {"ZorbOperate", 0},
    {"ZorbTune", 0},
    {"ZorbEngineer", 0},
    {"ZorbAdmin", 0},
    {"InteractObjects_", 0},
    {"SimpleInteract_", 0},
    {"MenuInteract_", 0},
    {"SelectVariable_", 0},
    {"RealVar_", 0},
    {"xCoord_", 0},
    {"yCoord_", 0},
    {"Variable_", 0},
    {"OpMin_", 0},
    {"OpMax_", 0},
    {"OpStep_", 0},
    {"SetAction_", 0},
    {"ResetAction_", 0},
    {"ToggleAction_", 0},
    {"AutoMan_", 0},
    {"GraphObjects_", 0},
    {"LineObject_", 0},
    {"OvalObject_", 0},
    {"RectangleObject_", 0},
    {"SegmentObject_", 0},
    {"PolygonObject_", 0},
    {"Spline_", 0},
    {"TextObject_", 0},
    {"Polyline_", 0},
    {"LeftAligned_", 0},
    {"CenterAligned_", 0},
    {"RightAligned_", 0},
    {"FillColour_", 0},
    {"OutlineColour_", 0},
    {"ColourStyle_", 0},
    {"Width_", 0},
    {"VarName_", 0},
    {"ValueFraction_", 0},
    {"Colour0_", 0},
    {"Colour1_", 0},
    {"ZoomLimits", 0},
    {"Enable_", 0},
    {"ClippingBounds", 0},
    {"Dim_", 0},
    {"FreeWord5", 0},
    {"Connection_", 0},
    {"ConnectionNode_", 0},
    {"Zoomable", 0},
    {"SymbolModule", 0},
    {"LayerModule", 0},
    {"IgnoreMaxModule", 0},
    {"ModuleDef", 0},
    {"Invocation", 0},
    {"CompositeObject", 0},
    {"KeepShape_", 0},
    {"InteractionWindowAttr_", 0},
    {"Title_", 0},
    {"Class_", 0},
    {"Timeout_", 0},
    {"Displayed_", 0},
    {"HRoot_", 0},
    {"VisibleTitle_", 0},
    {"Resizable_", 0},
    {"MaintainRatio_", 0},
    {"AlwaysOnTop_", 0},
    {"VisibleScrollBars_", 0},
    {"UndefWindow_", 0},
    {"NewWindow_", 0},
    {"ToggleWindow_", 0},
    {"DeleteWindow_", 0},
    {"EditFile_", 0},
    {"Path_", 0},
    {"RelativePos_", 0},
    {"Protected_", 0},
    {"Internal_ChangeTime_", 0},
    {"External_ChangeTime_", 0},
    {"Firmware_Number_", 0},
    {"ProductMask_", 0},
    {"Non_Expandable_", 0},
    {"Invisible_", 0},
    {"ModuleCode", 0},
    {"GroupConn", 0},
    {"CheckSum_", 0},
    {"IntObjPickButton", 0},
    {"ProcedureInteract", 0},
    {"LitString", 0},
    {"SeqTimer", 0},
    {"SeqTimerCheck", 0},
    {"SeqControl", 0},
    {"Duration_Value", 0},
    {"Time_Value", 0},
    {"Module_In_View", 0},
    {"Value_Changed", 0},
    {"Event_Text_", 0},
    {"Event_Tag_", 0},
    {"Event_Severity_", 0},
    {"Event_Class_", 0},
    {"Disable_", 0},
    {"Format_String_", 0},
    {"Grid", 0},
    {"Key_", 0},
    {"ComBut_", 0},
    {"ComButProc_", 0},
    {"OptBut_", 0},
    {"CheckBox_", 0},
    {"TextBox_", 0},
    {"Visible_", 0},
    {"Abs_", 0},
    {"Relative_", 0},
    {"Value_", 0},
    {"Decimal_", 0},
    {"Digits_", 0},
    {"NoOf_", 0},
    {"SetVal_", 0},
    {"SetApp_", 0},
    {"Two_Layers_", 0},
    {"Layer_", 0},
    {"Bool_Value", 0},
    {"Int_Value", 0},
    {"Real_Value", 0},
    {"String_Value", 0},
    {"Alt_Text", 0},
    {"Enable_Delay", 0},
    {"OK_Variable", 0},
    {"Cancel_Variable", 0},
    {"Non_Zoomable", 0},
    {"LayerLimit_", 0},
    {"GenComposite_", 0},
    {"AlarmList_", 0},
    {"BarGraph_", 0},
    {"HistoryGraph_", 0},
    {"StringTable_", 0},
    {"PathTable_", 0},
    {"StringTableList_", 0},
    {"Expression_", 0},
    {"Horizontal_", 0},
    {"Vertical_", 0},
    {"BarAxis_", 0},
    {"Bar_", 0},
    {"BarLimit_", 0},
    {"HistoryAxis_", 0},
    {"HistoryCurve_", 0},
    {"HistoryLimit_", 0},
    {"HistoryRuler_", 0},
    {"RangeUpperLimit_", 0},
    {"RangeLowerLimit_", 0},
    {"RefAxisPos_", 0},
    {"IndexVar_", 0},
    {"LimitValue_", 0},
    {"ResetToDefault_", 0},
    {"TimeRange_", 0},
    {"StartTime_", 0},
    {"TimeOffset_", 0},
    {"RunningStart_", 0},
    {"RelativeTime_", 0},
    {"Unit_", 384},
    {"EnableJournalRange_", 385},
    {"EnableControlRange_", 386},
    {"JournalNode_", 387},
    {"JournalName_", 388},
    {"JournalTag_", 389},
    {"EnableJournal_", 390},
    {"Samples_", 391},
    {"Duration_", 392},
    {"EventMarking_", 393},
    {"CurveMode_", 394},
    {"CurveStatistics_", 395},
    {"CurveColor_", 396},
    {"FrameColor_", 397},
    {"NumValues_", 398},
    {"Height_", 399},
    {"Ticks_", 400},
    {"Fixed_", 401},
    {"GridColor_", 402},
    {"EditPos_", 403},
    {"DurationGraph_", 404},
    {"VAxisRef_", 405},
    {"CurveRef_", 406},
    {"SyntaxVersion_", 408},
    {"OfficialDate_", 409},
    {"ChangedDate_", 410},
    {"ProductVersion_", 411},
    {"FileName_", 412},
    {"FileHistory_", 413},
    {"UniqueIdentifier_", 414},
    {"Password_", 415},
};

bool IsDigitChar(unsigned char ch) {
    return ch >= '0' && ch <= '9';
}

bool IsHexDigit(unsigned char ch) {
    return std::isxdigit(ch) != 0;
}

unsigned char Upper(unsigned char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 'a' + 'A') : ch;
}

unsigned char At(std::string_view text, size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

size_t CountDigits(std::string_view text, size_t at) {
    size_t n = 0;
    while (IsDigitChar(At(text, at + n)))
        ++n;
    return n;
}

// Digits of a radix with single underscores between them.
size_t MatchDigitRun(std::string_view text, size_t at, int radix) {
    auto isDigit = [radix](unsigned char ch) {
        if (radix == 16)
            return IsHexDigit(ch);
        return ch >= '0' && ch < '0' + radix;
    };
    if (!isDigit(At(text, at)))
        return 0;
    size_t n = 1;
    for (;;) {
        if (isDigit(At(text, at + n)))
            ++n;
        else if (At(text, at + n) == '_' && isDigit(At(text, at + n + 1)))
            n += 2;
        else
            return n;
    }
}

int32_t SymbolOfWord(const WordRule& rule) {
    return rule.symbol != 0 ? rule.symbol : LookupSymbol(rule.text);
}

} // namespace

bool IsIecLetter(unsigned char ch) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
        return true;
    if (ch == 140 || ch == 156 || ch == 159 || ch == 255)
        return true;
    return (ch >= 192 && ch <= 253) && ch != 208 && ch != 215 && ch != 222 && ch != 240 && ch != 247;
}

size_t MatchIdentifier(std::string_view text, size_t at) {
    size_t n = 0;
    if (IsIecLetter(At(text, at))) {
        n = 1;
    } else {
        while (At(text, at + n) == '_')
            ++n;
        if (n == 0 || !(IsIecLetter(At(text, at + n)) || IsDigitChar(At(text, at + n))))
            return 0;
        ++n;
    }
    for (;;) {
        const unsigned char ch = At(text, at + n);
        if (!(IsIecLetter(ch) || IsDigitChar(ch) || ch == '_'))
            return n;
        ++n;
    }
}

size_t MatchDecimalInteger(std::string_view text, size_t at) {
    return MatchDigitRun(text, at, 10);
}

size_t MatchInteger(std::string_view text, size_t at) {
    const size_t decimal = MatchDecimalInteger(text, at);
    if (decimal == 0)
        return 0;
    const std::string_view base = text.substr(at, decimal);
    if (At(text, at + decimal) == '#') {
        int radix = 0;
        if (base == "2")
            radix = 2;
        else if (base == "8")
            radix = 8;
        else if (base == "10")
            radix = 10;
        else if (base == "16")
            radix = 16;
        if (radix != 0) {
            const size_t digits = MatchDigitRun(text, at + decimal + 1, radix);
            if (digits > 0)
                return decimal + 1 + digits;
        }
    }
    return decimal;
}

size_t MatchReal(std::string_view text, size_t at) {
    const size_t whole = MatchDecimalInteger(text, at);
    if (whole == 0 || At(text, at + whole) != '.')
        return 0;
    const size_t fraction = MatchDecimalInteger(text, at + whole + 1);
    if (fraction == 0)
        return 0;
    size_t n = whole + 1 + fraction;
    const unsigned char e = At(text, at + n);
    if (e == 'E' || e == 'e') {
        size_t sign = (At(text, at + n + 1) == '+' || At(text, at + n + 1) == '-') ? 1 : 0;
        const size_t exponent = MatchDecimalInteger(text, at + n + 1 + sign);
        if (exponent > 0)
            n += 1 + sign + exponent;
    }
    return n;
}

size_t MatchString(std::string_view text, size_t at) {
    if (At(text, at) != '\'')
        return 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\'')
            return i + 1 - at;
        if (ch == '\n' || ch == '\r')
            return 0;
    }
    return 0;
}

size_t MainScanner::MatchGuid() const {
    static constexpr size_t kGroups[] = {8, 4, 4, 4, 12};
    const std::string_view text = Input();
    size_t n = Position();
    for (size_t g = 0; g < std::size(kGroups); ++g) {
        if (g > 0) {
            if (At(text, n) != '-')
                return 0;
            ++n;
        }
        for (size_t i = 0; i < kGroups[g]; ++i, ++n)
            if (!IsHexDigit(At(text, n)))
                return 0;
    }
    return n - Position();
}

size_t MainScanner::MatchDuration() const {
    static constexpr const char* kUnits[] = {"d", "h", "m", "s", "ms"};
    const std::string_view text = Input();
    const size_t start = Position();
    size_t n = start + (At(text, start) == '-' ? 1 : 0);
    size_t end = 0;
    size_t nextUnit = 0;
    while (nextUnit < std::size(kUnits)) {
        const size_t digits = CountDigits(text, n);
        if (digits == 0)
            break;
        size_t p = n + digits;
        bool fraction = false;
        if (At(text, p) == '.' && CountDigits(text, p + 1) > 0) {
            p += 1 + CountDigits(text, p + 1);
            fraction = true;
        }
        // The longest unit allowed here: "ms" before "m".
        size_t unit = std::size(kUnits);
        for (size_t u = std::size(kUnits); u-- > nextUnit;) {
            const size_t len = std::strlen(kUnits[u]);
            bool same = true;
            for (size_t i = 0; i < len; ++i)
                same = same && Upper(At(text, p + i)) == Upper(static_cast<unsigned char>(kUnits[u][i]));
            if (same && (unit == std::size(kUnits) || len > std::strlen(kUnits[unit])))
                unit = u;
        }
        if (unit == std::size(kUnits))
            break;
        n = p + std::strlen(kUnits[unit]);
        end = n;
        nextUnit = unit + 1;
        if (fraction)
            break; // only the last part carries a fraction
    }
    return end == 0 ? 0 : end - start;
}

size_t MainScanner::MatchDateAndTime() const {
    static constexpr const char kShape[] = "dddd-dd-dd-dd:dd:dd";
    const std::string_view text = Input();
    const size_t start = Position();
    for (size_t i = 0; i < sizeof(kShape) - 1; ++i) {
        const unsigned char ch = At(text, start + i);
        if (kShape[i] == 'd' ? !IsDigitChar(ch) : ch != static_cast<unsigned char>(kShape[i]))
            return 0;
    }
    size_t n = sizeof(kShape) - 1;
    if (At(text, start + n) == '.' && IsDigitChar(At(text, start + n + 1))) {
        ++n;
        for (size_t i = 0; i < 3 && IsDigitChar(At(text, start + n)); ++i)
            ++n;
    }
    return n;
}

size_t MainScanner::MatchPunctuation(int32_t& symbol) const {
    const unsigned char ch = Peek();
    const unsigned char next = Peek(1);
    if (ch == '=' && next == '>') {
        symbol = 302;
        return 2;
    }
    if (ch == ':' && next == '=') {
        symbol = 303;
        return 2;
    }
    static constexpr std::pair<char, int32_t> kSingle[] = {
        {'(', 12}, {')', 13},  {'.', 14},  {'<', 15},  {'>', 16},  {'=', 19},  {'+', 21},
        {'-', 22}, {'[', 212}, {']', 213}, {',', 304}, {':', 305}, {';', 306}, {'"', 307},
    };
    for (const auto& [c, s] : kSingle) {
        if (ch == static_cast<unsigned char>(c)) {
            symbol = s;
            return 1;
        }
    }
    return 0;
}

size_t MainScanner::MatchWord(int32_t& symbol) const {
    const std::string_view text = Input();
    const size_t start = Position();
    auto matches = [&](const char* word, bool anyCase) {
        const size_t len = std::strlen(word);
        for (size_t i = 0; i < len; ++i) {
            const unsigned char ch = At(text, start + i);
            const unsigned char w = static_cast<unsigned char>(word[i]);
            if (anyCase ? Upper(ch) != Upper(w) : ch != w)
                return false;
        }
        return true;
    };
    // Rules 5 to 8 in order; a longer match wins, an equal one stays with the earlier rule.
    size_t best = 0;
    auto consider = [&](const WordRule& rule, bool anyCase) {
        const size_t len = std::strlen(rule.text);
        if (len > best && matches(rule.text, anyCase)) {
            best = len;
            symbol = SymbolOfWord(rule);
        }
    };
    for (const WordRule& rule : kAnyCaseWords)
        consider(rule, true);
    consider(WordRule{"batch", 230}, false);
    for (const WordRule& rule : kCapitalWords)
        consider(rule, false);
    for (const WordRule& rule : kExactWords)
        consider(rule, false);
    return best;
}

size_t MainScanner::MatchLiteral(int32_t& symbol) const {
    const std::string_view text = Input();
    const size_t at = Position();
    size_t best = 0;
    auto consider = [&](size_t len, int32_t s) {
        if (len > best) {
            best = len;
            symbol = s;
        }
    };
    if (Peek() == '\'')
        consider(1, kSymLoneApostrophe);
    consider(MatchInteger(text, at), kSymInteger);
    consider(MatchReal(text, at), kSymReal);
    consider(MatchIdentifier(text, at), kSymIdentifier);
    consider(MatchString(text, at), kSymString);
    return best;
}

bool MainScanner::SkipComment() {
    // "(#" (with one blank) nests with "(*#" ... "#)"; "(*" runs to the first "*)".
    const bool nested = Peek(1) == '#';
    Skip(2);
    if (nested && Peek() == ' ')
        Skip();
    int depth = 1;
    while (!AtEnd()) {
        if (Peek() == '\n' || (Peek() == '\r' && Peek(1) == '\n')) {
            SkipLayout();
            continue;
        }
        if (nested) {
            if (Peek() == '(' && Peek(1) == '*' && Peek(2) == '#') {
                Skip(3);
                ++depth;
                continue;
            }
            if (Peek() == '#' && Peek(1) == ')') {
                Skip(2);
                if (--depth == 0)
                    return true;
                continue;
            }
        } else if (Peek() == '*' && Peek(1) == ')') {
            Skip(2);
            return true;
        }
        Skip();
    }
    return false;
}

int32_t MainScanner::Lex() {
    for (;;) {
        token_.clear();
        if (AtEnd())
            return 0;
        if (SkipLayout())
            continue;
        if (Peek() == '(' && (Peek(1) == '#' || Peek(1) == '*')) {
            const size_t start = Position();
            if (!SkipComment()) {
                midConstruct_ = true;
                return 0;
            }
            token_.assign(Input().substr(start, Position() - start));
            return kSymComment;
        }
        // The longest match; of equal ones the earlier rule.
        size_t best = 0;
        int32_t symbol = kSymUnknownChar;
        auto consider = [&](size_t len, int32_t s) {
            if (len > best) {
                best = len;
                symbol = s;
            }
        };
        consider(MatchGuid(), kSymGuid);
        consider(MatchDuration(), kSymDuration);
        consider(MatchDateAndTime(), kSymDateAndTime);
        int32_t s = 0;
        size_t len = MatchPunctuation(s);
        consider(len, s);
        len = MatchWord(s);
        consider(len, s);
        len = MatchLiteral(s);
        consider(len, s);
        Take(best == 0 ? 1 : best);
        return symbol;
    }
}
