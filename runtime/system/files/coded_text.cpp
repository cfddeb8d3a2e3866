#include "runtime/system/files/coded_text.h"

#include "platform/os/file_system.h"
#include "runtime/base/cstring.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_objects.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace os = platform::os;

namespace {

constexpr uint8_t kHeaderByte = 0x80;
constexpr uint8_t kEscape = 1;
constexpr uint8_t kEndOfData = 4;
constexpr uint8_t kCarriageReturn = 13;
constexpr int32_t kDataBytes = 100;
constexpr int32_t kRecordBytes = kDataBytes + 1;
constexpr int32_t kMaxLine = 999;
// Fixed values of the format: the key's step, and the first key of version-3 writers.
constexpr uint8_t kKeyStep = 53;
constexpr uint8_t kInitialKey = 77;
// Padding after the end mark, which readers never look at.
constexpr uint8_t kPadding = ' ';

} // namespace

struct CodedStream {
    FILE* stream = nullptr;
    bool coded = false;
    bool writing = false;
    int32_t version = 0;
    uint8_t key = 0;
    uint8_t record[kRecordBytes] = {};
    int32_t position = 0;
    // Decoding: an escape byte came before the next character.
    bool escape = false;
    // The end-of-data character was read.
    bool ended = false;
    // A write failed, or the input is no coded text.
    bool failed = false;
};

namespace {

void AdvanceKey(CodedStream* s) {
    s->key = static_cast<uint8_t>((s->key + kKeyStep) & 0x7F);
}

bool WriteCodedRecord(CodedStream* s) {
    s->record[kDataBytes] = '\n';
    if (std::fwrite(s->record, 1, kRecordBytes, s->stream) != static_cast<size_t>(kRecordBytes))
        s->failed = true;
    s->position = 0;
    return !s->failed;
}

bool PutByte(CodedStream* s, uint8_t byte) {
    s->record[s->position++] = byte;
    return s->position < kDataBytes || WriteCodedRecord(s);
}

bool PutCoded(CodedStream* s, uint8_t c) {
    AdvanceKey(s);
    if (c == '\n')
        c = kCarriageReturn;
    if (c > 127 && s->version >= 3 && !PutByte(s, kEscape))
        return false;
    uint8_t b = static_cast<uint8_t>(s->key ^ c);
    if (b < 32)
        b |= 0x80;
    return PutByte(s, b);
}

// Loads the next record; false when the records have run out or the record is broken.
bool LoadRecord(CodedStream* s) {
    if (std::fread(s->record, 1, kDataBytes, s->stream) != static_cast<size_t>(kDataBytes))
        return false;
    // Records end in a line feed; files written in a text mode elsewhere carry a carriage return first.
    int end = std::fgetc(s->stream);
    if (end == '\r')
        end = std::fgetc(s->stream);
    if (end != '\n') {
        s->failed = true;
        return false;
    }
    s->position = 0;
    return true;
}

// The next decoded character; -1 at the end of the data or of the records.
int GetCoded(CodedStream* s) {
    for (;;) {
        if (s->position >= kDataBytes && !LoadRecord(s))
            return -1;
        uint8_t b = s->record[s->position++];
        if (b == kEscape) {
            s->escape = true;
            continue;
        }
        AdvanceKey(s);
        uint8_t c = static_cast<uint8_t>((b ^ s->key) & 0x7F);
        if (s->escape)
            c |= 0x80;
        s->escape = false;
        if (c == kEndOfData) {
            s->ended = true;
            return -1;
        }
        return c == kCarriageReturn ? '\n' : c;
    }
}

// One line with its line feed into line. False at the end of the text: for a coded source the end
// mark or the end of its records (the line then is not complete and is dropped); for a plain one the
// end of the file, with a last line without a line feed still delivered.
bool ReadLine(CodedStream* s, std::string& line) {
    line.clear();
    if (s->coded) {
        for (;;) {
            int c = GetCoded(s);
            if (c < 0)
                return false;
            line += static_cast<char>(c);
            if (c == '\n')
                return true;
        }
    }
    // Plain text as a text-mode read gives it: a carriage return before a line feed is dropped.
    while (line.size() < static_cast<size_t>(kMaxLine)) {
        int c = std::fgetc(s->stream);
        if (c == EOF)
            return !line.empty();
        if (c == '\r') {
            int next = std::fgetc(s->stream);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, s->stream);
        }
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return true;
}

bool WriteCodedLine(CodedStream* s, const std::string& line) {
    if (!s->coded) {
        if (std::fwrite(line.data(), 1, line.size(), s->stream) != line.size())
            s->failed = true;
        return !s->failed;
    }
    for (char ch : line) {
        uint8_t c = static_cast<uint8_t>(ch);
        if (c == kEndOfData) {
            mPrint(2, "Coded file: the text holds the character 4, which the coded form cannot carry");
            s->failed = true;
            return false;
        }
        if (!PutCoded(s, c))
            return false;
    }
    return true;
}

} // namespace

namespace {

// A coded or plain stream over an open file, which it owns from here on.
CodedStream* AttachCodedStream(FILE* stream, bool writing, bool coded) {
    CodedStream* s = new (std::nothrow) CodedStream;
    if (!s) {
        std::fclose(stream);
        return nullptr;
    }
    s->stream = stream;
    s->writing = writing;
    s->position = kDataBytes;
    if (writing) {
        s->coded = coded;
        if (coded) {
            s->version = kCodedTextVersion;
            s->key = kInitialKey;
            s->position = 0;
            std::fprintf(stream, "%c %d.%d\n", kHeaderByte, s->version, static_cast<int>(s->key));
        }
        return s;
    }

    char header[kMaxLine + 1];
    int version = 0;
    int key = 0;
    bool valid = true;
    if (std::fgets(header, sizeof header, stream) && static_cast<uint8_t>(header[0]) == kHeaderByte &&
        header[1] == ' ' && std::sscanf(header + 2, "%d.%d", &version, &key) == 2 && version != 0)
        valid = version > 0 && key >= 0 && key <= 127;
    else
        version = 0;
    if (!valid || (version == 0 && coded)) {
        std::fclose(stream);
        delete s;
        return nullptr;
    }
    if (version == 0) {
        std::rewind(stream);
    } else {
        s->coded = true;
        s->version = version;
        s->key = static_cast<uint8_t>(key);
    }
    return s;
}

} // namespace

CodedStream* OpenCodedStream(const char* path, const char* mode) {
    if (!path || !mode)
        return nullptr;
    bool writing = std::strchr(mode, 'w') != nullptr;
    FILE* stream = std::fopen(os::NativePath(path).c_str(), writing ? "w" : "r");
    return stream ? AttachCodedStream(stream, writing, std::strchr(mode, 'C') != nullptr) : nullptr;
}

int32_t CloseCodedStream(CodedStream* s) {
    if (!s)
        return 0;
    if (s->writing && s->coded) {
        AdvanceKey(s);
        s->record[s->position] = static_cast<uint8_t>((kEndOfData ^ s->key) | 0x80);
        std::memset(s->record + s->position + 1, kPadding, static_cast<size_t>(kDataBytes - s->position - 1));
        WriteCodedRecord(s);
    }
    bool closed = std::fclose(s->stream) == 0;
    bool ok = !s->writing || (closed && !s->failed);
    delete s;
    return ok ? 1 : 0;
}

namespace {

// Copies the text from one stream to the other and closes both; 1 when all of it was carried.
int32_t Transcode(CodedStream* in, CodedStream* out, const char* source) {
    if (!in || !out) {
        CloseCodedStream(in);
        CloseCodedStream(out);
        return 0;
    }
    std::string line;
    line.reserve(kMaxLine + 1);
    bool more = true;
    while (more) {
        more = ReadLine(in, line);
        if (!more && in->coded && !in->ended)
            break; // records that run out leave their last line incomplete
        if (!line.empty() && !WriteCodedLine(out, line))
            break;
    }
    bool ok = !in->failed && !out->failed && !std::ferror(in->stream) && (!in->coded || in->ended);
    if (in->coded && !in->ended && !in->failed)
        mPrint(2, "Coded file %s ends without its end mark", source);
    if (in->failed)
        mPrint(2, "Coded file %s is damaged", source);
    int32_t closedIn = CloseCodedStream(in);
    int32_t closedOut = CloseCodedStream(out);
    return ok && closedIn && closedOut ? 1 : 0;
}

} // namespace

int32_t TranscodeFile(const char* source, const char* target, bool decode) {
    CodedStream* in = OpenCodedStream(source, decode ? "rC" : "r");
    if (!in)
        return 0;
    return Transcode(in, OpenCodedStream(target, decode ? "w" : "wC"), source);
}

int32_t DecodeFileToText(const char* source, std::string& text) {
    text.clear();
    CodedStream* in = OpenCodedStream(source, "rC");
    if (!in)
        return 0;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = ::open_memstream(&buffer, &size);
    int32_t ok = Transcode(in, memory ? AttachCodedStream(memory, true, false) : nullptr, source);
    if (buffer) {
        if (ok)
            text.assign(buffer, size);
        std::free(buffer);
    }
    return ok;
}

int32_t EncodeText(std::string_view text, std::string& coded) {
    coded.clear();
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = ::open_memstream(&buffer, &size);
    CodedStream* out = memory ? AttachCodedStream(memory, true, true) : nullptr;
    int32_t ok = 0;
    if (out && text.empty()) {
        ok = CloseCodedStream(out);
    } else if (out) {
        FILE* plain = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
        ok = Transcode(plain ? AttachCodedStream(plain, false, false) : nullptr, out, "(text)");
    }
    if (buffer) {
        if (ok)
            coded.assign(buffer, size);
        std::free(buffer);
    }
    return ok;
}

int32_t TranscodeFile(const CString& source, const CString& target, bool decode) {
    return TranscodeFile(source.GetString(), target.GetString(), decode);
}

int32_t CopyScrambledFile(const CString& source, const CString& target, int32_t unscramble) {
    return TranscodeFile(source, target, unscramble == 1);
}

bool IsCodedFile(const CountedString* name, const char* extension) {
    FILE* stream = OpenNamedFile(name, extension, kFileModeRead, 0);
    if (!stream)
        return false;
    int first = std::fgetc(stream);
    FileObjClose(&stream);
    return first == kHeaderByte;
}

namespace {

bool DecodeForFiles(const char* codedPath, std::string& plain) {
    return DecodeFileToText(codedPath, plain) == 1;
}

bool EncodeForFiles(const std::string& plain, std::string& coded) {
    return EncodeText(plain, coded) == 1;
}

} // namespace

void RegisterCodedFileCoding() {
    CodedFileCodec codec;
    codec.encode = EncodeForFiles;
    codec.decode = DecodeForFiles;
    SetCodedFileCodec(codec);
}
