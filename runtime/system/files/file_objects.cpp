#include "runtime/system/files/file_objects.h"

#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/os/replacement_file.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/settings.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os = platform::os;

namespace {

// The longest setting value taken into a name, and the longest default extension.
constexpr size_t kSettingValueMax = 255;
constexpr size_t kBackupNameBufferSize = 256;
// A setting whose value refers to itself would be replaced for ever; resolution gives up after this
// many replacements.
constexpr int kMaxReferenceReplacements = 100;
constexpr char kCodedOpenLabel[] = "OpenNamedFile CODED FILE";
constexpr char kControlSystemLog[] = "ControlSystemLog.log";

struct FilesState {
    void* list = nullptr;
    int32_t count = 0;
    std::string workingFolder;
    bool merge = true;
    bool mergeLog = false;
    std::string debugFolder;
    FILE* console = nullptr;
    std::string defaultExtension;
    int32_t coding = kFileCodingPlain;
    int32_t codedVersion = 3;
    int32_t status = kFileStatusOk;
    int32_t sizeMark = -1;
    bool sizeWatch = false;
    FileOpenSchedulingPoint schedulingPoint = nullptr;
    CodedFileCodec codec;
};

FilesState g;

// Guards the record list against opens and closes on other threads.
std::recursive_mutex& ListMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::string FileObjectSetting(const char* name) {
    const char* value = GetEnvRef(name);
    return value ? std::string(value) : std::string();
}

std::string CountedTextCopy(const CountedString* s) {
    return s ? std::string(StringTextPtr(s), StringLength(s)) : std::string();
}

// Case-sensitive match where "*" stands for any text.
bool WildcardMatches(const char* pattern, const char* text) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text) {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == *text) {
            ++pattern;
            ++text;
        } else if (star) {
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool IsControllerLogName(const std::string& name) {
    for (const char* pattern : {"Controller_*_*_*_*.log", "CI_*_*_*_*.log", "BackupCPU_*_*_*_*.log"})
        if (WildcardMatches(pattern, name.c_str()))
            return true;
    return false;
}

// A write that replaces its file at the close.
struct PendingWrite {
    // A write with backup: the stream's own file, beside the target.
    os::ReplacementFile replacement;
    // A coded write: a second descriptor of the plain text in memory, read back at the close.
    int plainText = -1;
    bool backup = false;
    ~PendingWrite() {
        if (plainText >= 0)
            ::close(plainText);
    }
};

// Pending writes by their record; under the list lock.
std::map<const FileObj*, std::unique_ptr<PendingWrite>>& PendingWrites() {
    static std::map<const FileObj*, std::unique_ptr<PendingWrite>> writes;
    return writes;
}

// A file in memory that goes away with its last descriptor; -1 when none can be made.
int MemoryFile() {
    return ::memfd_create("plain text", MFD_CLOEXEC);
}

std::string ReadDescriptor(int fd, bool& ok) {
    std::string text;
    char buffer[16384];
    ok = ::lseek(fd, 0, SEEK_SET) == 0;
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n >= 0;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

void EnsureInitialised() {
    if (!g.list)
        InitFiles();
}

FileObj* FindRecord(const char* path) {
    for (void* e = First(g.list); e; e = SuccElem(e)) {
        FileObj* record = static_cast<FileObj*>(e);
        if (std::strcmp(StringTextPtr(record->name), path) == 0)
            return record;
    }
    return nullptr;
}

FileObj* NewFileObjText(const std::string& name, bool expand) {
    EnsureInitialised();
    if (name.size() >= kFileNameBufferSize) {
        g.status = kFileStatusUnresolved;
        return nullptr;
    }
    char buffer[kFileNameBufferSize];
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    if (!GetFileName(buffer, expand)) {
        g.status = kFileStatusUnresolved;
        return nullptr;
    }
    std::lock_guard guard(ListMutex());
    if (FileObj* record = FindRecord(buffer))
        return record;
    FileObj* record = nullptr;
    NewElemOfType(0, &record, vFileObj);
    record->name = __CreateString(0, buffer);
    record->descriptorRef = nullptr;
    record->stream = nullptr;
    record->mode = 0;
    IntoAfter(record, g.list);
    ++g.count;
    return record;
}

FileObj* FindByStream(FILE* stream) {
    for (void* e = First(g.list); e; e = SuccElem(e))
        if (static_cast<FileObj*>(e)->stream == stream)
            return static_cast<FileObj*>(e);
    return nullptr;
}

FileObj* FindByDescriptor(const int32_t* descriptor) {
    for (void* e = First(g.list); e; e = SuccElem(e))
        if (static_cast<FileObj*>(e)->descriptorRef == descriptor)
            return static_cast<FileObj*>(e);
    return nullptr;
}

std::string WithExtension(const CountedString* name, const char* extension) {
    std::string full = CountedTextCopy(name);
    if (extension) {
        full += '.';
        full += extension;
    }
    return full;
}

const char* DefaultExtension() {
    return g.defaultExtension.empty() ? nullptr : g.defaultExtension.c_str();
}

void LogCodedFailure(const std::string& path, int err) {
    if (err != 0)
        mPrint(0, "FILES Error: %s : %s %s", kCodedOpenLabel, path.c_str(),
               os::WinErrorText(os::WinErrorFromErrno(err)));
    else
        mPrint(0, "FILES : %s : %s", kCodedOpenLabel, path.c_str());
}

// Moves a backup into place, or copies it when it cannot be moved.
void MoveOrCopy(const std::string& from, const std::string& to) {
    if (os::MoveFileReplace(from, to) != os::kErrorSuccess)
        os::CopyFileReplace(from, to);
}

// The name of backup n, or empty when it would not fit its buffer.
std::string BackupName(const char* path, int n) {
    std::string name = std::string(path) + "_bak" + static_cast<char>('0' + n);
    return name.size() < kBackupNameBufferSize ? name : std::string();
}

bool RootOf(const std::string& folder, std::string& root) {
    if (folder.size() > 1 && folder[1] == ':') {
        root = folder.substr(0, 2);
        return true;
    }
    if (folder.size() > 1 && os::IsPathSeparator(folder[0]) && os::IsPathSeparator(folder[1])) {
        size_t server = folder.find_first_of("\\/", 2);
        if (server == std::string::npos)
            return false;
        size_t share = folder.find_first_of("\\/", server + 1);
        root = share == std::string::npos ? folder : folder.substr(0, share + 1);
        return true;
    }
    // A folder of this file system starts at its root "/", which a root-relative name already holds.
    if (!folder.empty() && os::IsPathSeparator(folder[0])) {
        root.clear();
        return true;
    }
    return false;
}

bool IsAbsoluteName(const std::string& name) {
    return (name.size() > 1 && name[1] == ':') ||
           (name.size() > 1 && os::IsPathSeparator(name[0]) && os::IsPathSeparator(name[1]));
}

// The folder with "..\" steps of the name applied; the name loses them.
void ApplyParentSteps(std::string& result, std::string& name) {
    while (name.size() >= 3 && name[0] == '.' && name[1] == '.' && os::IsPathSeparator(name[2])) {
        name.erase(0, 3);
        if (!result.empty() && os::IsPathSeparator(result.back()))
            result.pop_back();
        size_t cut = result.find_last_of("\\/");
        result.resize(cut == std::string::npos ? 0 : cut + 1);
    }
}

// The separator a folder already uses, so that joined paths keep one style.
char SeparatorOf(const std::string& folder) {
    return folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos
               ? '\\'
               : os::kPathSeparator;
}

FILE* OpenStream(const std::string& path, const char* mode) {
    return std::fopen(os::NativePath(path).c_str(), mode);
}

// Backups of a file about to be replaced: the older ones move up by one, and the file becomes
// backup 1 while it stays in place (a second name of it, else a copy) until the new one replaces it.
void PushBackupsKeepingFile(const std::string& path) {
    std::string oldest = BackupName(path.c_str(), 9);
    if (!oldest.empty())
        os::DeleteFile(oldest);
    for (int n = 8; n >= 1; --n) {
        std::string from = BackupName(path.c_str(), n), to = BackupName(path.c_str(), n + 1);
        if (!from.empty() && !to.empty())
            MoveOrCopy(from, to);
    }
    std::string newest = BackupName(path.c_str(), 1);
    std::string native = os::NativePath(path);
    if (newest.empty() || !os::IsRegularFile(native))
        return;
    std::string backup = os::NativePath(newest);
    ::unlink(backup.c_str());
    struct stat st;
    bool link = ::lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (!link || ::link(native.c_str(), backup.c_str()) != 0)
        os::CopyFileReplace(native, backup);
}

// A write with backup: the stream writes a file beside the target.
FILE* OpenReplacement(const FileObj* record, const std::string& path) {
    auto write = std::make_unique<PendingWrite>();
    if (write->replacement.Begin(path) != os::kErrorSuccess)
        return nullptr;
    int fd = write->replacement.TakeDescriptor();
    FILE* stream = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!stream) {
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    write->backup = true;
    PendingWrites()[record] = std::move(write);
    return stream;
}

// A coded write: the stream writes the plain text into memory; the close codes it into the file.
FILE* OpenCodedWrite(const FileObj* record, bool backup) {
    auto write = std::make_unique<PendingWrite>();
    int fd = MemoryFile();
    if (fd < 0)
        return nullptr;
    write->plainText = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    FILE* stream = write->plainText >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    write->backup = backup;
    PendingWrites()[record] = std::move(write);
    return stream;
}

// A coded read: the file decoded into memory, and a stream reading that.
FILE* OpenCodedRead(const std::string& path) {
    std::string plain;
    if (!g.codec.decode || !g.codec.decode(path.c_str(), plain)) {
        LogCodedFailure(path, 0);
        return nullptr;
    }
    int fd = MemoryFile();
    FILE* stream = fd >= 0 ? ::fdopen(fd, "w+") : nullptr;
    if (!stream) {
        LogCodedFailure(path, errno);
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    if (std::fwrite(plain.data(), 1, plain.size(), stream) != plain.size() || std::fflush(stream) != 0) {
        LogCodedFailure(path, errno);
        std::fclose(stream);
        return nullptr;
    }
    std::rewind(stream);
    return stream;
}

// After a complete close: the new file takes the old one's place, the backups rotated first.
bool FinishReplacement(const std::string& path, int32_t mode, PendingWrite& write) {
    os::ReplacementFile coded;
    os::ReplacementFile& replacement = mode == kFileModeCodedWrite ? coded : write.replacement;
    if (mode == kFileModeCodedWrite) {
        bool read = false;
        std::string plain = ReadDescriptor(write.plainText, read);
        std::string codedText;
        if (!read || !g.codec.encode || !g.codec.encode(plain, codedText) ||
            coded.Begin(path) != os::kErrorSuccess || coded.Write(codedText) != os::kErrorSuccess) {
            mPrint(3, "ERROR Coding file: FileObjClose %s", path.c_str());
            return false;
        }
    }
    if (write.backup)
        PushBackupsKeepingFile(path);
    return replacement.Commit() == os::kErrorSuccess;
}

} // namespace

void InitFiles() {
    std::lock_guard guard(ListMutex());
    if (!g.list)
        __NewList(0, &g.list);
    ElementSizeTable[vFileObj] = sizeof(FileObj);
    g.count = Cardinality(g.list);
    std::string current = os::CurrentDirectory();
    if (current.empty())
        mPrint(3, "FILES Error could not get working dir");
    else
        g.workingFolder = current + os::kPathSeparator;
    g.merge = GetEnvRef("BLDisableFilenameMerge") == nullptr;
    g.mergeLog = GetEnvRef("BLLogFilenameMerge") != nullptr;
    const char* debugFolder = GetEnvRef("KwDebugDir");
    g.debugFolder = debugFolder != nullptr ? debugFolder : "";
    if (!g.console)
        g.console = std::fopen("/dev/tty", "we");
    g.defaultExtension.clear();
    g.coding = kFileCodingPlain;
    g.codedVersion = 3;
    g.status = kFileStatusOk;
}

const std::string& FilesDebugFolder() {
    return g.debugFolder;
}

bool GetFileName(char* name, bool expand) {
    if (!name)
        return false;
    std::string text(name, strnlen(name, kFileNameBufferSize - 1));
    std::string controllerLog;
    if (IsControllerLogName(text)) {
        controllerLog = text;
        text = kControlSystemLog;
    }
    if (expand) {
        for (int replacements = 0;; ++replacements) {
            size_t first = text.find('%');
            if (first == std::string::npos)
                break;
            size_t second = text.find('%', first + 1);
            if (second == std::string::npos) {
                mPrint(1, "FILES: FindEnvVar error %s %12d %12d", text.c_str(), static_cast<int>(first + 1),
                       static_cast<int>(text.size()));
                break;
            }
            if (replacements == kMaxReferenceReplacements || text.size() > 64 * kFileNameBufferSize) {
                mPrint(1, "FILES: FindEnvVar error %s %12d %12d", text.c_str(), static_cast<int>(first + 1),
                       static_cast<int>(text.size()));
                return false;
            }
            std::string setting = text.substr(first + 1, second - first - 1);
            std::string value = setting.empty()
                                    ? std::string()
                                    : FileObjectSetting(setting.c_str()).substr(0, kSettingValueMax);
            text.replace(first, second - first + 1, value);
        }
        if (const char* value = GetEnvRef(text.c_str()))
            text = value;
    }
    // Doubled separators are dropped, but a leading pair (a network path) stays.
    for (size_t i = 2; i + 1 < text.size(); ++i)
        if (os::IsPathSeparator(text[i]) && os::IsPathSeparator(text[i + 1]))
            text.erase(i + 1, 1);
    if (!controllerLog.empty()) {
        size_t tail = sizeof kControlSystemLog - 1;
        text.resize(text.size() >= tail ? text.size() - tail : 0);
        text += controllerLog;
    }
    if (g.merge && expand) {
        char merged[kFileNameBufferSize];
        if (!MergePaths(g.workingFolder.c_str(), text.c_str(), merged)) {
            mPrint(3, "Error merging \"%s\" + \"%s\"", g.workingFolder.c_str(), text.c_str());
            mPrint(3, "MergePaths returns ERROR");
            return false;
        }
        if (g.mergeLog)
            mPrint(3, "Merge \"%s\" + \"%s\" = \"%s\"", g.workingFolder.c_str(), text.c_str(), merged);
        text = merged;
    }
    if (text.size() >= kFileNameBufferSize)
        return false;
    std::memcpy(name, text.c_str(), text.size() + 1);
    return true;
}

bool MergePaths(const char* folderText, const char* nameText, char* out) {
    if (!folderText || !nameText || !out || std::strlen(folderText) >= kFileNameBufferSize ||
        std::strlen(nameText) >= kFileNameBufferSize)
        return false;
    std::string folder = folderText, name = nameText, result;
    if (folder.empty()) {
        result = name;
    } else if (name.empty()) {
        result = folder;
    } else if (IsAbsoluteName(name)) {
        result = name;
    } else if (os::IsPathSeparator(name[0])) {
        if (!RootOf(folder, result))
            return false;
        result += name;
    } else {
        result = folder;
        if (!os::IsPathSeparator(result.back()))
            result += SeparatorOf(folder);
        if (result.size() == 3 && result[1] == ':')
            result.pop_back();
        ApplyParentSteps(result, name);
        result += name;
    }
    if (result.size() >= kFileNameBufferSize)
        return false;
    std::memcpy(out, result.c_str(), result.size() + 1);
    return true;
}

bool MergePathStrings(const CountedString* folderString, const CountedString* nameString, pString out) {
    if (!folderString || !nameString || !out)
        return false;
    std::string folder = CountedTextCopy(folderString), name = CountedTextCopy(nameString), result;
    if (folder.empty()) {
        result = name;
    } else if (name.empty()) {
        result = folder;
    } else if (IsAbsoluteName(name) || name.find(':', 2) != std::string::npos) {
        result = name;
    } else if (os::IsPathSeparator(name[0])) {
        // Root-relative names are refused, except under this file system's root, where they are
        // absolute paths.
        std::string root;
        if (!RootOf(folder, root) || !root.empty() || (folder.size() > 1 && os::IsPathSeparator(folder[1])))
            return false;
        result = name;
    } else {
        result = folder;
        char separator = SeparatorOf(folder);
        if (!os::IsPathSeparator(result.back()))
            result += separator;
        if (result.size() == 3 && result[1] == ':')
            result.pop_back();
        ApplyParentSteps(result, name);
        if (result.empty() || !os::IsPathSeparator(result.back()))
            result += separator;
        result += name;
    }
    if (result.size() > StringMaxLength(out))
        return false;
    BufferToString(result.data(), static_cast<int32_t>(result.size()), out);
    return true;
}

bool ResolveFileName(const CountedString* name, pString out) {
    if (!out)
        return false;
    ClearString(out);
    ClearDefaultExtension();
    std::string text = CountedTextCopy(name);
    if (text.size() >= kFileNameBufferSize)
        return false;
    char buffer[kFileNameBufferSize];
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    if (!GetFileName(buffer, true))
        return false;
    size_t length = std::strlen(buffer);
    size_t fits = length <= StringMaxLength(out) ? length : StringMaxLength(out);
    std::memcpy(StringTextPtr(out), buffer, fits);
    SetStringLength(out, static_cast<int32_t>(fits));
    return fits == length;
}

FileObj* NewFileObj(const CountedString* name, bool expand) {
    return NewFileObjText(CountedTextCopy(name), expand);
}

bool DeleteFileObj(FileObj** record) {
    if (!record || !*record)
        return false;
    std::lock_guard guard(ListMutex());
    FileObj* r = *record;
    if (r->descriptorRef || r->stream)
        return false;
    TakeOut(r);
    --g.count;
    DeleteString(&r->name);
    FreeElem(record);
    return true;
}

int32_t FileObjCount() {
    return g.count;
}

int32_t GetFileResult() {
    switch (g.status) {
    case kFileStatusOk:
        return 1;
    case kFileStatusEndOfFile:
        return -51;
    case kFileStatusUnresolved:
        g.status = -49;
        return -1;
    default:
        return -50;
    }
}

int32_t LastFileStatus() {
    return g.status;
}

void SetFileStatus(int32_t status) {
    g.status = status;
}

const char* GetDefaultExtension() {
    return DefaultExtension();
}

FILE* OpenNamedFile(const CountedString* name, const char* extension, int32_t mode, int32_t flags) {
    // Give way before the record is made: its slots must not change hands while this thread waits.
    if (g.schedulingPoint)
        g.schedulingPoint();
    std::lock_guard guard(ListMutex());
    FileObj* record = NewFileObjText(WithExtension(name, extension), (flags & kFileFlagNoExpand) == 0);
    if (!record)
        return nullptr;
    std::string path = StringTextPtr(record->name);
    FILE* stream = nullptr;
    switch (mode) {
    case kFileModeRead:
        stream = OpenStream(path, "r");
        break;
    case kFileModeWrite:
        if (flags & kFileFlagBackup)
            stream = OpenReplacement(record, path);
        else
            stream = OpenStream(path, "w");
        break;
    case kFileModeCodedWrite:
        if (!g.codec.encode) {
            LogCodedFailure(path, 0);
            break;
        }
        stream = OpenCodedWrite(record, flags == kFileFlagBackup);
        break;
    case kFileModeCodedRead:
        stream = OpenCodedRead(path);
        break;
    case kFileModeAppend:
        if (flags & kFileFlagBackup)
            HandleFileVersion(1, path.c_str());
        stream = OpenStream(path, "a");
        break;
    default:
        break;
    }
    if (stream) {
        record->stream = stream;
        record->mode = mode;
        g.status = kFileStatusOk;
    } else {
        g.status = kFileStatusFailed;
    }
    DeleteFileObj(&record);
    return stream;
}

void OpenNamedFileAppend(FILE** stream, const CountedString* name) {
    *stream = OpenNamedFile(name, DefaultExtension(), kFileModeAppend, 0);
}

void OpenFileForRead(FILE** stream, const CountedString* name) {
    int32_t coding = g.coding;
    g.coding = kFileCodingPlain;
    *stream = nullptr;
    if (coding == kFileCodingPlain)
        *stream = OpenNamedFile(name, DefaultExtension(), kFileModeRead, 0);
    else if (coding == kFileCodingCoded)
        *stream = OpenNamedFile(name, DefaultExtension(), kFileModeCodedRead, 0);
}

void OpenFileForWrite(FILE** stream, const CountedString* name) {
    int32_t coding = g.coding;
    g.coding = kFileCodingPlain;
    *stream = nullptr;
    if (coding == kFileCodingPlain)
        *stream = OpenNamedFile(name, DefaultExtension(), kFileModeWrite, kFileFlagBackup);
    else if (coding == kFileCodingCoded)
        *stream = OpenNamedFile(name, DefaultExtension(), kFileModeCodedWrite, kFileFlagBackup);
}

void FileObjClose(FILE** stream) {
    if (!stream || !*stream) {
        g.status = kFileStatusFailed;
        return;
    }
    std::lock_guard guard(ListMutex());
    FileObj* record = FindByStream(*stream);
    if (!record) {
        g.status = kFileStatusFailed;
        return;
    }
    // The stream is gone after fclose even when it fails; a failure means its last data did not
    // reach the disk (a full disk), which the status tells.
    bool closed = std::fclose(record->stream) == 0;
    record->stream = nullptr;
    record->descriptorRef = nullptr;
    int32_t status = closed ? kFileStatusOk : kFileStatusFailed;
    auto pending = PendingWrites().find(record);
    if (pending != PendingWrites().end()) {
        std::unique_ptr<PendingWrite> write = std::move(pending->second);
        PendingWrites().erase(pending);
        if (!closed || !FinishReplacement(StringTextPtr(record->name), record->mode, *write))
            status = kFileStatusFailed;
    }
    DeleteFileObj(&record);
    g.status = status;
    *stream = nullptr;
}

void FileObjCloseReset(FILE** stream) {
    FileObjClose(stream);
    g.coding = kFileCodingPlain;
}

int32_t ReadTextLine(FILE* stream, pString line) {
    if (!stream || std::feof(stream)) {
        g.status = kFileStatusEndOfFile;
        return g.status;
    }
    char buffer[256];
    if (!std::fgets(buffer, sizeof buffer, stream)) {
        g.status = kFileStatusEndOfFile;
        return g.status;
    }
    size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n')
        --length;
    // Text written on the other system ends its lines with a carriage return as well.
    if (length > 0 && buffer[length - 1] == '\r')
        --length;
    if (line)
        BufferToString(buffer, static_cast<int32_t>(length), line);
    g.status = kFileStatusOk;
    return g.status;
}

int32_t WriteString(FILE* stream, const CountedString* text) {
    std::string line = CountedTextCopy(text) + "\n";
    if (!stream || std::fwrite(line.data(), 1, line.size(), stream) != line.size()) {
        mPrint(3, "WriteString error");
        g.status = kFileStatusFailed;
        return -1;
    }
    return 1;
}

int32_t WriteStringItem(FILE* stream, const CountedString* text) {
    std::string item = CountedTextCopy(text);
    if (item.empty())
        return 1;
    if (!stream || std::fwrite(item.data(), 1, item.size(), stream) != item.size()) {
        mPrint(3, "WriteStringItem error");
        g.status = kFileStatusFailed;
        return -1;
    }
    return 1;
}

void RewindFile(FILE** stream) {
    g.status = stream && *stream && std::fseek(*stream, 0, SEEK_SET) == 0 ? kFileStatusOk : kFileStatusFailed;
}

int32_t OpenBinFile(int32_t* descriptor, const CountedString* name, const char* extension, int32_t mode,
                    int32_t flags) {
    *descriptor = -1;
    std::string full = CountedTextCopy(name);
    if (full.size() >= kFileNameBufferSize) {
        mPrint(2, "File path to long '%s'", full.c_str());
        g.status = kFileStatusFailed;
        return -1;
    }
    if (extension) {
        full += '.';
        full += extension;
    } else if (!g.defaultExtension.empty()) {
        full += '.';
        full += g.defaultExtension;
    }
    std::lock_guard guard(ListMutex());
    FileObj* record = NewFileObjText(full, (flags & kFileFlagNoExpand) == 0);
    if (!record)
        return -1;
    std::string path = StringTextPtr(record->name);
    std::string native = os::NativePath(path);
    int fd = -1;
    if (mode == kFileModeRead) {
        fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    } else if (mode == kFileModeWrite) {
        size_t cut = native.find_last_of('/');
        if (cut != std::string::npos && cut > 0)
            os::CreateDirectories(native.substr(0, cut));
        if (flags == kFileFlagBackup)
            HandleFileVersion(1, path.c_str());
        fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    }
    *descriptor = fd;
    if (fd >= 0) {
        record->descriptorRef = descriptor;
        record->mode = mode;
        g.status = kFileStatusOk;
    } else {
        g.status = kFileStatusFailed;
    }
    DeleteFileObj(&record);
    return fd;
}

int32_t OpenBinFileForRead(int32_t* descriptor, const CountedString* name) {
    return OpenBinFile(descriptor, name, nullptr, kFileModeRead, 0);
}

int32_t OpenBinFileForWrite(int32_t* descriptor, const CountedString* name, int32_t flags) {
    return OpenBinFile(descriptor, name, nullptr, kFileModeWrite, flags);
}

void BinFileObjClose(int32_t* descriptor) {
    std::lock_guard guard(ListMutex());
    FileObj* record = descriptor ? FindByDescriptor(descriptor) : nullptr;
    if (!record) {
        g.status = kFileStatusFailed;
        return;
    }
    bool closed = ::close(*descriptor) == 0;
    record->descriptorRef = nullptr;
    record->stream = nullptr;
    DeleteFileObj(&record);
    g.status = closed ? kFileStatusOk : kFileStatusFailed;
}

void FileObjReadBytes(const int32_t* descriptor, void* buffer, int32_t* count) {
    if (!descriptor || *descriptor <= 0 || !count || *count <= 0)
        return;
    ssize_t n;
    do {
        n = ::read(*descriptor, buffer, static_cast<size_t>(*count));
    } while (n < 0 && errno == EINTR);
    *count = static_cast<int32_t>(n);
}

void FileObjWriteBytes(const int32_t* descriptor, const void* data, int32_t* count) {
    if (!descriptor || *descriptor <= 0 || !count || *count <= 0)
        return;
    ssize_t n;
    do {
        n = ::write(*descriptor, data, static_cast<size_t>(*count));
    } while (n < 0 && errno == EINTR);
    *count = static_cast<int32_t>(n);
}

int32_t FileObjWriteBytes(const int32_t* descriptor, const void* data, int32_t count) {
    FileObjWriteBytes(descriptor, data, &count);
    return count;
}

void GetFileLength(int32_t descriptor, int32_t* length) {
    if (descriptor == 0) {
        *length = 0;
        return;
    }
    uint64_t size = 0;
    if (os::DescriptorSize(descriptor, size) != os::kErrorSuccess)
        *length = -1;
    else
        *length = size > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(size);
}

void SetDefaultExtension(const CountedString* extension) {
    g.defaultExtension = CountedTextCopy(extension).substr(0, kSettingValueMax);
}

void ClearDefaultExtension() {
    g.defaultExtension.clear();
}

void SetFileCoding(int32_t state) {
    g.coding = state;
}

void HandleFileVersion(int32_t operation, const char* path) {
    if (!path)
        return;
    switch (operation) {
    case 1: {
        std::string oldest = BackupName(path, 9);
        if (!oldest.empty())
            os::DeleteFile(oldest);
        for (int n = 8; n >= 1; --n) {
            std::string from = BackupName(path, n), to = BackupName(path, n + 1);
            if (!from.empty() && !to.empty())
                MoveOrCopy(from, to);
        }
        std::string newest = BackupName(path, 1);
        if (!newest.empty())
            MoveOrCopy(path, newest);
        break;
    }
    case 2:
    case 4: {
        if (operation == 4)
            os::DeleteFile(path);
        std::string newest = BackupName(path, 1);
        if (!newest.empty())
            MoveOrCopy(newest, path);
        for (int n = 2; n <= 9; ++n) {
            std::string from = BackupName(path, n), to = BackupName(path, n - 1);
            if (!from.empty() && !to.empty())
                MoveOrCopy(from, to);
        }
        break;
    }
    case 3:
        for (int n = 9; n >= 1; --n) {
            std::string backup = BackupName(path, n);
            if (backup.empty()) {
                mPrint(2, "File path longer then %d characters. File path='%s%s%c'",
                       static_cast<int>(kBackupNameBufferSize), path, "_bak", static_cast<char>('0' + n));
                g.status = kFileStatusFailed;
                return;
            }
            os::DeleteFile(backup);
        }
        break;
    default:
        break;
    }
}

FILE* OpenSessionLogFile() {
    std::string path = FileObjectSetting("sessionlog");
    if (path.empty())
        path = "Session.log";
    HandleFileVersion(1, path.c_str());
    FILE* stream = OpenStream(path, "w");
    g.sizeMark = 0;
    if (stream) {
        std::fflush(stdout);
        std::fflush(stderr);
        os::RedirectStandardStreams(fileno(stream));
    }
    return stream;
}

void InitLogSizeWatch() {
    if (g.sizeMark < 0)
        return;
    uint64_t size = 0;
    if (!os::DescriptorIsRegularFile(STDOUT_FILENO) ||
        os::DescriptorSize(STDOUT_FILENO, size) != os::kErrorSuccess)
        return;
    g.sizeWatch = true;
    g.sizeMark = size > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(size);
}

void CheckLogSize(int32_t maximum) {
    if (!g.sizeWatch)
        return;
    uint64_t size = 0;
    if (os::DescriptorSize(STDOUT_FILENO, size) != os::kErrorSuccess)
        return;
    const uint64_t mark = static_cast<uint64_t>(g.sizeMark);
    bool tooLarge = size > static_cast<uint64_t>(maximum > 0 ? maximum : 0) || size >= (uint64_t{1} << 32);
    if (!tooLarge || size <= 4 * mark)
        return;
    std::fflush(stdout);
    if (os::TruncateDescriptor(STDOUT_FILENO, mark) != os::kErrorSuccess)
        return;
    // Writing goes on at the cut, not at the old end (which would leave a hole).
    os::SeekDescriptor(STDOUT_FILENO, mark);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    mPrint(3, "\nW %4d-%02d-%02d %02d:%02d:%02d  The File was truncated! size %lld\n", local.tm_year + 1900,
           local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
           static_cast<long long>(size));
    if (100 * static_cast<int64_t>(mark) < maximum &&
        os::DescriptorSize(STDOUT_FILENO, size) == os::kErrorSuccess)
        g.sizeMark = size > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(size);
}

void ViewSessionLogFile() {
    std::string log = FileObjectSetting("sessionlog").substr(0, kFileNameBufferSize - 1);
    std::string folder = FileObjectSetting("LogFilesDir").substr(0, kFileNameBufferSize - 1);
    // The desktop's opener shows the text in the user's editor.
    os::WinError error = os::StartDetachedProcess({"xdg-open", log}, folder);
    if (error != os::kErrorSuccess)
        mPrint(2, "ViewSessionLogFile failed. Error code: %d", static_cast<int>(error));
}

int32_t SessionLogSizeMark() {
    return g.sizeMark;
}

FILE* ConsoleStream() {
    return g.console;
}

void SetFileOpenSchedulingPoint(FileOpenSchedulingPoint point) {
    NoteHookSlot("SetFileOpenSchedulingPoint", point != nullptr);
    g.schedulingPoint = point;
}

void SetCodedFileCodec(const CodedFileCodec& codec) {
    NoteHookSlot("SetCodedFileCodec", true);
    g.codec = codec;
}

int32_t CodedFileFormatVersion() {
    return g.codedVersion;
}
