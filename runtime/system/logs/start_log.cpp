#include "runtime/system/logs/start_log.h"

#include "runtime/base/session_log.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/logs/system_log.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kWrapWidth = 77;

FILE*& Stream() {
    static FILE* stream = nullptr;
    return stream;
}

void WriteLine(const char* lead, const char* text, int length) {
    FILE* stream = Stream();
    if (stream == nullptr) {
        return;
    }
    std::fprintf(stream, "%s%.*s\n", lead, length, text);
}

} // namespace

void SplitStartLogLines(const char* text, int width, void (*piece)(const char*, int, void*), void* context) {
    const char* rest = text;
    int length = static_cast<int>(std::strlen(text));
    while (length > 0) {
        int cut = -1; // characters of this piece
        int skip = 0; // characters dropped after it
        const int limit = length < width ? length : width;
        for (int i = 0; i < limit; ++i) {
            if (rest[i] == '\r') {
                cut = i;
                skip = 1;
                break;
            }
        }
        if (cut < 0 && length <= width) {
            cut = length;
        }
        if (cut < 0) {
            int lastBlank = -1;
            int lastStop = -1;
            for (int i = 0; i < width; ++i) {
                if (rest[i] == ' ') {
                    lastBlank = i;
                } else if (rest[i] == '.') {
                    lastStop = i;
                }
            }
            if (lastStop >= 0 && lastStop - lastBlank > 10) {
                cut = lastStop + 1;
            } else if (lastBlank >= 0) {
                cut = lastBlank;
                skip = 1;
            } else {
                cut = width;
            }
        }
        piece(rest, cut, context);
        rest += cut + skip;
        length -= cut + skip;
    }
}

void StartLogOpen() {
    FILE*& stream = Stream();
    if (stream != nullptr) {
        StartLogWrite("StartLog", "Closing logfile.");
        FileObjClose(&stream);
        if (LastFileStatus() != kFileStatusOk) {
            mPrint(1, "STARTLOG : Not able to close StartLog file.");
        }
        stream = nullptr;
    }
    pStringHolder name("startlog");
    stream = OpenNamedFile(name.Get(), nullptr, kFileModeWrite, 0);
    if (stream == nullptr) {
        mPrint(1, "STARTLOG : Not able to open StartLog file.");
        return;
    }
    std::setvbuf(stream, nullptr, _IONBF, 0);
    StartLogWrite("StartLog", "Logfile created.");
}

void StartLogWrite(const char* source, const char* text) {
    FILE* stream = Stream();
    if (stream == nullptr) {
        return;
    }
    LocalTimeParts now{};
    char stamp[64];
    if (SystemLocalTime(&now)) {
        std::snprintf(stamp, sizeof stamp, "%4d-%02d-%02d %02d:%02d:%02d.%03d", now.year, now.month, now.day,
                      now.hour, now.minute, now.second, now.millisecond);
    } else {
        std::snprintf(stamp, sizeof stamp, "*** Not a valid Time ***");
    }
    std::fprintf(stream, "%s (%s) - %s\n", stamp, source != nullptr ? source : "",
                 text != nullptr ? text : "");
}

void StartLogSeparator() {
    FILE* stream = Stream();
    if (stream == nullptr) {
        return;
    }
    std::fprintf(stream, "\n%s\n\n", std::string(80, '#').c_str());
}

void StartLogIndented(const CountedString* text, bool marked) {
    if (Stream() == nullptr || text == nullptr) {
        return;
    }
    const char* lead = marked ? "*  " : "   ";
    SplitStartLogLines(
        StringTextPtr(text), kWrapWidth,
        [](const char* line, int length, void* context) {
            WriteLine(static_cast<const char*>(context), line, length);
        },
        const_cast<char*>(lead));
}

void StartLogIndentedLine(const CountedString* text, bool marked) {
    if (text != nullptr) {
        StartLogIndentedText(StringTextPtr(text), marked);
    }
}

void StartLogIndentedText(const char* text, bool marked) {
    if (text != nullptr) {
        WriteLine(marked ? "*  " : "   ", text, static_cast<int>(std::strlen(text)));
    }
}

bool IsStartLogOpen() {
    return Stream() != nullptr;
}

void CloseStartLog() {
    FILE*& stream = Stream();
    if (stream != nullptr) {
        FileObjClose(&stream);
        stream = nullptr;
    }
}
