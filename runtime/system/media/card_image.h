#pragma once
// Removable drives by letter. The system names a removable medium by a drive letter; here a letter
// stands for a folder (where a medium is mounted, or any folder for a test run) or for a card itself:
// a removable whole-disk block device or a card image file, whose partition table and FAT file
// system are read and written by our own code (mbr.h, fat_volume.h). Files go to the root folder of
// the card's volume: partition 1, or the whole card when it has no partition table.
//
// A card device is checked each time it is opened for writing: it must be a removable whole disk
// that nothing holds (no mounted volume). A card device whose volume is mounted is reached through
// the folder where it is mounted instead.

#include "platform/os/win_error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

using platform::os::WinError;

enum class CardDriveKind : uint8_t { None, Folder, Card };

// Letters A to Z in either case. Refused, leaving the letter as it was: other letters, paths that do
// not exist, block devices other than removable whole disks, and anything that is neither a folder,
// a regular file nor a block device.
WinError AssignCardDrive(char letter, const std::string& path);
void ReleaseCardDrive(char letter);
void ReleaseAllCardDrives();
CardDriveKind GetCardDrive(char letter, std::string* path = nullptr);

// The test a block device passes, on its folder under /sys/dev/block: a whole disk (no partition)
// marked removable.
bool SysfsIsRemovableDisk(const std::string& sysfsFolder);

// The folder that holds the drive's files: a folder drive's folder, or the folder where a card
// device's volume is mounted; empty when the files cannot be reached as a folder.
std::string CardDriveFolder(char letter);

// The sizes of the drive's volume: bytes the caller may still use, all bytes, and free bytes.
WinError CardDriveSizes(char letter, uint64_t& available, uint64_t& total, uint64_t& free);

// Copies a file into the drive's root folder under the name (a plain file name), replacing a file
// of that name.
WinError CopyFileToCardDrive(char letter, const std::string& source, std::string_view name);

// An existing file of the drive's root folder, open for reading and writing.
class CardDriveFile {
public:
    static WinError Open(char letter, std::string_view name, std::unique_ptr<CardDriveFile>& file);
    virtual ~CardDriveFile() = default;
    // Up to maxBytes bytes from the start.
    virtual WinError Read(size_t maxBytes, std::string& data) = 0;
    // Writes the bytes over the start of the file; the rest stays.
    virtual WinError WriteAtStart(std::string_view data) = 0;
    // Brings the file to the medium and closes it.
    virtual WinError Close() = 0;
};

// A card open for raw access: the whole device or image file.
class CardDevice {
public:
    // The drive must be a card. Opened for writing, a device is checked as said above.
    static WinError Open(char letter, bool writable, std::unique_ptr<CardDevice>& card);
    ~CardDevice();

    CardDevice(const CardDevice&) = delete;
    CardDevice& operator=(const CardDevice&) = delete;

    int Descriptor() const { return m_fd; }
    uint64_t Size() const { return m_size; }
    bool IsDevice() const { return m_device; }
    // Where the volume lies: partition 1, or the whole card when sector 0 is a volume's boot sector.
    WinError LocateVolume(uint64_t& offset, uint64_t& bytes) const;
    // Flushes the writes to the medium; a device rereads its partition table.
    WinError Sync(bool partitionTableChanged);

private:
    CardDevice(int fd, uint64_t size, bool device) : m_fd(fd), m_size(size), m_device(device) {}

    int m_fd;
    uint64_t m_size;
    bool m_device;
};
