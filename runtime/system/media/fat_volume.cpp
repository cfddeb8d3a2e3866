#include "runtime/system/media/fat_volume.h"

#include "runtime/system/media/mbr.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace os = platform::os;

namespace {

constexpr uint32_t kSector = kCardSectorSize;
constexpr uint32_t kEntryBytes = 32;
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;
constexpr uint8_t kAttrSystem = 0x04;
constexpr uint8_t kAttrLabel = 0x08;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;
constexpr uint8_t kAttrLongName = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrLabel;
constexpr uint8_t kDeleted = 0xE5;
constexpr uint32_t kFat16MaxClusters = 65524;
constexpr uint32_t kFat12MaxClusters = 4084;
constexpr uint32_t kLongNameMax = 255;
constexpr uint32_t kCharsPerLongEntry = 13;
constexpr os::WinError kErrorFileTooLarge = 223;
// A table this large belongs to no card; refusing it keeps a damaged boot sector from asking for
// more memory than a 32-bit process has.
constexpr uint64_t kMaxFatBytes = 64u << 20;
// Where the characters of a long-name entry sit.
constexpr uint8_t kLongCharOffsets[kCharsPerLongEntry] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

// Long names are kept to printable ASCII so that they mean the same in every code page.
bool ValidLongName(std::string_view name) {
    if (name.empty() || name.size() > kLongNameMax || name == "." || name == "..")
        return false;
    if (name.back() == '.' || name.back() == ' ')
        return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || std::strchr("\"*/:<>?\\|", c))
            return false;
    }
    return true;
}

bool ValidShortChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("$%'-_@~`!(){}^#&", c);
}

uint8_t ShortNameChecksum(const uint8_t* shortName) {
    uint8_t sum = 0;
    for (int i = 0; i < 11; ++i)
        sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + shortName[i]);
    return sum;
}

// The short name as "NAME.EXT", with the lower-case marks of the entry applied.
void ShortNameText(const uint8_t* e, std::string& name) {
    name.clear();
    auto part = [&](int from, int count, bool lower) {
        size_t start = name.size();
        for (int i = from; i < from + count; ++i) {
            char c = static_cast<char>(i == 0 && e[0] == 0x05 ? 0xE5 : e[i]);
            if (lower && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            name += c;
        }
        while (name.size() > start && name.back() == ' ')
            name.pop_back();
        return name.size() > start;
    };
    part(0, 8, e[12] & 0x08);
    name += '.';
    if (!part(8, 3, e[12] & 0x10))
        name.pop_back();
}

// The date and time fields of a directory entry for now.
void DosNow(uint16_t& date, uint16_t& time) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int year = std::clamp(local.tm_year + 1900, 1980, 2107);
    date = static_cast<uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

} // namespace

WinError CardRead(int fd, uint64_t offset, void* buffer, size_t count) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        ssize_t n = ::pread(fd, p, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return os::LastErrno();
        if (n == 0)
            return os::kErrorInvalidData; // the card ends before the structure does
        p += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
    return os::kErrorSuccess;
}

WinError CardWrite(int fd, uint64_t offset, const void* buffer, size_t count) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        ssize_t n = ::pwrite(fd, p, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return os::LastErrno();
        if (n == 0)
            return os::kErrorDiskFull;
        p += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
    return os::kErrorSuccess;
}

bool IsFatBootSector(const uint8_t* s) {
    if (s[510] != 0x55 || s[511] != 0xAA)
        return false;
    if (!(s[0] == 0xEB && s[2] == 0x90) && s[0] != 0xE9)
        return false;
    uint16_t bytesPerSector = Get16(s + 11);
    uint8_t spc = s[13];
    if (bytesPerSector < 512 || bytesPerSector > 4096 || (bytesPerSector & (bytesPerSector - 1)) != 0)
        return false;
    if (spc == 0 || (spc & (spc - 1)) != 0)
        return false;
    if (Get16(s + 14) == 0 || s[16] == 0 || (s[21] != 0xF0 && s[21] < 0xF8))
        return false;
    return Get16(s + 19) != 0 || Get32(s + 32) != 0;
}

// One file or folder of the root folder: where its entries start and end, and what they say.
struct FatVolume::Slot {
    uint32_t first = 0; // the first long-name entry, or the short entry
    uint32_t shortIndex = 0;
    FatVolume::Entry entry;
    std::string shortName;
};

class FatVolume::Reader {
public:
    virtual ~Reader() = default;
    virtual WinError Read(uint8_t* buffer, size_t count) = 0;
};

namespace {

class MemoryReader : public FatVolume::Reader {
public:
    explicit MemoryReader(std::string_view data) : m_data(data) {}
    WinError Read(uint8_t* buffer, size_t count) override {
        std::memcpy(buffer, m_data.data() + m_at, count);
        m_at += count;
        return os::kErrorSuccess;
    }

private:
    std::string_view m_data;
    size_t m_at = 0;
};

class DescriptorReader : public FatVolume::Reader {
public:
    explicit DescriptorReader(int fd) : m_fd(fd) {}
    WinError Read(uint8_t* buffer, size_t count) override {
        WinError e = CardRead(m_fd, m_at, buffer, count);
        m_at += count;
        return e;
    }

private:
    int m_fd;
    uint64_t m_at = 0;
};

} // namespace

FatVolume::~FatVolume() = default;

WinError FatVolume::Open(int fd, uint64_t offset, uint64_t regionBytes, std::unique_ptr<FatVolume>& volume) {
    uint8_t bs[kSector];
    if (WinError e = CardRead(fd, offset, bs, sizeof bs))
        return e;
    if (!IsFatBootSector(bs))
        return os::kErrorNotSupported;
    if (Get16(bs + 11) != kSector)
        return os::kErrorNotSupported;

    std::unique_ptr<FatVolume> v(new FatVolume);
    v->m_fd = fd;
    v->m_offset = offset;
    v->m_sectorsPerCluster = bs[13];
    v->m_clusterBytes = v->m_sectorsPerCluster * kSector;
    v->m_reservedSectors = Get16(bs + 14);
    v->m_fatCopies = bs[16];
    v->m_rootEntries = Get16(bs + 17);
    uint32_t fat16Sectors = Get16(bs + 22);
    v->m_fatSectors = fat16Sectors != 0 ? fat16Sectors : Get32(bs + 36);
    uint64_t totalSectors = Get16(bs + 19) != 0 ? Get16(bs + 19) : Get32(bs + 32);
    uint64_t rootSectors = (static_cast<uint64_t>(v->m_rootEntries) * kEntryBytes + kSector - 1) / kSector;
    uint64_t overhead =
        v->m_reservedSectors + static_cast<uint64_t>(v->m_fatCopies) * v->m_fatSectors + rootSectors;
    if (v->m_fatSectors == 0 || overhead >= totalSectors || totalSectors * kSector > regionBytes)
        return os::kErrorInvalidData;
    uint64_t clusters = (totalSectors - overhead) / v->m_sectorsPerCluster;
    if (clusters <= kFat12MaxClusters)
        return os::kErrorNotSupported;
    if (clusters > 0x0FFFFFF5)
        return os::kErrorInvalidData;
    v->m_clusterCount = static_cast<uint32_t>(clusters);
    v->m_fatBits = clusters <= kFat16MaxClusters ? 16 : 32;
    v->m_firstDataSector = overhead;

    const uint8_t* label = bs + 43;
    if (v->m_fatBits == 16) {
        if (v->m_rootEntries == 0)
            return os::kErrorInvalidData;
    } else {
        if (fat16Sectors != 0 || v->m_rootEntries != 0)
            return os::kErrorInvalidData;
        uint16_t flags = Get16(bs + 40);
        v->m_mirrored = (flags & 0x80) == 0;
        v->m_activeFat = flags & 0x0F;
        if (!v->m_mirrored && v->m_activeFat >= v->m_fatCopies)
            return os::kErrorInvalidData;
        v->m_rootCluster = Get32(bs + 44);
        if (v->m_rootCluster < 2 || v->m_rootCluster > v->m_clusterCount + 1)
            return os::kErrorInvalidData;
        v->m_fsInfoSector = Get16(bs + 48);
        label = bs + 71;
    }
    if (label[-5] == 0x29)
        std::memcpy(v->m_label, label, sizeof v->m_label);

    uint64_t fatBytes = (static_cast<uint64_t>(v->m_clusterCount) + 2) * (v->m_fatBits / 8);
    fatBytes = (fatBytes + kSector - 1) / kSector * kSector;
    if (fatBytes > static_cast<uint64_t>(v->m_fatSectors) * kSector)
        return os::kErrorInvalidData;
    if (fatBytes > kMaxFatBytes)
        return os::kErrorNotSupported;
    v->m_fat.resize(fatBytes);
    v->m_fatDirty.assign(fatBytes / kSector, false);
    uint64_t fatStart =
        offset + (v->m_reservedSectors + static_cast<uint64_t>(v->m_activeFat) * v->m_fatSectors) * kSector;
    if (WinError e = CardRead(fd, fatStart, v->m_fat.data(), v->m_fat.size()))
        return e;
    if (WinError e = v->LoadRoot())
        return e;
    volume = std::move(v);
    return os::kErrorSuccess;
}

uint32_t FatVolume::Next(uint32_t cluster) const {
    if (m_fatBits == 16)
        return Get16(&m_fat[cluster * 2u]);
    return Get32(&m_fat[cluster * 4u]) & 0x0FFFFFFF;
}

void FatVolume::SetNext(uint32_t cluster, uint32_t next) {
    size_t at;
    if (m_fatBits == 16) {
        at = cluster * 2u;
        Put16(&m_fat[at], next);
    } else {
        at = cluster * 4u;
        Put32(&m_fat[at], (Get32(&m_fat[at]) & 0xF0000000) | (next & 0x0FFFFFFF));
    }
    m_fatDirty[at / kSector] = true;
}

bool FatVolume::IsEnd(uint32_t link) const {
    return m_fatBits == 16 ? link >= 0xFFF8 : link >= 0x0FFFFFF8;
}

uint64_t FatVolume::ClusterOffset(uint32_t cluster) const {
    return m_offset +
           (m_firstDataSector + static_cast<uint64_t>(cluster - 2) * m_sectorsPerCluster) * kSector;
}

uint64_t FatVolume::FreeBytes() const {
    uint64_t free = 0;
    for (uint32_t c = 2; c < m_clusterCount + 2; ++c)
        if (Next(c) == 0)
            ++free;
    return free * m_clusterBytes;
}

std::string FatVolume::Label() const {
    for (uint32_t i = 0; i < m_root.size() / kEntryBytes; ++i) {
        const uint8_t* e = &m_root[i * kEntryBytes];
        if (e[0] == 0)
            break;
        if (e[0] != kDeleted && (e[11] & 0x3F) != kAttrLongName && (e[11] & kAttrLabel)) {
            std::string label(reinterpret_cast<const char*>(e), 11);
            return label.substr(0, label.find_last_not_of(' ') + 1);
        }
    }
    std::string label(m_label, sizeof m_label);
    size_t end = label.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string() : label.substr(0, end + 1);
}

WinError FatVolume::Chain(uint32_t first, std::vector<uint32_t>& clusters) const {
    clusters.clear();
    if (first == 0)
        return os::kErrorSuccess;
    for (uint32_t c = first;;) {
        if (c < 2 || c > m_clusterCount + 1 || clusters.size() >= m_clusterCount)
            return os::kErrorInvalidData;
        clusters.push_back(c);
        uint32_t next = Next(c);
        if (IsEnd(next))
            return os::kErrorSuccess;
        c = next;
    }
}

WinError FatVolume::Allocate(uint32_t count, std::vector<uint32_t>& clusters) {
    clusters.clear();
    if (count == 0)
        return os::kErrorSuccess;
    uint32_t c = m_searchStart < 2 || m_searchStart > m_clusterCount + 1 ? 2 : m_searchStart;
    for (uint32_t seen = 0; seen < m_clusterCount && clusters.size() < count; ++seen) {
        if (Next(c) == 0)
            clusters.push_back(c);
        c = c == m_clusterCount + 1 ? 2 : c + 1;
    }
    if (clusters.size() < count) {
        clusters.clear();
        return os::kErrorDiskFull;
    }
    for (size_t i = 0; i + 1 < clusters.size(); ++i)
        SetNext(clusters[i], clusters[i + 1]);
    SetNext(clusters.back(), m_fatBits == 16 ? 0xFFFF : 0x0FFFFFFF);
    m_searchStart = c;
    return os::kErrorSuccess;
}

void FatVolume::FreeChain(const std::vector<uint32_t>& clusters) {
    for (uint32_t c : clusters)
        SetNext(c, 0);
}

WinError FatVolume::FlushFat() {
    bool changed = false;
    for (size_t s = 0; s < m_fatDirty.size();) {
        if (!m_fatDirty[s]) {
            ++s;
            continue;
        }
        size_t end = s;
        while (end < m_fatDirty.size() && m_fatDirty[end])
            ++end;
        for (uint32_t copy = 0; copy < m_fatCopies; ++copy) {
            if (!m_mirrored && copy != m_activeFat)
                continue;
            uint64_t at =
                m_offset + (m_reservedSectors + static_cast<uint64_t>(copy) * m_fatSectors + s) * kSector;
            if (WinError e = CardWrite(m_fd, at, &m_fat[s * kSector], (end - s) * kSector))
                return e;
        }
        std::fill(m_fatDirty.begin() + static_cast<ptrdiff_t>(s),
                  m_fatDirty.begin() + static_cast<ptrdiff_t>(end), false);
        changed = true;
        s = end;
    }
    // The free-cluster hint of a FAT32 volume is now stale: mark it unknown.
    if (changed && m_fatBits == 32 && m_fsInfoSector != 0 && m_fsInfoSector < m_reservedSectors) {
        uint8_t info[kSector];
        uint64_t at = m_offset + static_cast<uint64_t>(m_fsInfoSector) * kSector;
        if (CardRead(m_fd, at, info, sizeof info) == os::kErrorSuccess && Get32(info) == 0x41615252 &&
            Get32(info + 484) == 0x61417272 && Get32(info + 488) != 0xFFFFFFFF) {
            Put32(info + 488, 0xFFFFFFFF);
            Put32(info + 492, 0xFFFFFFFF);
            if (WinError e = CardWrite(m_fd, at, info, sizeof info))
                return e;
        }
    }
    return os::kErrorSuccess;
}

WinError FatVolume::LoadRoot() {
    if (m_fatBits == 16) {
        m_root.resize(static_cast<size_t>(m_rootEntries) * kEntryBytes);
        uint64_t at =
            m_offset + (m_reservedSectors + static_cast<uint64_t>(m_fatCopies) * m_fatSectors) * kSector;
        return CardRead(m_fd, at, m_root.data(), m_root.size());
    }
    if (WinError e = Chain(m_rootCluster, m_rootClusters))
        return e;
    // A root folder of more than 65536 entries is damaged.
    if (static_cast<uint64_t>(m_rootClusters.size()) * m_clusterBytes > 65536u * kEntryBytes)
        return os::kErrorInvalidData;
    m_root.resize(m_rootClusters.size() * m_clusterBytes);
    for (size_t i = 0; i < m_rootClusters.size(); ++i)
        if (WinError e =
                CardRead(m_fd, ClusterOffset(m_rootClusters[i]), &m_root[i * m_clusterBytes], m_clusterBytes))
            return e;
    return os::kErrorSuccess;
}

WinError FatVolume::FlushRoot() {
    if (m_fatBits == 16) {
        uint64_t at =
            m_offset + (m_reservedSectors + static_cast<uint64_t>(m_fatCopies) * m_fatSectors) * kSector;
        return CardWrite(m_fd, at, m_root.data(), m_root.size());
    }
    for (size_t i = 0; i < m_rootClusters.size(); ++i)
        if (WinError e = CardWrite(m_fd, ClusterOffset(m_rootClusters[i]), &m_root[i * m_clusterBytes],
                                   m_clusterBytes))
            return e;
    return os::kErrorSuccess;
}

WinError FatVolume::GrowRoot() {
    if (m_fatBits == 16 || m_root.size() + m_clusterBytes > 65536u * kEntryBytes)
        return os::kErrorDiskFull;
    std::vector<uint32_t> added;
    if (WinError e = Allocate(1, added))
        return e;
    std::vector<uint8_t> zeros(m_clusterBytes, 0);
    if (WinError e = CardWrite(m_fd, ClusterOffset(added[0]), zeros.data(), zeros.size())) {
        FreeChain(added);
        return e;
    }
    SetNext(m_rootClusters.back(), added[0]);
    m_rootClusters.push_back(added[0]);
    m_root.insert(m_root.end(), zeros.begin(), zeros.end());
    return os::kErrorSuccess;
}

void FatVolume::Scan(const std::function<bool(const Slot&)>& visit) const {
    uint32_t count = static_cast<uint32_t>(m_root.size() / kEntryBytes);
    uint32_t runStart = 0;
    uint32_t expected = 0;
    uint8_t checksum = 0;
    std::string longName;
    Slot slot; // reused: the root folder is scanned for every file written
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = &m_root[i * kEntryBytes];
        if (e[0] == 0)
            return;
        if (e[0] == kDeleted) {
            expected = 0;
            continue;
        }
        if ((e[11] & 0x3F) == kAttrLongName) {
            // The parts come last first, numbered down to 1, all with the short entry's checksum.
            uint32_t seq = e[0] & 0x1F;
            if (e[0] & 0x40) {
                runStart = i;
                checksum = e[13];
                longName.assign(seq * kCharsPerLongEntry, '\0');
            } else if (seq + 1 != expected || e[13] != checksum) {
                seq = 0;
            }
            expected = seq == 0 || seq > kLongNameMax / kCharsPerLongEntry + 1 ? 0 : seq;
            if (expected == 0)
                continue;
            for (uint32_t k = 0; k < kCharsPerLongEntry; ++k) {
                uint16_t ch = Get16(e + kLongCharOffsets[k]);
                char c = ch == 0 || ch == 0xFFFF ? '\0' : ch < 0x80 ? static_cast<char>(ch) : '?';
                longName[(seq - 1) * kCharsPerLongEntry + k] = c;
            }
            continue;
        }
        bool haveLong = expected == 1 && ShortNameChecksum(e) == checksum;
        expected = 0;
        if (e[11] & kAttrLabel)
            continue;
        slot.first = haveLong ? runStart : i;
        slot.shortIndex = i;
        ShortNameText(e, slot.shortName);
        if (haveLong)
            slot.entry.name.assign(longName.c_str());
        else
            slot.entry.name = slot.shortName;
        slot.entry.directory = (e[11] & kAttrDirectory) != 0;
        slot.entry.firstCluster =
            Get16(e + 26) | (m_fatBits == 32 ? static_cast<uint32_t>(Get16(e + 20)) << 16 : 0);
        slot.entry.size = Get32(e + 28);
        if (visit(slot))
            return;
    }
}

WinError FatVolume::List(std::vector<Entry>& entries) const {
    entries.clear();
    Scan([&](const Slot& slot) {
        entries.push_back(slot.entry);
        return false;
    });
    return os::kErrorSuccess;
}

bool FatVolume::FindSlot(std::string_view name, Slot& slot) const {
    bool found = false;
    Scan([&](const Slot& s) {
        found = SameName(s.entry.name, name) || SameName(s.shortName, name);
        if (found)
            slot = s;
        return found;
    });
    return found;
}

bool FatVolume::ShortNameTaken(const uint8_t shortName[11]) const {
    for (size_t i = 0; i < m_root.size() / kEntryBytes; ++i) {
        const uint8_t* e = &m_root[i * kEntryBytes];
        if (e[0] == 0)
            return false;
        if (e[0] == kDeleted || (e[11] & 0x3F) == kAttrLongName || (e[11] & kAttrLabel))
            continue;
        if (std::memcmp(e, shortName, 11) == 0)
            return true;
    }
    return false;
}

WinError FatVolume::FreeEntryRun(uint32_t count, uint32_t& index) {
    for (;;) {
        uint32_t total = static_cast<uint32_t>(m_root.size() / kEntryBytes);
        uint32_t run = 0;
        for (uint32_t i = 0; i < total; ++i) {
            uint8_t first = m_root[i * kEntryBytes];
            if (first == 0) {
                // Everything from the end mark on is free.
                if (total - i + run >= count) {
                    index = i - run;
                    return os::kErrorSuccess;
                }
                break;
            }
            run = first == kDeleted ? run + 1 : 0;
            if (run == count) {
                index = i + 1 - run;
                return os::kErrorSuccess;
            }
        }
        if (WinError e = GrowRoot())
            return e;
    }
}

namespace {

// The short name of a new file: the name itself when it is a short name, else a basis with a
// numeric tail that no other file of the folder has. needLong tells whether long-name entries
// must carry the name as given.
template <class Taken>
bool MakeShortName(std::string_view name, uint8_t out[11], bool& needLong, Taken taken) {
    auto fill = [&](std::string_view base, std::string_view ext) {
        std::memset(out, ' ', 11);
        for (size_t i = 0; i < base.size() && i < 8; ++i)
            out[i] = static_cast<uint8_t>(base[i]);
        for (size_t i = 0; i < ext.size() && i < 3; ++i)
            out[8 + i] = static_cast<uint8_t>(ext[i]);
        if (out[0] == 0xE5)
            out[0] = 0x05;
    };

    size_t dot = name.rfind('.');
    std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    bool fits =
        !base.empty() && base.size() <= 8 && ext.size() <= 3 && base.find('.') == std::string_view::npos;
    std::string upperBase, upperExt;
    for (char c : base) {
        upperBase += Upper(c);
        fits = fits && ValidShortChar(Upper(c));
    }
    for (char c : ext) {
        upperExt += Upper(c);
        fits = fits && ValidShortChar(Upper(c));
    }
    if (fits) {
        fill(upperBase, upperExt);
        needLong = upperBase != base || upperExt != ext;
        if (!taken(out))
            return true;
    }
    needLong = true;

    auto basis = [](std::string_view part, size_t max) {
        std::string s;
        for (char c : part) {
            if (c == ' ' || c == '.')
                continue;
            char u = Upper(c);
            s += ValidShortChar(u) ? u : '_';
            if (s.size() == max)
                break;
        }
        return s;
    };
    std::string b = basis(base, 8);
    std::string x = basis(ext, 3);
    if (b.empty())
        b = "_";
    for (uint32_t n = 1; n < 1000000; ++n) {
        std::string tail = "~" + std::to_string(n);
        fill(b.substr(0, std::min(b.size(), 8 - tail.size())) + tail, x);
        if (!taken(out))
            return true;
    }
    return false;
}

} // namespace

WinError FatVolume::WriteFile(std::string_view name, std::string_view data) {
    MemoryReader reader(data);
    return WriteFrom(name, data.size(), reader);
}

WinError FatVolume::WriteFileFrom(std::string_view name, int sourceFd, uint64_t size) {
    DescriptorReader reader(sourceFd);
    return WriteFrom(name, size, reader);
}

WinError FatVolume::WriteFrom(std::string_view name, uint64_t size, Reader& reader) {
    if (!ValidLongName(name))
        return os::kErrorInvalidName;
    if (size > 0xFFFFFFFFu)
        return kErrorFileTooLarge;
    Slot old;
    bool replacing = FindSlot(name, old);
    std::vector<uint32_t> oldChain;
    if (replacing) {
        if (old.entry.directory)
            return os::kErrorAccessDenied;
        if (WinError e = Chain(old.entry.firstCluster, oldChain))
            return e;
    }

    // The new contents go to free clusters first; nothing refers to them until the entry is written.
    uint32_t clusterCount = static_cast<uint32_t>((size + m_clusterBytes - 1) / m_clusterBytes);
    std::vector<uint32_t> chain;
    if (WinError e = Allocate(clusterCount, chain))
        return e;
    std::vector<uint8_t> buffer(m_clusterBytes);
    uint64_t left = size;
    for (uint32_t c : chain) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(left, m_clusterBytes));
        WinError e = reader.Read(buffer.data(), n);
        if (e == os::kErrorSuccess) {
            std::fill(buffer.begin() + static_cast<ptrdiff_t>(n), buffer.end(), 0);
            e = CardWrite(m_fd, ClusterOffset(c), buffer.data(), buffer.size());
        }
        if (e) {
            FreeChain(chain);
            return e;
        }
        left -= n;
    }
    if (WinError e = FlushFat()) {
        FreeChain(chain);
        return e;
    }

    std::vector<uint8_t> savedRoot = m_root;
    std::vector<uint32_t> savedRootClusters = m_rootClusters;
    auto undo = [&](WinError e) {
        if (m_rootClusters.size() > savedRootClusters.size()) {
            FreeChain(std::vector<uint32_t>(m_rootClusters.begin() +
                                                static_cast<ptrdiff_t>(savedRootClusters.size()),
                                            m_rootClusters.end()));
            SetNext(savedRootClusters.back(), 0x0FFFFFFF);
        }
        m_root = std::move(savedRoot);
        m_rootClusters = std::move(savedRootClusters);
        FreeChain(chain);
        FlushFat();
        return e;
    };
    if (replacing)
        for (uint32_t i = old.first; i <= old.shortIndex; ++i)
            m_root[i * kEntryBytes] = kDeleted;

    uint8_t shortName[11];
    bool needLong = false;
    if (!MakeShortName(name, shortName, needLong, [this](const uint8_t* s) { return ShortNameTaken(s); }))
        return undo(os::kErrorFileExists);
    uint32_t longEntries =
        needLong ? static_cast<uint32_t>((name.size() + kCharsPerLongEntry - 1) / kCharsPerLongEntry) : 0;
    uint32_t index = 0;
    if (WinError e = FreeEntryRun(longEntries + 1, index))
        return undo(e);
    if (m_rootClusters.size() != savedRootClusters.size())
        if (WinError e = FlushFat())
            return undo(e);

    uint8_t sum = ShortNameChecksum(shortName);
    for (uint32_t k = 0; k < longEntries; ++k) {
        uint32_t seq = longEntries - k; // the last part comes first
        uint8_t* e = &m_root[(index + k) * kEntryBytes];
        std::memset(e, 0, kEntryBytes);
        e[0] = static_cast<uint8_t>(seq | (k == 0 ? 0x40 : 0));
        e[11] = kAttrLongName;
        e[13] = sum;
        for (uint32_t c = 0; c < kCharsPerLongEntry; ++c) {
            size_t at = (seq - 1) * kCharsPerLongEntry + c;
            uint16_t ch = at < name.size() ? static_cast<uint8_t>(name[at]) : at == name.size() ? 0 : 0xFFFF;
            Put16(e + kLongCharOffsets[c], ch);
        }
    }
    uint8_t* e = &m_root[(index + longEntries) * kEntryBytes];
    std::memset(e, 0, kEntryBytes);
    std::memcpy(e, shortName, 11);
    e[11] = kAttrArchive;
    uint16_t date = 0, time = 0;
    DosNow(date, time);
    Put16(e + 14, time);
    Put16(e + 16, date);
    Put16(e + 18, date);
    Put16(e + 22, time);
    Put16(e + 24, date);
    uint32_t first = chain.empty() ? 0 : chain.front();
    Put16(e + 20, m_fatBits == 32 ? first >> 16 : 0);
    Put16(e + 26, first & 0xFFFF);
    Put32(e + 28, static_cast<uint32_t>(size));
    if (WinError err = FlushRoot())
        return undo(err);

    if (replacing) {
        FreeChain(oldChain);
        return FlushFat();
    }
    return os::kErrorSuccess;
}

WinError FatVolume::ReadFile(std::string_view name, uint64_t maxBytes, std::string& data) const {
    data.clear();
    Slot slot;
    if (!ValidLongName(name) || !FindSlot(name, slot))
        return os::kErrorFileNotFound;
    if (slot.entry.directory)
        return os::kErrorAccessDenied;
    std::vector<uint32_t> chain;
    if (WinError e = Chain(slot.entry.firstCluster, chain))
        return e;
    uint64_t want = std::min<uint64_t>(slot.entry.size, maxBytes);
    if (want > static_cast<uint64_t>(chain.size()) * m_clusterBytes)
        return os::kErrorInvalidData;
    data.resize(static_cast<size_t>(want));
    for (size_t i = 0, at = 0; at < data.size(); ++i) {
        size_t n = std::min<size_t>(data.size() - at, m_clusterBytes);
        if (WinError e = CardRead(m_fd, ClusterOffset(chain[i]), &data[at], n)) {
            data.clear();
            return e;
        }
        at += n;
    }
    return os::kErrorSuccess;
}

WinError FatVolume::WriteAt(std::string_view name, uint64_t offset, std::string_view data) {
    Slot slot;
    if (!ValidLongName(name) || !FindSlot(name, slot))
        return os::kErrorFileNotFound;
    if (slot.entry.directory)
        return os::kErrorAccessDenied;
    if (offset > slot.entry.size)
        return os::kErrorInvalidParameter;
    uint64_t end = offset + data.size();
    if (end > 0xFFFFFFFFu)
        return kErrorFileTooLarge;
    std::vector<uint32_t> chain;
    if (WinError e = Chain(slot.entry.firstCluster, chain))
        return e;
    if (static_cast<uint64_t>(slot.entry.size) > static_cast<uint64_t>(chain.size()) * m_clusterBytes)
        return os::kErrorInvalidData;

    uint64_t needed = (end + m_clusterBytes - 1) / m_clusterBytes;
    std::vector<uint32_t> added;
    if (needed > chain.size()) {
        if (WinError e = Allocate(static_cast<uint32_t>(needed - chain.size()), added))
            return e;
        if (!chain.empty())
            SetNext(chain.back(), added.front());
        chain.insert(chain.end(), added.begin(), added.end());
    }
    auto undo = [&](WinError e) {
        if (!added.empty()) {
            FreeChain(added);
            if (chain.size() > added.size())
                SetNext(chain[chain.size() - added.size() - 1], m_fatBits == 16 ? 0xFFFF : 0x0FFFFFFF);
        }
        return e;
    };
    for (uint64_t at = offset; at < end;) {
        uint32_t inCluster = static_cast<uint32_t>(at % m_clusterBytes);
        size_t n = static_cast<size_t>(std::min<uint64_t>(end - at, m_clusterBytes - inCluster));
        uint32_t c = chain[static_cast<size_t>(at / m_clusterBytes)];
        if (WinError e = CardWrite(m_fd, ClusterOffset(c) + inCluster, data.data() + (at - offset), n))
            return undo(e);
        at += n;
    }
    if (added.empty() && end <= slot.entry.size)
        return os::kErrorSuccess;
    if (WinError e = FlushFat())
        return undo(e);
    uint8_t* e = &m_root[slot.shortIndex * kEntryBytes];
    if (slot.entry.firstCluster == 0 && !chain.empty()) {
        Put16(e + 20, m_fatBits == 32 ? chain.front() >> 16 : 0);
        Put16(e + 26, chain.front() & 0xFFFF);
    }
    Put32(e + 28, static_cast<uint32_t>(std::max<uint64_t>(end, slot.entry.size)));
    uint16_t date = 0, time = 0;
    DosNow(date, time);
    Put16(e + 22, time);
    Put16(e + 24, date);
    return FlushRoot();
}

WinError FormatFat16(int fd, uint64_t offset, uint32_t sectors, uint32_t hiddenSectors,
                     std::string_view label, uint32_t serial, uint8_t& partitionType) {
    constexpr uint32_t kRootEntries = 512;
    constexpr uint32_t kRootSectors = kRootEntries * kEntryBytes / kSector;
    constexpr uint32_t kReserved = 1;
    constexpr uint32_t kFats = 2;
    if (label.size() > 11)
        return os::kErrorInvalidParameter;
    std::string upperLabel;
    for (char c : label) {
        char u = Upper(c);
        if (!ValidShortChar(u) && u != ' ')
            return os::kErrorInvalidParameter;
        upperLabel += u;
    }

    // The cluster size grows with the volume, as far as FAT16's cluster count allows.
    static const struct {
        uint32_t upTo;
        uint32_t sectorsPerCluster;
    } kSizes[] = {{32680, 2},    {262144, 4},   {524288, 8},   {1048576, 16},
                  {2097152, 32}, {4194304, 64}, {8388608, 128}};
    if (sectors < 8400)
        return os::kErrorInvalidParameter;
    uint32_t spc = 0;
    for (const auto& s : kSizes)
        if (sectors <= s.upTo) {
            spc = s.sectorsPerCluster;
            break;
        }
    uint32_t fatSectors = 0;
    uint32_t clusters = 0;
    for (; spc != 0 && spc <= 128; spc *= 2) {
        uint32_t perFatSector = 256 * spc + kFats;
        fatSectors = (sectors - kReserved - kRootSectors + perFatSector - 1) / perFatSector;
        clusters = (sectors - kReserved - kRootSectors - kFats * fatSectors) / spc;
        if (clusters <= kFat16MaxClusters)
            break;
    }
    if (spc == 0 || spc > 128 || clusters <= kFat12MaxClusters || clusters > kFat16MaxClusters)
        return os::kErrorInvalidParameter;

    uint8_t bs[kSector] = {};
    const uint8_t jump[3] = {0xEB, 0x3C, 0x90};
    std::memcpy(bs, jump, 3);
    std::memcpy(bs + 3, "MSDOS5.0", 8);
    Put16(bs + 11, kSector);
    bs[13] = static_cast<uint8_t>(spc);
    Put16(bs + 14, kReserved);
    bs[16] = kFats;
    Put16(bs + 17, kRootEntries);
    Put16(bs + 19, sectors < 65536 ? sectors : 0);
    bs[21] = 0xF8;
    Put16(bs + 22, fatSectors);
    Put16(bs + 24, 63);
    Put16(bs + 26, 255);
    Put32(bs + 28, hiddenSectors);
    Put32(bs + 32, sectors < 65536 ? 0 : sectors);
    bs[36] = 0x80;
    bs[38] = 0x29;
    Put32(bs + 39, serial);
    std::memset(bs + 43, ' ', 11);
    std::memcpy(bs + 43, upperLabel.empty() ? "NO NAME" : upperLabel.c_str(),
                upperLabel.empty() ? 7 : upperLabel.size());
    std::memcpy(bs + 54, "FAT16   ", 8);
    // Started as a disk, the volume hands over to the next boot device and stops.
    const uint8_t code[4] = {0xCD, 0x18, 0xEB, 0xFE};
    std::memcpy(bs + 62, code, sizeof code);
    bs[510] = 0x55;
    bs[511] = 0xAA;

    std::vector<uint8_t> fat(static_cast<size_t>(fatSectors) * kSector, 0);
    Put16(fat.data(), 0xFFF8);
    Put16(fat.data() + 2, 0xFFFF);
    std::vector<uint8_t> root(static_cast<size_t>(kRootSectors) * kSector, 0);
    if (!upperLabel.empty()) {
        std::memset(root.data(), ' ', 11);
        std::memcpy(root.data(), upperLabel.data(), upperLabel.size());
        root[11] = kAttrLabel;
        uint16_t date = 0, time = 0;
        DosNow(date, time);
        Put16(root.data() + 22, time);
        Put16(root.data() + 24, date);
    }

    uint64_t at = offset;
    if (WinError e = CardWrite(fd, at, bs, sizeof bs))
        return e;
    at += kReserved * kSector;
    for (uint32_t copy = 0; copy < kFats; ++copy, at += fat.size())
        if (WinError e = CardWrite(fd, at, fat.data(), fat.size()))
            return e;
    if (WinError e = CardWrite(fd, at, root.data(), root.size()))
        return e;
    partitionType = sectors < 65536 ? kPartitionFat16Small : kPartitionFat16;
    return os::kErrorSuccess;
}
