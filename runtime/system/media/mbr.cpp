#include "runtime/system/media/mbr.h"

namespace {

constexpr uint32_t kTableOffset = 446;
constexpr uint32_t kEntrySize = 16;

uint32_t MbrGet32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void MbrPut32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

bool ReadMbr(const uint8_t* sector, MbrTable& table) {
    if (sector[510] != 0x55 || sector[511] != 0xAA)
        return false;
    MbrTable read;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint8_t* e = sector + kTableOffset + i * kEntrySize;
        if (e[0] != 0 && e[0] != 0x80)
            return false;
        MbrPartition& p = read.entries[i];
        p.active = e[0] == 0x80;
        p.type = e[4];
        p.firstSector = MbrGet32(e + 8);
        p.sectorCount = MbrGet32(e + 12);
    }
    table = read;
    return true;
}

void WriteMbr(const MbrTable& table, uint8_t* sector) {
    for (uint32_t i = 0; i < 4; ++i) {
        uint8_t* e = sector + kTableOffset + i * kEntrySize;
        const MbrPartition& p = table.entries[i];
        for (uint32_t b = 0; b < kEntrySize; ++b)
            e[b] = 0;
        if (!p.Used())
            continue;
        e[0] = p.active ? 0x80 : 0x00;
        EncodeChs(p.firstSector, e + 1);
        e[4] = p.type;
        EncodeChs(p.firstSector + p.sectorCount - 1, e + 5);
        MbrPut32(e + 8, p.firstSector);
        MbrPut32(e + 12, p.sectorCount);
    }
    sector[510] = 0x55;
    sector[511] = 0xAA;
}

void EncodeChs(uint32_t sector, uint8_t chs[3]) {
    constexpr uint32_t kHeads = 255;
    constexpr uint32_t kSectorsPerTrack = 63;
    uint32_t cylinder = sector / (kHeads * kSectorsPerTrack);
    if (cylinder > 1023) {
        chs[0] = 0xFE;
        chs[1] = 0xFF;
        chs[2] = 0xFF;
        return;
    }
    uint32_t head = (sector / kSectorsPerTrack) % kHeads;
    uint32_t s = sector % kSectorsPerTrack + 1;
    chs[0] = static_cast<uint8_t>(head);
    chs[1] = static_cast<uint8_t>(s | ((cylinder >> 2) & 0xC0));
    chs[2] = static_cast<uint8_t>(cylinder & 0xFF);
}
