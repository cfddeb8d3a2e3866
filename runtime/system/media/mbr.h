#pragma once
// The partition table in the first sector of a card: four primary entries after the boot code and
// the disk signature, closed by the bytes 0x55 0xAA. Sectors are 512 bytes.

#include <array>
#include <cstdint>

inline constexpr uint32_t kCardSectorSize = 512;

struct MbrPartition {
    bool active = false;
    uint8_t type = 0; // 0 marks an unused entry
    uint32_t firstSector = 0;
    uint32_t sectorCount = 0;

    bool Used() const { return type != 0 && sectorCount != 0; }
};

struct MbrTable {
    std::array<MbrPartition, 4> entries;
};

// Partition types of FAT volumes.
inline constexpr uint8_t kPartitionFat16Small = 0x04; // fewer than 65536 sectors
inline constexpr uint8_t kPartitionFat16 = 0x06;
inline constexpr uint8_t kPartitionFat32Lba = 0x0C;

// False when the sector holds no partition table: no closing signature, or a boot flag other than
// 0 and 0x80.
bool ReadMbr(const uint8_t* sector, MbrTable& table);
// Stores the four entries and the signature; the boot code and the disk signature stay as they are.
void WriteMbr(const MbrTable& table, uint8_t* sector);

// The cylinder-head-sector form of a sector number for 255 heads of 63 sectors, as the table stores
// it; sectors past cylinder 1023 get the largest address.
void EncodeChs(uint32_t sector, uint8_t chs[3]);
