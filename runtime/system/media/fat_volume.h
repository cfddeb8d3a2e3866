#pragma once
// FAT16 and FAT32 file systems on a card, reached through positioned reads and writes on the card's
// descriptor (a card image file or a card device): the volume's sizes and the files of its root
// folder. Long names are kept as given and found without regard to case. Damaged structures are
// refused with kErrorInvalidData; FAT12 and other file systems with kErrorNotSupported.

#include "platform/os/win_error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using platform::os::WinError;

// Whole reads and writes at a byte offset; a short transfer is an error.
WinError CardRead(int fd, uint64_t offset, void* buffer, size_t count);
WinError CardWrite(int fd, uint64_t offset, const void* buffer, size_t count);

// True when the sector is the boot sector of a FAT volume (a card without partition table holds
// its volume from sector 0).
bool IsFatBootSector(const uint8_t* sector);

class FatVolume {
public:
    // The volume whose boot sector lies at offset; it must end within regionBytes. The descriptor
    // stays the caller's and must outlive the volume.
    static WinError Open(int fd, uint64_t offset, uint64_t regionBytes, std::unique_ptr<FatVolume>& volume);
    ~FatVolume();

    FatVolume(const FatVolume&) = delete;
    FatVolume& operator=(const FatVolume&) = delete;

    int FatBits() const { return m_fatBits; }
    uint32_t ClusterBytes() const { return m_clusterBytes; }
    uint32_t ClusterCount() const { return m_clusterCount; }
    // The data area: clusters times their size.
    uint64_t TotalBytes() const { return static_cast<uint64_t>(m_clusterCount) * m_clusterBytes; }
    uint64_t FreeBytes() const;
    // The label of the boot sector, trailing blanks removed.
    std::string Label() const;

    struct Entry {
        std::string name; // the long name when there is one, else the short name as "NAME.EXT"
        bool directory = false;
        uint32_t firstCluster = 0;
        uint32_t size = 0;
    };
    // The files and folders of the root folder, in their order.
    WinError List(std::vector<Entry>& entries) const;

    // Up to maxBytes bytes from the start of a root-folder file.
    WinError ReadFile(std::string_view name, uint64_t maxBytes, std::string& data) const;
    // Creates the root-folder file, or replaces the one of that name (any case); the name is kept
    // as given. The old contents go only once the new ones are in place.
    WinError WriteFile(std::string_view name, std::string_view data);
    // The same with the contents read from a descriptor (size bytes from its start).
    WinError WriteFileFrom(std::string_view name, int sourceFd, uint64_t size);
    // Writes the bytes into an existing file at the offset; the file grows when they reach past its
    // end, the rest of it stays.
    WinError WriteAt(std::string_view name, uint64_t offset, std::string_view data);

    // Where the contents of a new file come from.
    class Reader;

private:
    struct Slot;

    FatVolume() = default;

    uint32_t Next(uint32_t cluster) const;
    void SetNext(uint32_t cluster, uint32_t next);
    bool IsEnd(uint32_t link) const;
    uint64_t ClusterOffset(uint32_t cluster) const;
    WinError Chain(uint32_t first, std::vector<uint32_t>& clusters) const;
    WinError Allocate(uint32_t count, std::vector<uint32_t>& clusters);
    void FreeChain(const std::vector<uint32_t>& clusters);
    WinError FlushFat();
    WinError FlushRoot();
    WinError LoadRoot();
    WinError GrowRoot();
    // Visits the root folder's files and folders until the visitor answers true.
    void Scan(const std::function<bool(const Slot&)>& visit) const;
    bool FindSlot(std::string_view name, Slot& slot) const;
    WinError FreeEntryRun(uint32_t count, uint32_t& index);
    WinError WriteFrom(std::string_view name, uint64_t size, Reader& reader);
    bool ShortNameTaken(const uint8_t shortName[11]) const;

    int m_fd = -1;
    uint64_t m_offset = 0;
    int m_fatBits = 0;
    uint32_t m_clusterBytes = 0;
    uint32_t m_sectorsPerCluster = 0;
    uint32_t m_clusterCount = 0;
    uint32_t m_reservedSectors = 0;
    uint32_t m_fatSectors = 0;
    uint32_t m_fatCopies = 0;
    uint32_t m_activeFat = 0; // FAT32 with mirroring off: the one FAT in use
    bool m_mirrored = true;
    uint32_t m_rootEntries = 0; // FAT16: the fixed root folder's entries
    uint32_t m_rootCluster = 0; // FAT32: the root folder's first cluster
    uint32_t m_fsInfoSector = 0;
    uint64_t m_firstDataSector = 0;
    uint32_t m_searchStart = 2;
    char m_label[11] = {};
    std::vector<uint8_t> m_fat;
    std::vector<bool> m_fatDirty;
    std::vector<uint8_t> m_root;
    std::vector<uint32_t> m_rootClusters;
};

// Formats a FAT16 volume of the given sectors at offset (a partition starting hiddenSectors into the
// card): boot sector, two tables and a root folder of 512 entries holding the volume label. The
// cluster size follows the volume's size; volumes too small or too large for FAT16 are refused
// with kErrorInvalidParameter. The partition type for the volume comes back in partitionType.
WinError FormatFat16(int fd, uint64_t offset, uint32_t sectors, uint32_t hiddenSectors,
                     std::string_view label, uint32_t serial, uint8_t& partitionType);
