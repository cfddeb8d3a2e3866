#include "source/DataLayer/cc_objects/Base/config_file.h"

#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "runtime/base/codepage.h"
#include "runtime/base/codepage_language.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/text/small_helpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace os = platform::os;

namespace {

constexpr int kSectionNameSize = 12;
constexpr int kTextBuffer = 1000;
constexpr int kTextMaximum = 999;

struct ConfigReader {
    FILE* file = nullptr;
    bool sectionEnded = false;
    bool wrapped = false;
    std::string fileName;
    int32_t line = 1;
    int32_t searchStartLine = 1;
    char sectionName[kSectionNameSize + 1] = "            ";
};

ConfigReader reader;

int Peek() {
    int c = std::getc(reader.file);
    if (c != EOF)
        std::ungetc(c, reader.file);
    return c;
}

// Skips the rest of the current line and its newline; false at the end of the file.
bool SkipLine() {
    int c;
    while ((c = std::getc(reader.file)) != EOF && c != '\n') {
    }
    if (c == '\n')
        ++reader.line;
    return Peek() != EOF;
}

void WarnBeyondSection() {
    mPrint(1, "Attempt to read beyond config section %s", reader.sectionName);
}

// A line that is neither data, comment, header nor empty: reported and left for the next skip.
void WarnSkippedLine(int first) {
    std::string text(1, static_cast<char>(first));
    int c;
    while ((c = std::getc(reader.file)) != EOF && c != '\n')
        text += static_cast<char>(c);
    if (c == '\n')
        std::ungetc(c, reader.file);
    std::string shown;
    for (char ch : text)
        shown += ch == '\t' ? std::string("<TAB>") : std::string(1, ch);
    // The line's number and file lead the engineer to the damaged line.
    mPrint(1, "Config section %s\n   - Line with non-blank first character skipped:\n%s\n   - %s, line %d\n",
           reader.sectionName, shown.c_str(), reader.fileName.c_str(), static_cast<int>(reader.line));
}

// The next character of a value with its escapes, continuing over a backslash at the end of a line;
// 0 at the end of the line, of the section or of the file.
int ReadValueChar() {
    for (;;) {
        if (reader.sectionEnded)
            return 0;
        int c = std::getc(reader.file);
        if (c == EOF)
            return 0;
        if (c == '\n') {
            std::ungetc(c, reader.file);
            return 0;
        }
        if (c != '\\')
            return c;
        int escaped = std::getc(reader.file);
        if (escaped == EOF || escaped == '\n') {
            if (escaped == '\n')
                std::ungetc(escaped, reader.file);
            NextConfigLine();
            continue;
        }
        if (escaped == 'n') {
            // A blank right after "\n" only separates it from the text.
            if (Peek() == ' ')
                std::getc(reader.file);
            return 13;
        }
        if (escaped == 't')
            return '\t';
        return escaped;
    }
}

void SetSectionName(const char* name) {
    std::memset(reader.sectionName, ' ', kSectionNameSize);
    size_t length = std::min<size_t>(std::strlen(name), kSectionNameSize);
    std::memcpy(reader.sectionName, name, length);
    reader.sectionName[kSectionNameSize] = '\0';
}

std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string Lowered(const char* text) {
    std::string result = text ? text : "";
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// The reader as the older modules of the system services read the file (colour table, simple names).
class SystemConfigReader final : public ConfigFileReader {
public:
    // Found sections are positioned at their first data line.
    bool FindConfigSection(const char* name) override {
        uint8_t found = 0;
        ::FindConfigSection(name, &found);
        if (found)
            ::NextConfigLine();
        return found != 0;
    }
    bool NextConfigLine() override {
        if (!reader.file || reader.sectionEnded)
            return false;
        ::NextConfigLine();
        return !reader.sectionEnded && Peek() != EOF;
    }
    FILE* ConfigFileStream() override { return ::ConfigFileStream(); }
    // The value of the current data line, then on to the next; nil once the section has no more.
    pString ReadConfigTextAlloc() override {
        if (!reader.file || reader.sectionEnded || Peek() == EOF)
            return nullptr;
        pString text = nullptr;
        ::ReadConfigTextAlloc(&text);
        ::NextConfigLine();
        return text;
    }
};

SystemConfigReader systemReader;

} // namespace

namespace config_detail {

bool OpenConfigFile(const char* programPath, const char* language) {
    CloseConfig();
    // The "data" folder nearest to the program, looking upwards from its folder.
    std::string folder = FolderOf(programPath ? programPath : "");
    bool found = false;
    while (!folder.empty()) {
        if (os::IsDirectory(folder + "/data")) {
            folder += "/data";
            found = true;
            break;
        }
        std::string parent = FolderOf(folder);
        if (parent.empty())
            break;
        folder = parent;
    }
    SetSectionName("");
    reader.sectionEnded = false;
    // The installation's files are named in lower case.
    reader.fileName = found ? folder + "/config_" + Lowered(language).substr(0, 10) : std::string();
    if (found && os::IsRegularFile(reader.fileName))
        reader.file = std::fopen(reader.fileName.c_str(), "r");
    if (!reader.file) {
        reader.fileName = folder + "/config_enu";
        if (os::IsRegularFile(reader.fileName))
            reader.file = std::fopen(reader.fileName.c_str(), "r");
    }
    if (!reader.file)
        return false;
    std::rewind(reader.file);
    reader.line = 1;
    reader.wrapped = false;
    SetConfigFileReader(&systemReader);
    return true;
}

const char* ConfigFileName() {
    return reader.fileName.c_str();
}

int32_t ConfigLineNumber() {
    return reader.line;
}

} // namespace config_detail

void InitConfig() {
    const char* language = GetLanguageAbbreviation(GetSystemLanguageId());
    std::string program = os::ExecutablePath();
    if (config_detail::OpenConfigFile(program.c_str(), language ? language : "enu"))
        return;
    mPrint(2, "CONFIGHAND: InitConfig - Config file not found.");
    os::ErrorBeep();
    ShowSystemMessageBox("Config file not found. The program will terminate.", "Error", MessageBoxIcon::Error,
                         true);
    // A start that cannot go on does not end as a success.
    FatalExit(1, false);
}

// Module initialisation opened the file; the reader serves the session from the top of it. A file that
// was closed since is opened again under the name found then.
void OpenConfigFileReader() {
    if (!reader.file && !reader.fileName.empty() && os::IsRegularFile(reader.fileName))
        reader.file = std::fopen(reader.fileName.c_str(), "r");
    if (!reader.file)
        return;
    std::rewind(reader.file);
    reader.line = 1;
    reader.wrapped = false;
    reader.sectionEnded = false;
    SetConfigFileReader(&systemReader);
}

void CloseConfig() {
    if (reader.file)
        std::fclose(reader.file);
    reader.file = nullptr;
    if (GetConfigFileReader() == &systemReader)
        SetConfigFileReader(nullptr);
}

FILE* ConfigFileStream() {
    return reader.file;
}

void FindConfigSection(const char* name, uint8_t* found) {
    *found = 0;
    if (!reader.file)
        return;
    SetSectionName(name);
    size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] == ' ')
        --length;
    reader.searchStartLine = reader.line;
    reader.wrapped = false;
    // The search ends once the wrapped pass is back where it started, by line or by position: the
    // line count alone may never come round again (a search that starts at the end of the file, or
    // after readers that took lines without counting them), and a second wrap ends it in any case.
    const long startOffset = std::ftell(reader.file);
    while (!*found && (!reader.wrapped ||
                       (reader.line < reader.searchStartLine && std::ftell(reader.file) < startOffset))) {
        if (reader.sectionEnded || Peek() == '.') {
            if (!reader.sectionEnded)
                std::getc(reader.file);
            reader.sectionEnded = false;
            size_t matched = 0;
            int c = std::getc(reader.file);
            while (matched < length && c != EOF &&
                   ToUpperChar(static_cast<uint8_t>(c)) == ToUpperChar(static_cast<uint8_t>(name[matched]))) {
                ++matched;
                c = std::getc(reader.file);
            }
            if (matched == length && (c == '\n' || c == '\t' || c == ' '))
                *found = 1;
            if (c == '\n')
                std::ungetc(c, reader.file);
            if (*found)
                break;
        }
        if (!SkipLine()) {
            if (reader.wrapped)
                break;
            std::rewind(reader.file);
            reader.line = 1;
            reader.wrapped = true;
        }
    }
    if (!*found)
        mPrint(1, "Config section %s not found", name);
}

void NextConfigLine() {
    if (!reader.file)
        return;
    if (reader.sectionEnded) {
        WarnBeyondSection();
        return;
    }
    for (;;) {
        if (!SkipLine())
            return;
        int first = std::getc(reader.file);
        if (first == '\n') {
            std::ungetc(first, reader.file);
            continue;
        }
        if (first == '.') {
            reader.sectionEnded = true;
            return;
        }
        if (first == ' ')
            return;
        if (first == '!')
            continue;
        WarnSkippedLine(first);
    }
}

void ReadConfigText(pString* target, uint8_t allocate) {
    char buffer[kTextBuffer];
    int length = 0;
    if (reader.sectionEnded) {
        WarnBeyondSection();
    } else if (reader.file) {
        while (length < kTextBuffer) {
            int c = ReadValueChar();
            if (c == 0)
                break;
            buffer[length++] = static_cast<char>(c);
        }
    }
    if (length > kTextMaximum)
        length = kTextMaximum;
    if (allocate) {
        pString text = __NewString(0, length);
        std::memcpy(StringTextPtr(text), buffer, static_cast<size_t>(length));
        SetStringLength(text, length);
        *target = text;
        return;
    }
    pString text = *target;
    if (text == nullptr)
        return;
    length = std::min<int>(length, StringMaxLength(text));
    std::memcpy(StringTextPtr(text), buffer, static_cast<size_t>(length));
    SetStringLength(text, length);
}

void ReadConfigTextAlloc(pString* target) {
    ReadConfigText(target, 1);
}

void ReadConfigChar(char* character) {
    *character = reader.file != nullptr ? static_cast<char>(ReadValueChar()) : '\0';
}

namespace {

// The rest of the current line, raw; the file stays before its newline.
std::string ConfigRestOfLine() {
    std::string text;
    if (!reader.file || reader.sectionEnded)
        return text;
    int c;
    while ((c = std::getc(reader.file)) != EOF && c != '\n')
        text += static_cast<char>(c);
    if (c == '\n')
        std::ungetc(c, reader.file);
    return text;
}

// Positions on the section's first data line; false when the section is missing.
bool ConfigFirstDataLine(const char* name) {
    uint8_t found = 0;
    FindConfigSection(name, &found);
    if (!found)
        return false;
    NextConfigLine();
    return true;
}

} // namespace

int32_t GetConfigInt(const char* name) {
    int value = 0;
    if (ConfigFirstDataLine(name))
        std::sscanf(ConfigRestOfLine().c_str(), "%d", &value);
    return value;
}

float GetConfigFloat(const char* name) {
    float value = 0.0F;
    if (ConfigFirstDataLine(name))
        std::sscanf(ConfigRestOfLine().c_str(), "%g", &value);
    return value;
}

void GetConfigText(const char* name, pString* target) {
    if (ConfigFirstDataLine(name))
        ReadConfigText(target, 1);
}

void GetConfigTextIfSet(const char* name, pString* target) {
    if (target == nullptr || *target == nullptr)
        return;
    if (ConfigFirstDataLine(name))
        ReadConfigText(target, 0);
}
