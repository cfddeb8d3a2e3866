#include "runtime/system/media/firmware_media.h"

#include "platform/os/file_system.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/settings.h"
#include "runtime/system/media/card_image.h"
#include "runtime/system/media/card_image_script.h"
#include "runtime/system/media/controller_image_services.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace os = platform::os;

namespace {

std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Formatted(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

struct CardFiles {
    const char* boot;
    const char* update;
    const char* index;
};
constexpr CardFiles kCFFiles = {"Boot860.exe", "cfup860.bin", "content.txt"};
constexpr CardFiles kSDFiles = {"Boot44x.exe", "cfup44x.bin", "content.txt"};

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The CPU among the root unit's children and its type; the text says why there is none.
const char* FindCpuType(ControlSystem* controller, HWTypeInfo*& type) {
    ControllerImageServices& services = GetControllerImageServices();
    type = nullptr;
    if (!controller)
        return "no control system defined";
    HWConfiguration* configuration = services.GetHWConfiguration(controller);
    if (!configuration)
        return "no HW configuration defined";
    CCO_HWUnit* root = services.GetHWRootUnit(configuration);
    if (!root)
        return "no HWUnit root object defined";
    int32_t count = services.GetChildCount(root);
    for (int32_t i = 0; i < count; ++i) {
        CCO_HWUnit* unit = services.GetChild(root, i);
        if (unit && services.IsCPU(unit)) {
            type = services.GetHWTypeInfo(unit);
            return type ? nullptr : "no HWTypeInfo defined for HWUnit";
        }
    }
    return "no CPU found";
}

std::string ScriptPath() {
    const char* folder = GetEnvRef("WorkingFolder");
    return folder ? std::string(folder) + "\\partscript.txt" : std::string();
}

// Copies a file of the firmware folder to the card's root; false with the reason in error.
bool CopyFromFirmwareFolder(char drive, const std::string& file, const char* noFolderText,
                            std::string& error) {
    const char* root = GetEnvRef("DefaultFWRoot");
    size_t length = root ? std::strlen(root) : 0;
    if (length > kFirmwareRootMax) {
        error = Formatted("file path for \"DefaultFWRoot\" to long, maxsize is %d",
                          static_cast<int>(kFirmwareRootMax));
        return false;
    }
    if (length == 0) {
        error = noFolderText;
        return false;
    }
    std::string source = std::string(root) + "\\" + file;
    std::string destination = std::string(1, drive) + ":\\" + file;
    mPrint(0, "Copying file: %s to %s", source.c_str(), destination.c_str());
    if (CopyFileToCardDrive(drive, source, file) != os::kErrorSuccess) {
        error =
            Formatted("copy file error, source: \"%s\", dest: \"%s\"", source.c_str(), destination.c_str());
        return false;
    }
    return true;
}

bool AddFilesToCard(char drive, ControlSystem* controller, const CardFiles& files) {
    bool ok = true;
    for (const char* file : {files.boot, files.update, files.index}) {
        mPrint(0, "Adding file %s", file);
        ok = AddFileToMedia(file, drive) && ok;
    }
    return WriteContentTarget(drive, controller) && ok;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The next place of the key where the code ends: "0x206" is not found in "0x2061".
size_t FindCode(const std::string& text, const std::string& key, size_t from) {
    for (size_t at = text.find(key, from); at != std::string::npos; at = text.find(key, at + 1)) {
        size_t end = at + key.size();
        if (end == text.size() || !(IsHexDigit(text[end]) || text[end] == 'x' || text[end] == 'X'))
            return at;
    }
    return std::string::npos;
}

} // namespace

bool CreateFirmwareMedia(ControlSystem* controller) {
    auto fail = [](const char* error) {
        mPrint(2, "Failed to to create firmware image: %s", error);
        return false;
    };
    CString choice;
    if (!GetControllerImageServices().SelectImageDrive(choice))
        return true;
    char drive = choice.IsEmpty() ? '\0' : choice[0];
    if (!IsDriveLetter(drive))
        return fail("illegal drive character selected");
    if (IsCFCard(controller)) {
        MediaSizeCheck size = CheckMediaSize(drive);
        if (!size.ok)
            return fail("disk size failure");
        if (!CreateDiskPartScript(drive, size.large))
            return fail("create script failure");
        if (!ExecuteDiskPartScript())
            return fail("execute script failure");
        if (!AddFilesToCF(drive, controller))
            return fail("copy file to CF failure");
    } else if (!AddFilesToSD(drive, controller)) {
        return fail("copy file to SD failure");
    }
    return true;
}

bool IsCFCard(ControlSystem* controller) {
    uint16_t type = GetCpuModuleType(controller);
    bool cf = type >= kFirstCFModuleType && type <= kLastCFModuleType;
    mPrint(0, cf ? "This is a CF card" : "This is no CF card");
    return cf;
}

uint16_t GetCpuModuleType(ControlSystem* controller) {
    HWTypeInfo* type = nullptr;
    if (const char* error = FindCpuType(controller, type)) {
        mPrint(2, "Failed to determine FW type, %s", error);
        return 0;
    }
    return GetControllerImageServices().GetModuleTypeCode(type);
}

bool GetCpuModuleTypeName(ControlSystem* controller, CString& name) {
    HWTypeInfo* type = nullptr;
    if (const char* error = FindCpuType(controller, type)) {
        mPrint(2, "Failed to determine module type, %s", error);
        return false;
    }
    name = GetControllerImageServices().GetHWTypeName(type);
    return true;
}

MediaSizeCheck CheckMediaSize(char drive) {
    char root[8];
    std::snprintf(root, sizeof root, "%c://", drive);
    mPrint(0, "Checking drive size for %s", root);
    uint64_t available = 0, total = 0, free = 0;
    if (CardDriveSizes(drive, available, total, free) != os::kErrorSuccess) {
        mPrint(2, "Failed to determine disk size: %s", root);
        return {};
    }
    auto high = [](uint64_t v) { return static_cast<unsigned>(v >> 32); };
    auto low = [](uint64_t v) { return static_cast<unsigned>(v & 0xFFFFFFFFu); };
    mPrint(0, "Total bytes is HighPart: %u, LowPart %u", high(total), low(total));
    mPrint(0, "Free bytes Bytes is HighPart: %u, LowPart %u", high(free), low(free));
    mPrint(0, "Bytes available is HighPart: %u, LowPart %u", high(available), low(available));
    return {total > kLargeMediaBytes, true};
}

std::array<char, kDiskPartScriptSize> DiskPartScript(char drive, bool large) {
    std::string text = Formatted("select volume %c\n", drive);
    if (large)
        text += "select partition 1\ndelete partition\ncreate partition primary size=1950\n";
    text += "select partition 1\nactive\nformat fs=FAT label=\"VexonM\" override\nexit\n";
    std::array<char, kDiskPartScriptSize> block{};
    std::memcpy(block.data(), text.data(), text.size());
    return block;
}

bool CreateDiskPartScript(char drive, bool large) {
    auto fail = [](const std::string& error) {
        mPrint(2, "CreateDiskPartScript failed: %s", error.c_str());
        return false;
    };
    std::array<char, kDiskPartScriptSize> block = DiskPartScript(drive, large);
    std::string path = ScriptPath();
    if (path.empty())
        return fail("No working folder defined");
    mPrint(0, "%s", "");
    mPrint(0, "Creating file:");
    mPrint(0, "%s", path.c_str());
    int fd = ::open(os::NativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail("Create file failed");
    mPrint(0, "Writing following text to partscript.txt: \n%s", block.data());
    size_t wrote = 0;
    while (wrote < block.size()) {
        ssize_t n = ::write(fd, block.data() + wrote, block.size() - wrote);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        wrote += static_cast<size_t>(n);
    }
    if (::close(fd) != 0)
        mPrint(2, "CloseHandle(hFile) failed.");
    if (wrote != block.size())
        return fail(Formatted("write to file failed, size:%d, wrote:%d", static_cast<int>(block.size()),
                              static_cast<int>(wrote)));
    return true;
}

bool ExecuteDiskPartScript() {
    auto fail = [](const std::string& error) {
        mPrint(2, "Failed to run DiskPart script: %s", error.c_str());
        return false;
    };
    std::string path = ScriptPath();
    if (path.empty())
        return fail("No working folder defined");
    std::string parameters = Formatted("/s \"%s\"", path.c_str());
    mPrint(0, "Executing shell command: diskpart.exe %s", parameters.c_str());
    // The script is carried out here, with the rights of the process; a card device the user may not
    // write is refused like a declined elevation.
    std::string script;
    if (os::WinError e = os::ReadWholeFile(os::NativePath(path), script, 65536))
        return fail(Formatted("Shell execute failed, system error code: %#x", e));
    if (os::WinError e = RunCardScript(script))
        return fail(Formatted("error appeared during format, error code: %#x", e));
    return true;
}

bool AddFilesToCF(char drive, ControlSystem* controller) {
    return AddFilesToCard(drive, controller, kCFFiles);
}

bool AddFilesToSD(char drive, ControlSystem* controller) {
    return AddFilesToCard(drive, controller, kSDFiles);
}

bool AddFileToMedia(const std::string& file, char drive) {
    std::string error;
    if (CopyFromFirmwareFolder(drive, file, "no firmware directory defined", error))
        return true;
    mPrint(2, "Failed to add %s to removable media: %s", file.c_str(), error.c_str());
    return false;
}

bool AddFirmwareToMedia(char drive, const std::string& file) {
    std::string error;
    if (CopyFromFirmwareFolder(drive, file, "no firmware directory installed", error))
        return true;
    mPrint(2, "Failed to add firmware to CF-card: %s", error.c_str());
    return false;
}

bool WriteContentTarget(char drive, ControlSystem* controller) {
    auto fail = [](const std::string& error) {
        mPrint(2, "Failed to add firmware file to CF-card: %s", error.c_str());
        return false;
    };
    std::string path = std::string(1, drive) + ":\\content.txt";
    mPrint(0, "Opening file: %s", path.c_str());
    std::unique_ptr<CardDriveFile> file;
    os::WinError e = CardDriveFile::Open(drive, "content.txt", file);
    mPrint(0, "and now reading from it.");
    std::string text;
    if (e == os::kErrorSuccess)
        e = file->Read(kContentReadMax, text);
    if (e != os::kErrorSuccess)
        return fail(Formatted("ReadFile content.txt failed, system error code: %#x", e));
    text.resize(std::strlen(text.c_str()));

    std::string row;
    if (!FindTargetRow(controller, text, row))
        return fail("failed to find matching target in content.txt");
    if ((e = file->WriteAtStart(row)) != os::kErrorSuccess)
        return fail(Formatted("WriteFile content.txt failed, system error code: %#x", e));
    if ((e = file->Close()) != os::kErrorSuccess)
        return fail(Formatted("CloseFile content.txt failed, system error code: %#x", e));

    std::string name;
    if (!GetFirmwareFileName(row, name))
        return fail(Formatted("no firmware file name in \"%s\"", row.c_str()));
    mPrint(0, "Adding firmware files to Media card");
    mPrint(0, "Drive: %c", drive);
    mPrint(0, "Firmware file: %s", name.c_str());
    if (!AddFirmwareToMedia(drive, name))
        return fail(Formatted("couldn't copy %s to drive %c", name.c_str(), drive));
    return true;
}

bool FindTargetRow(ControlSystem* controller, const std::string& text, std::string& row) {
    auto fail = [](const std::string& error) {
        mPrint(2, "Didn't find matching target in content.txt: %s", error.c_str());
        return false;
    };
    if (!controller)
        return fail("no control system");
    bool highIntegrity = GetControllerImageServices().IsHighIntegrityController(controller);
    uint16_t type = GetCpuModuleType(controller);
    std::string key = Formatted("%#x", type);
    if (text.empty())
        return fail("content.txt is empty");
    // Without a type the key would be "0", found in any row.
    if (type == 0)
        return fail(Formatted("no matching row for CPU moduletype %#x", type));

    for (size_t from = 0;;) {
        size_t at = FindCode(text, key, from);
        if (at == std::string::npos)
            return fail(Formatted("no matching row for CPU moduletype %#x", type));
        size_t lineFeed = text.find('\n', at);
        size_t end = lineFeed == std::string::npos ? text.size() : lineFeed;
        if (end - at > kTargetRowMax)
            return fail("module target description row too long");
        // The row keeps its line end: the control characters after it.
        while (end < text.size() && end - at < kTargetRowWithEndMax && text[end] >= 1 && text[end] <= 14)
            ++end;
        std::string candidate = text.substr(at, end - at);
        if ((candidate.find("HI") != std::string::npos) == highIntegrity) {
            row = std::move(candidate);
            return true;
        }
        if (lineFeed == std::string::npos)
            return fail("no CR in actual row");
        from = lineFeed + 1;
    }
}

bool GetFirmwareFileName(const std::string& row, std::string& name) {
    auto fail = [](const char* error) {
        mPrint(2, "Failed to read firmware name: %s", error);
        return false;
    };
    size_t tag = row.find("File=");
    if (tag == std::string::npos)
        return fail("no \"File=\" tag");
    size_t start = row.find("FW", tag + 5);
    if (start == std::string::npos)
        return fail("firmware file expected to start with \"FW\"");
    // The name ends at a blank or at the row's line end.
    size_t end = start;
    while (end < row.size() && row[end] != ' ' && static_cast<unsigned char>(row[end]) >= 0x20)
        ++end;
    if (end - start > kFirmwareNameMax)
        return fail("firmware file name longer than 47 characters");
    name = row.substr(start, end - start);
    mPrint(0, "Firmwarefile: %s", name.c_str());
    return true;
}
