#include "runtime/system/logs/sysvar_setup_file.h"

#include "platform/os/file_system.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/coded_text.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/files/named_file.h"

#include <cstring>

namespace os = platform::os;

namespace {

constexpr int32_t kMaxLineLength = 255;
const char* const kSetupFileName = "systemsetup.sys";

// The path a logical name resolves to; empty when it does not resolve.
std::string ResolveSetupPath(const char* name) {
    char buffer[kFileNameBufferSize];
    std::snprintf(buffer, sizeof buffer, "%s", name);
    return GetFileName(buffer, true) ? std::string(buffer) : std::string();
}

// Replaced as one step: a failed or killed write (a full disk, a crash) leaves the old file whole.
bool WriteNamed(const char* name, const char* extension, const std::string& content) {
    std::string logical = extension ? std::string(name) + "." + extension : std::string(name);
    std::string path = ResolveSetupPath(logical.c_str());
    os::WinError error = path.empty() ? os::kErrorInvalidName : os::WriteFileAtomically(path, content);
    if (error != os::kErrorSuccess)
        mPrint(1, "The file %s could not be written: %s", path.empty() ? logical.c_str() : path.c_str(),
               os::WinErrorText(error));
    return error == os::kErrorSuccess;
}

} // namespace

SetupFileReader::~SetupFileReader() {
    Close();
}

bool SetupFileReader::Open() {
    path_ = ResolveSetupPath(kSetupFileName);
    if (path_.empty() || !os::IsRegularFile(path_)) {
        return false;
    }
    pStringHolder logical(kSetupFileName);
    // A coded setup file is read through its plain copy.
    const int32_t mode = IsCodedFile(logical.Get(), nullptr) ? kFileModeCodedRead : kFileModeRead;
    stream_ = OpenNamedFile(logical.Get(), nullptr, mode, 0);
    return stream_ != nullptr;
}

bool SetupFileReader::ReadLine(std::string* line, bool* tooLong) {
    line->clear();
    *tooLong = false;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(stream_)) != EOF) {
        any = true;
        if (c == '\n') {
            break;
        }
        line->push_back(static_cast<char>(c));
    }
    if (!line->empty() && line->back() == '\r') {
        line->pop_back();
    }
    if (static_cast<int32_t>(line->size()) > kMaxLineLength) {
        *tooLong = true;
        line->resize(kMaxLineLength);
    }
    return any;
}

bool SetupFileReader::ReadPair(std::string* name, std::string* value, bool* malformed) {
    *malformed = false;
    if (stream_ == nullptr) {
        return false;
    }
    bool tooLong = false;
    if (!ReadLine(name, &tooLong)) {
        return false;
    }
    *malformed = tooLong;
    if (!ReadLine(value, &tooLong)) {
        value->clear();
        *malformed = true; // a name without its value line
        return true;
    }
    *malformed = *malformed || tooLong;
    return true;
}

void SetupFileReader::Close() {
    if (stream_ != nullptr) {
        FileObjClose(&stream_);
        stream_ = nullptr;
    }
}

bool SetupFileWritable() {
    pStringHolder name(kSetupFileName);
    return CanCreateNamedFile(name.Get());
}

void DumpSetupFileToLog(const char* path) {
    mPrint(0, "*** System setup dump ***");
    std::string content;
    if (os::ReadWholeFile(path, content, 16u * 1024u * 1024u) == os::kErrorSuccess) {
        size_t start = 0;
        while (start < content.size()) {
            size_t end = content.find('\n', start);
            if (end == std::string::npos) {
                end = content.size();
            }
            std::string line = content.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            mPrint(3, "%s", line.c_str());
            start = end + 1;
        }
    }
    mPrint(0, "Please send the file \"sysvardump\" to your system supplier's support.");
    const std::string target = ResolveSetupPath("sysvardump");
    if (!target.empty() && os::CopyFileReplace(path, target) != os::kErrorSuccess) {
        mPrint(1, "The system setup file could not be copied to %s", target.c_str());
    }
}

bool WriteSetupFile(const std::string& content) {
    return WriteNamed(kSetupFileName, nullptr, content);
}

bool WriteNamedTextFile(const char* name, const char* extension, const std::string& content) {
    return WriteNamed(name, extension, content);
}
