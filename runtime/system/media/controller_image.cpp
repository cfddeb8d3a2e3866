#include "runtime/system/media/controller_image.h"

#include "platform/os/file_system.h"
#include "runtime/base/clock_calendar.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/media/card_image.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace os = platform::os;

namespace {

const char* const kConfImg = "CONF_IMG";
const char* const kRunImg = "RUN_IMG";
const char* const kConfOld = "CONF_OLD";
const char* const kRunOld = "RUN_OLD";

constexpr size_t kCopyBlock = 10000;
constexpr size_t kCrcBlock = 500;
constexpr int32_t kProgramDefinitionToken = 8;
constexpr int32_t kControllerConfigToken = 10;

std::string gRoot;
bool gRootIsDrive = false;
char gRootDrive = 0;

// Counters by kind (index 1 to 10), 8 bits each so that they wrap as the statistics always did.
uint8_t gWritten[11];
uint8_t gFailed[11];
bool gIpAddressWritten = false;
bool gProductIdWritten = false;
bool gSubnetMaskWritten = false;

bool Counted(int32_t kind) {
    return kind >= 1 && kind <= 10 && kind != 9;
}

// The path the system can open for an image path text; empty when the drive's folder is unknown.
std::string NativeImagePath(const std::string& text) {
    if (!gRootIsDrive)
        return os::NativePath(text);
    std::string folder = CardDriveFolder(gRootDrive);
    if (folder.empty() || text.size() < 3)
        return {};
    return os::NativePath(folder + "/" + text.substr(3));
}

std::string NativeFolder(const char* folder) {
    if (gRoot.empty())
        return {};
    return NativeImagePath(gRoot + folder);
}

// Every entry of the folder is deleted as a file (folders in it stay), then the folder itself,
// which stays when something is left in it.
void DeleteFolder(const char* name) {
    std::string folder = NativeFolder(name);
    if (folder.empty())
        return;
    if (DIR* dir = ::opendir(folder.c_str())) {
        std::vector<std::string> entries;
        while (dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                entries.emplace_back(entry->d_name);
        ::closedir(dir);
        for (const std::string& entry : entries)
            ::unlink((folder + "/" + entry).c_str());
    }
    ::rmdir(folder.c_str());
}

void RenameFolder(const char* from, const char* to) {
    std::string source = NativeFolder(from), target = NativeFolder(to);
    if (!source.empty() && !target.empty())
        ::rename(source.c_str(), target.c_str());
}

void MakeImageFolder(const char* name) {
    std::string folder = NativeFolder(name);
    if (!folder.empty())
        ::mkdir(folder.c_str(), 0777);
}

// A word of the project description that names a file must stay inside the image folder.
bool PlainName(const std::string& name) {
    for (char c : name)
        if (os::IsPathSeparator(c) || c == ':')
            return false;
    return !name.empty();
}

// The words of the project description; false when it cannot be read or a word is too long.
bool ReadTokens(std::vector<std::string>& tokens) {
    tokens.clear();
    FILE* f = OpenImageFile(kImageRead, kImageProjectDescription, 0, 0);
    if (!f)
        return false;
    bool ok = true;
    std::string word;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (std::isspace(c)) {
            if (!word.empty())
                tokens.push_back(std::move(word));
            word.clear();
        } else if (word.size() == kImageTokenMax) {
            ok = false;
            break;
        } else {
            word += static_cast<char>(c);
        }
    }
    if (!word.empty())
        tokens.push_back(std::move(word));
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    return ok;
}

// The number of applications the description names; -1 for an invalid count.
int32_t ApplicationCount(const std::vector<std::string>& tokens) {
    int32_t count = static_cast<int32_t>(tokens.size());
    if (count < 10 || (count - 10) % 2 != 0)
        return -1;
    return (count - 10) / 2;
}

// The file name a configuration file is read under: a word of the project description.
bool ReadName(int32_t kind, int32_t application, const char* extension, std::string& name) {
    std::vector<std::string> tokens;
    if (!ReadTokens(tokens) || ApplicationCount(tokens) < 0)
        return false;
    int32_t index = kind == kImageProgramDefinition  ? kProgramDefinitionToken
                    : kind == kImageControllerConfig ? kControllerConfigToken
                    : application >= 1               ? 2 * application + 10
                                                     : 0;
    if (index < 1 || index > static_cast<int32_t>(tokens.size()) ||
        !PlainName(tokens[static_cast<size_t>(index - 1)]))
        return false;
    name = tokens[static_cast<size_t>(index - 1)] + extension;
    return true;
}

FILE* OpenNative(const std::string& text, const char* mode) {
    std::string path = NativeImagePath(text);
    return path.empty() ? nullptr : std::fopen(path.c_str(), mode);
}

} // namespace

void SetImageRootDrive(char drive) {
    gRoot = std::string(1, drive) + ":\\";
    gRootIsDrive = true;
    gRootDrive = drive;
}

bool SetImageRootFolder(const char* folder) {
    gRootIsDrive = false;
    gRootDrive = 0;
    if (!folder || std::strlen(folder) > kImageRootFolderMax) {
        gRoot.clear();
        return false;
    }
    gRoot = std::string(folder) + "\\";
    return true;
}

std::string ImageRoot() {
    return gRoot;
}

std::string ImagePath(const char* folder, const std::string& file) {
    return gRoot + folder + "\\" + file;
}

void RotateImageFolders() {
    DeleteFolder(kConfOld);
    DeleteFolder(kRunOld);
    RenameFolder(kConfImg, kConfOld);
    RenameFolder(kRunImg, kRunOld);
    MakeImageFolder(kConfImg);
    MakeImageFolder(kRunImg);
}

void DeleteImageFolders(bool old) {
    DeleteFolder(old ? kConfOld : kConfImg);
    DeleteFolder(old ? kRunOld : kRunImg);
}

void RestoreImageFolders() {
    DeleteImageFolders(false);
    RenameFolder(kConfOld, kConfImg);
    RenameFolder(kRunOld, kRunImg);
}

FILE* OpenImageFile(int32_t mode, int32_t kind, int32_t /*reserved*/, int32_t application) {
    if (gRoot.empty())
        return nullptr;
    switch (kind) {
    case kImageProjectDescription: {
        static const char* const kModes[] = {"r", "w", "a+", "r+b"};
        if (mode < kImageRead || mode > kImageUpdate)
            return nullptr;
        return OpenNative(ImagePath(kConfImg, "PROJDESC.BPF"), kModes[mode]);
    }
    case kImageProgramDefinition:
    case kImageControllerConfig:
    case kImageApplication: {
        const char* extension = kind == kImageProgramDefinition  ? ".BPD"
                                : kind == kImageControllerConfig ? ".BTD"
                                                                 : ".BDO";
        if (mode == kImageWrite) {
            std::string name = kind == kImageProgramDefinition  ? "PRGDEF"
                               : kind == kImageControllerConfig ? "CTRCFG"
                                                                : "APP" + std::to_string(application);
            return OpenNative(ImagePath(kConfImg, name + extension), "w+b");
        }
        std::string name;
        if (mode != kImageRead || !ReadName(kind, application, extension, name))
            return nullptr;
        return OpenNative(ImagePath(kConfImg, name), "r+b");
    }
    case kImageCrcFile:
        return mode == kImageWrite ? OpenNative(ImagePath(kConfImg, "CRC.TXT"), "w+b") : nullptr;
    case kImageTimeZoneFile:
        if (mode != kImageRead && mode != kImageWrite)
            return nullptr;
        return OpenNative(ImagePath(kConfImg, "TIMEZONEINFO.TXT"), mode == kImageRead ? "r" : "w");
    default:
        return nullptr;
    }
}

bool CopyFileToRunImage(const char* source, const char* target, int32_t length) {
    if (!source || !target || !PlainName(target) || gRoot.empty())
        return false;
    size_t end = std::min(std::strlen(source), length > 0 ? static_cast<size_t>(length) : size_t{0});
    size_t separator = end;
    while (separator > 1 && !os::IsPathSeparator(source[separator - 1]))
        --separator;
    if (separator <= 1)
        return false;

    FILE* in = std::fopen(os::NativePath(source).c_str(), "r+b");
    if (!in)
        return false;
    std::string targetPath = NativeImagePath(ImagePath(kRunImg, target));
    FILE* out = targetPath.empty() ? nullptr : std::fopen(targetPath.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    std::vector<char> block(kCopyBlock);
    bool ok = true;
    for (size_t n; ok && (n = std::fread(block.data(), 1, block.size(), in)) > 0;)
        ok = std::fwrite(block.data(), 1, n, out) == n;
    ok = ok && !std::ferror(in);
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
        ::unlink(targetPath.c_str());
    return ok;
}

void WriteTimeZoneFile() {
    TimeZoneRecord zone;
    if (UTChandl::Instance()->GetTimeZone(zone) != kUtcOk) {
        CountImageFile(kImageTimeZoneFile, false, kImageItemNone);
        return;
    }
    WriteTimeZoneFileOf(zone);
}

void WriteTimeZoneFileOf(const TimeZoneRecord& zone) {
    FILE* f = OpenImageFile(kImageWrite, kImageTimeZoneFile, 0, 0);
    if (!f) {
        CountImageFile(kImageTimeZoneFile, false, kImageItemNone);
        return;
    }
    // The clock service fills neither the week number nor the leap-year flag.
    auto printDate = [f](const char* prefix, const ExtTimeStruct& d) {
        std::fprintf(f, "%s.Year        %i\n", prefix, d.year);
        std::fprintf(f, "%s.Month       %i\n", prefix, d.month);
        std::fprintf(f, "%s.Day         %i\n", prefix, d.day);
        std::fprintf(f, "%s.Hour        %i\n", prefix, d.hour);
        std::fprintf(f, "%s.Minute      %i\n", prefix, d.minute);
        std::fprintf(f, "%s.Second      %i\n", prefix, d.second);
        std::fprintf(f, "%s.MilliSecond %i\n", prefix, d.millisecond);
        std::fprintf(f, "%s.WeekDayNo   %i\n", prefix, d.dayOfWeek == 0 ? 7 : d.dayOfWeek);
        std::fprintf(f, "%s.WeekNo      %i\n", prefix, 0);
        std::fprintf(f, "%s.IsLeapYear  %s\n", prefix, "false");
    };
    std::fprintf(f, "Format Version         1\n");
    std::fprintf(f, "TimeZoneDiff           %i\n", -zone.bias);
    std::fprintf(f, "StandardName           %.31s\n", zone.standardName);
    printDate("StandardDT", zone.standardDate);
    std::fprintf(f, "StandardDiff           %i\n", -zone.standardBias);
    std::fprintf(f, "DaylightName           %.31s\n", zone.daylightName);
    printDate("DaylightDT", zone.daylightDate);
    bool ok = std::fprintf(f, "DaylightDiff           %i\n", -zone.daylightBias) > 0 && !std::ferror(f);
    ok = std::fclose(f) == 0 && ok;
    CountImageFile(kImageTimeZoneFile, ok, kImageItemNone);
}

void WriteImageCrcFile() {
    bool precondition = gWritten[kImageControllerDomain] == 1 && gWritten[kImageProgramDefinition] == 1 &&
                        gWritten[kImageProjectDescription] >= 1;
    for (int32_t kind = 1; kind <= 7; ++kind)
        precondition = precondition && gFailed[kind] == 0;
    if (!precondition) {
        CountImageFile(kImageCrcFile, false, kImageItemNone);
        return;
    }

    CRC_CCITT crc;
    bool ok = true;
    auto add = [&](FILE* f) {
        if (!f) {
            ok = false;
            return;
        }
        unsigned char block[kCrcBlock];
        for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
            crc.AddUChar(block, static_cast<uint32_t>(n));
        ok = ok && !std::ferror(f);
        std::fclose(f);
    };
    add(OpenImageFile(kImageUpdate, kImageProjectDescription, 0, 0));
    add(OpenImageFile(kImageRead, kImageProgramDefinition, 0, 0));
    add(OpenImageFile(kImageRead, kImageControllerConfig, 0, 0));
    std::vector<std::string> tokens;
    int32_t applications = ReadTokens(tokens) ? ApplicationCount(tokens) : -1;
    ok = ok && applications >= 0;
    for (int32_t n = 1; ok && n <= applications; ++n)
        add(OpenImageFile(kImageRead, kImageApplication, 0, n));
    // An input that cannot be read leaves the image without check-sum file, and the build fails.
    if (!ok) {
        CountImageFile(kImageCrcFile, false, kImageItemNone);
        return;
    }

    FILE* f = OpenImageFile(kImageWrite, kImageCrcFile, 0, 0);
    if (!f) {
        CountImageFile(kImageCrcFile, false, kImageItemNone);
        return;
    }
    uint32_t value = crc.GetCRC();
    const unsigned char bytes[2] = {static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value)};
    bool written = std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
    written = std::fclose(f) == 0 && written;
    CountImageFile(kImageCrcFile, written, kImageItemNone);
}

void CountImageFile(int32_t kind, bool succeeded, int32_t item) {
    if (!Counted(kind))
        return;
    if (succeeded)
        ++gWritten[kind];
    else
        ++gFailed[kind];
    if (kind == kImageProjectDescription) {
        if (item == kImageItemIpAddress)
            gIpAddressWritten = succeeded;
        else if (item == kImageItemProductId)
            gProductIdWritten = succeeded;
        else if (item == kImageItemSubnetMask)
            gSubnetMaskWritten = succeeded;
    }
}

bool ImageBuildSucceeded() {
    for (int32_t kind = 1; kind <= 10; ++kind)
        if (Counted(kind) && gFailed[kind] != 0)
            return false;
    return gWritten[kImageControllerDomain] == 1 && gWritten[kImageProgramDefinition] == 1 &&
           gWritten[kImageCrcFile] == 1 && gWritten[kImageTimeZoneFile] == 1 &&
           gWritten[kImageProjectDescription] >= 1 && gIpAddressWritten && gProductIdWritten &&
           gSubnetMaskWritten;
}

void LogImageStatistics() {
    struct Line {
        int32_t kind;
        const char* name;
    };
    static constexpr Line kLines[] = {
        {kImageProgramDefinition, "PRGDEF_BPD"},
        {kImageControllerConfig, "CTRLCFG_BTD"},
        {kImageControllerDomain, "CTRL_CTD"},
        {kImageApplication, "APP_BDO"},
        {kImageAppDomainRrs, "APP_RRS"},
        {kImageAppDomainCdo, "APP_CDO"},
        {kImageProjectDescription, "PROJDESC_BPF"},
        {kImageCrcFile, "CRC_TXT"},
        {kImageTimeZoneFile, "TIMEZONEINFO"},
    };
    for (const Line& line : kLines)
        mPrint(0, "%s: %d success, %d failed", line.name, gWritten[line.kind], gFailed[line.kind]);
    mPrint(0, "Product Id : %s", gProductIdWritten ? "TRUE" : "FALSE");
    mPrint(0, "IP-Address : %s", gIpAddressWritten ? "TRUE" : "FALSE");
    mPrint(0, "Subnet mask: %s", gSubnetMaskWritten ? "TRUE" : "FALSE");
}

void ResetImageStatistics() {
    std::memset(gWritten, 0, sizeof gWritten);
    std::memset(gFailed, 0, sizeof gFailed);
    gIpAddressWritten = gProductIdWritten = gSubnetMaskWritten = false;
}

uint8_t ImageFilesWritten(int32_t kind) {
    return Counted(kind) ? gWritten[kind] : 0;
}
uint8_t ImageFilesFailed(int32_t kind) {
    return Counted(kind) ? gFailed[kind] : 0;
}

bool ReadImageToken(int32_t n, std::string& token) {
    std::vector<std::string> tokens;
    if (n < 1 || !ReadTokens(tokens) || n > static_cast<int32_t>(tokens.size()))
        return false;
    token = tokens[static_cast<size_t>(n - 1)];
    return true;
}
