#include "runtime/system/media/card_image.h"

#include "platform/os/file_system.h"
#include "runtime/system/media/fat_volume.h"
#include "runtime/system/media/mbr.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace os = platform::os;

namespace {

struct Drive {
    CardDriveKind kind = CardDriveKind::None;
    std::string path;
};

std::mutex gDrivesLock;
std::array<Drive, 26> gDrives;

int LetterIndex(char letter) {
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    return -1;
}

Drive DriveOf(char letter) {
    int i = LetterIndex(letter);
    if (i < 0)
        return {};
    std::lock_guard<std::mutex> lock(gDrivesLock);
    return gDrives[static_cast<size_t>(i)];
}

// The device's folder under /sys; empty when it has none.
std::string SysfsFolder(dev_t device) {
    char link[64];
    std::snprintf(link, sizeof link, "/sys/dev/block/%u:%u", major(device), minor(device));
    char resolved[PATH_MAX];
    if (!::realpath(link, resolved))
        return {};
    return resolved;
}

std::string ReadSmallFile(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "re")) {
        char buffer[64];
        size_t n = std::fread(buffer, 1, sizeof buffer, f);
        text.assign(buffer, n);
        std::fclose(f);
    }
    return text;
}

WinError CheckRemovableDevice(dev_t device) {
    std::string folder = SysfsFolder(device);
    return !folder.empty() && SysfsIsRemovableDisk(folder) ? os::kErrorSuccess : os::kErrorAccessDenied;
}

// The mount table escapes blanks and a few other characters as "\ooo".
std::string UnescapeMountField(const char* field) {
    std::string out;
    for (const char* p = field; *p; ++p) {
        if (p[0] == '\\' && p[1] >= '0' && p[1] <= '7' && p[2] >= '0' && p[2] <= '7' && p[3] >= '0' &&
            p[3] <= '7') {
            out += static_cast<char>((p[1] - '0') * 64 + (p[2] - '0') * 8 + (p[3] - '0'));
            p += 3;
        } else {
            out += *p;
        }
    }
    return out;
}

// Where a volume of the disk (the disk itself or one of its partitions) is mounted; empty when none is.
std::string MountFolderOfDisk(dev_t disk) {
    std::string diskFolder = SysfsFolder(disk);
    if (diskFolder.empty())
        return {};
    FILE* mounts = std::fopen("/proc/self/mounts", "re");
    if (!mounts)
        return {};
    std::string found;
    char line[4096];
    while (found.empty() && std::fgets(line, sizeof line, mounts)) {
        char source[2048], target[2048];
        if (std::sscanf(line, "%2047s %2047s", source, target) != 2 || std::strncmp(source, "/dev/", 5) != 0)
            continue;
        struct stat st;
        if (::stat(UnescapeMountField(source).c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
            continue;
        std::string folder = SysfsFolder(st.st_rdev);
        if (folder == diskFolder ||
            (folder.size() > diskFolder.size() && folder.compare(0, diskFolder.size(), diskFolder) == 0 &&
             folder[diskFolder.size()] == '/'))
            found = UnescapeMountField(target);
    }
    std::fclose(mounts);
    return found;
}

// A card device that is mounted is used through its folder.
std::string MountedFolderOfCard(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
        return {};
    return MountFolderOfDisk(st.st_rdev);
}

bool PlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (os::IsPathSeparator(c) || c == '\0')
            return false;
    return true;
}

std::string PathInFolder(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || !os::IsPathSeparator(path.back()))
        path += '/';
    path.append(name);
    return os::NativePath(path);
}

class FolderFile final : public CardDriveFile {
public:
    explicit FolderFile(int fd) : m_fd(fd) {}
    ~FolderFile() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WinError Read(size_t maxBytes, std::string& data) override {
        data.resize(maxBytes);
        size_t got = 0;
        while (got < maxBytes) {
            ssize_t n = ::pread(m_fd, &data[got], maxBytes - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                data.clear();
                return os::LastErrno();
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        data.resize(got);
        return os::kErrorSuccess;
    }
    WinError WriteAtStart(std::string_view bytes) override {
        return CardWrite(m_fd, 0, bytes.data(), bytes.size());
    }
    WinError Close() override {
        int fd = m_fd;
        m_fd = -1;
        WinError e = ::fsync(fd) == 0 ? os::kErrorSuccess : os::LastErrno();
        if (::close(fd) != 0 && e == os::kErrorSuccess)
            e = os::LastErrno();
        return e;
    }

private:
    int m_fd;
};

class VolumeFile final : public CardDriveFile {
public:
    VolumeFile(std::unique_ptr<CardDevice> card, std::unique_ptr<FatVolume> volume, std::string name)
        : m_card(std::move(card)), m_volume(std::move(volume)), m_name(std::move(name)) {}
    WinError Read(size_t maxBytes, std::string& data) override {
        return m_volume->ReadFile(m_name, maxBytes, data);
    }
    WinError WriteAtStart(std::string_view bytes) override { return m_volume->WriteAt(m_name, 0, bytes); }
    WinError Close() override {
        m_volume.reset();
        WinError e = m_card->Sync(false);
        m_card.reset();
        return e;
    }

private:
    std::unique_ptr<CardDevice> m_card;
    std::unique_ptr<FatVolume> m_volume;
    std::string m_name;
};

WinError OpenVolume(char letter, bool writable, std::unique_ptr<CardDevice>& card,
                    std::unique_ptr<FatVolume>& volume) {
    if (WinError e = CardDevice::Open(letter, writable, card))
        return e;
    uint64_t offset = 0, bytes = 0;
    if (WinError e = card->LocateVolume(offset, bytes))
        return e;
    return FatVolume::Open(card->Descriptor(), offset, bytes, volume);
}

} // namespace

bool SysfsIsRemovableDisk(const std::string& sysfsFolder) {
    struct stat st;
    if (::stat((sysfsFolder + "/partition").c_str(), &st) == 0)
        return false;
    std::string removable = ReadSmallFile(sysfsFolder + "/removable");
    return !removable.empty() && removable[0] == '1';
}

WinError AssignCardDrive(char letter, const std::string& path) {
    int i = LetterIndex(letter);
    if (i < 0 || path.empty())
        return os::kErrorInvalidParameter;
    struct stat st;
    if (::stat(os::NativePath(path).c_str(), &st) != 0)
        return os::LastErrno();
    Drive drive;
    drive.path = os::NativePath(path);
    if (S_ISDIR(st.st_mode)) {
        drive.kind = CardDriveKind::Folder;
    } else if (S_ISREG(st.st_mode)) {
        drive.kind = CardDriveKind::Card;
    } else if (S_ISBLK(st.st_mode)) {
        if (WinError e = CheckRemovableDevice(st.st_rdev))
            return e;
        drive.kind = CardDriveKind::Card;
    } else {
        return os::kErrorNotSupported;
    }
    std::lock_guard<std::mutex> lock(gDrivesLock);
    gDrives[static_cast<size_t>(i)] = std::move(drive);
    return os::kErrorSuccess;
}

void ReleaseCardDrive(char letter) {
    int i = LetterIndex(letter);
    if (i < 0)
        return;
    std::lock_guard<std::mutex> lock(gDrivesLock);
    gDrives[static_cast<size_t>(i)] = {};
}

void ReleaseAllCardDrives() {
    std::lock_guard<std::mutex> lock(gDrivesLock);
    gDrives.fill({});
}

CardDriveKind GetCardDrive(char letter, std::string* path) {
    Drive drive = DriveOf(letter);
    if (path)
        *path = drive.path;
    return drive.kind;
}

std::string CardDriveFolder(char letter) {
    Drive drive = DriveOf(letter);
    if (drive.kind == CardDriveKind::Folder)
        return drive.path;
    if (drive.kind == CardDriveKind::Card)
        return MountedFolderOfCard(drive.path);
    return {};
}

WinError CardDriveSizes(char letter, uint64_t& available, uint64_t& total, uint64_t& free) {
    available = total = free = 0;
    Drive drive = DriveOf(letter);
    if (drive.kind == CardDriveKind::None)
        return os::kErrorPathNotFound;
    std::string folder = CardDriveFolder(letter);
    if (!folder.empty()) {
        struct statvfs vfs;
        if (::statvfs(folder.c_str(), &vfs) != 0)
            return os::LastErrno();
        total = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
        free = static_cast<uint64_t>(vfs.f_bfree) * vfs.f_frsize;
        available = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
        return os::kErrorSuccess;
    }
    std::unique_ptr<CardDevice> card;
    std::unique_ptr<FatVolume> volume;
    if (WinError e = OpenVolume(letter, false, card, volume))
        return e;
    total = volume->TotalBytes();
    free = available = volume->FreeBytes();
    return os::kErrorSuccess;
}

WinError CopyFileToCardDrive(char letter, const std::string& source, std::string_view name) {
    if (!PlainFileName(name))
        return os::kErrorInvalidName;
    if (DriveOf(letter).kind == CardDriveKind::None)
        return os::kErrorPathNotFound;
    std::string folder = CardDriveFolder(letter);
    if (!folder.empty())
        return os::CopyFileReplace(os::NativePath(source), PathInFolder(folder, name));

    int fd = ::open(os::NativePath(source).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return os::LastErrno();
    WinError e = os::kErrorSuccess;
    uint64_t size = 0;
    if (!os::DescriptorIsRegularFile(fd))
        e = os::kErrorAccessDenied;
    else
        e = os::DescriptorSize(fd, size);
    std::unique_ptr<CardDevice> card;
    std::unique_ptr<FatVolume> volume;
    if (e == os::kErrorSuccess)
        e = OpenVolume(letter, true, card, volume);
    if (e == os::kErrorSuccess)
        e = volume->WriteFileFrom(name, fd, size);
    ::close(fd);
    if (card) {
        volume.reset();
        WinError synced = card->Sync(false);
        if (e == os::kErrorSuccess)
            e = synced;
    }
    return e;
}

WinError CardDriveFile::Open(char letter, std::string_view name, std::unique_ptr<CardDriveFile>& file) {
    if (!PlainFileName(name))
        return os::kErrorInvalidName;
    if (DriveOf(letter).kind == CardDriveKind::None)
        return os::kErrorPathNotFound;
    std::string folder = CardDriveFolder(letter);
    if (!folder.empty()) {
        int fd = ::open(PathInFolder(folder, name).c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return os::LastErrno();
        file = std::make_unique<FolderFile>(fd);
        return os::kErrorSuccess;
    }
    std::unique_ptr<CardDevice> card;
    std::unique_ptr<FatVolume> volume;
    if (WinError e = OpenVolume(letter, true, card, volume))
        return e;
    std::string probe;
    if (WinError e = volume->ReadFile(name, 0, probe))
        return e;
    file = std::make_unique<VolumeFile>(std::move(card), std::move(volume), std::string(name));
    return os::kErrorSuccess;
}

WinError CardDevice::Open(char letter, bool writable, std::unique_ptr<CardDevice>& card) {
    Drive drive = DriveOf(letter);
    if (drive.kind != CardDriveKind::Card)
        return drive.kind == CardDriveKind::None ? os::kErrorPathNotFound : os::kErrorNotSupported;
    struct stat st;
    if (::stat(drive.path.c_str(), &st) != 0)
        return os::LastErrno();
    // A device opened exclusively is refused by the kernel while a volume of it is mounted.
    int flags = (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | (S_ISBLK(st.st_mode) ? O_EXCL : 0);
    int fd = ::open(drive.path.c_str(), flags);
    if (fd < 0)
        return errno == EBUSY ? os::kErrorBusy : os::LastErrno();
    // Checked again on what was opened: the path may have changed since the drive was assigned.
    WinError e = os::kErrorSuccess;
    uint64_t size = 0;
    if (::fstat(fd, &st) != 0) {
        e = os::LastErrno();
    } else if (S_ISREG(st.st_mode)) {
        size = static_cast<uint64_t>(st.st_size);
    } else if (S_ISBLK(st.st_mode)) {
        e = CheckRemovableDevice(st.st_rdev);
        int sectorSize = 0;
        if (e == os::kErrorSuccess &&
            (::ioctl(fd, BLKSSZGET, &sectorSize) != 0 || ::ioctl(fd, BLKGETSIZE64, &size) != 0))
            e = os::LastErrno();
        if (e == os::kErrorSuccess && sectorSize != static_cast<int>(kCardSectorSize))
            e = os::kErrorNotSupported;
    } else {
        e = os::kErrorNotSupported;
    }
    if (e != os::kErrorSuccess) {
        ::close(fd);
        return e;
    }
    card.reset(new CardDevice(fd, size, S_ISBLK(st.st_mode)));
    return os::kErrorSuccess;
}

CardDevice::~CardDevice() {
    if (m_fd >= 0)
        ::close(m_fd);
}

WinError CardDevice::LocateVolume(uint64_t& offset, uint64_t& bytes) const {
    uint8_t sector[kCardSectorSize];
    if (WinError e = CardRead(m_fd, 0, sector, sizeof sector))
        return e;
    if (IsFatBootSector(sector)) {
        offset = 0;
        bytes = m_size;
        return os::kErrorSuccess;
    }
    MbrTable table;
    if (!ReadMbr(sector, table) || !table.entries[0].Used())
        return os::kErrorNotSupported;
    const MbrPartition& p = table.entries[0];
    offset = static_cast<uint64_t>(p.firstSector) * kCardSectorSize;
    bytes = static_cast<uint64_t>(p.sectorCount) * kCardSectorSize;
    if (offset + bytes > m_size)
        return os::kErrorInvalidData;
    return os::kErrorSuccess;
}

WinError CardDevice::Sync(bool partitionTableChanged) {
    WinError e = ::fsync(m_fd) == 0 ? os::kErrorSuccess : os::LastErrno();
    // The kernel learns the new partitions; when it cannot, they show the next time the card is inserted.
    if (partitionTableChanged && m_device)
        ::ioctl(m_fd, BLKRRPART);
    return e;
}
