#include "runtime/system/media/card_image_script.h"

#include "runtime/system/media/card_image.h"
#include "runtime/system/media/fat_volume.h"
#include "runtime/system/media/mbr.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace os = platform::os;

namespace {

constexpr uint32_t kAlignSectors = 2048; // 1 MiB

bool Is(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != keyword[i])
            return false;
    }
    return true;
}

// Words split at blanks; a double-quoted part keeps its blanks and loses its quotes.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    return words;
}

// "key=value" with the key in any case.
bool Option(const std::string& word, std::string_view key, std::string& value) {
    size_t eq = word.find('=');
    if (eq == std::string::npos || !Is(std::string_view(word).substr(0, eq), key))
        return false;
    value = word.substr(eq + 1);
    return true;
}

class Runner {
public:
    os::WinError Run(std::string_view script) {
        script = script.substr(0, script.find('\0'));
        os::WinError result = os::kErrorSuccess;
        while (!script.empty() && result == os::kErrorSuccess) {
            size_t end = script.find('\n');
            std::vector<std::string> words = Words(script.substr(0, end));
            script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
            if (words.empty())
                continue;
            if (Is(words[0], "exit"))
                break;
            result = Command(words);
        }
        if (m_card) {
            os::WinError synced = m_card->Sync(m_tableChanged);
            if (result == os::kErrorSuccess)
                result = synced;
        }
        return result;
    }

private:
    os::WinError Command(const std::vector<std::string>& w) {
        size_t n = w.size();
        if (n == 3 && Is(w[0], "select") && Is(w[1], "volume"))
            return SelectVolume(w[2]);
        if (n == 3 && Is(w[0], "select") && Is(w[1], "partition"))
            return SelectPartition(w[2]);
        if (n == 2 && Is(w[0], "delete") && Is(w[1], "partition"))
            return DeletePartition();
        if (n == 4 && Is(w[0], "create") && Is(w[1], "partition") && Is(w[2], "primary"))
            return CreatePartition(w[3]);
        if (n == 1 && Is(w[0], "active"))
            return Activate();
        if (n >= 2 && Is(w[0], "format"))
            return Format(w);
        return os::kErrorInvalidFunction;
    }

    os::WinError SelectVolume(const std::string& letter) {
        if (letter.size() != 1)
            return os::kErrorInvalidParameter;
        if (m_card) {
            if (os::WinError e = m_card->Sync(m_tableChanged))
                return e;
            m_card.reset();
            m_tableChanged = false;
        }
        m_selected = -1;
        return CardDevice::Open(letter[0], true, m_card);
    }

    os::WinError ReadTable() {
        if (!m_card)
            return os::kErrorInvalidParameter;
        if (os::WinError e = CardRead(m_card->Descriptor(), 0, m_sector, sizeof m_sector))
            return e;
        // A card whose volume starts at sector 0 has no partitions, whatever its boot code looks like.
        if (IsFatBootSector(m_sector))
            return os::kErrorInvalidData;
        return ReadMbr(m_sector, m_table) ? os::kErrorSuccess : os::kErrorInvalidData;
    }

    os::WinError WriteTable() {
        WriteMbr(m_table, m_sector);
        m_tableChanged = true;
        return CardWrite(m_card->Descriptor(), 0, m_sector, sizeof m_sector);
    }

    os::WinError SelectPartition(const std::string& number) {
        if (number.size() != 1 || number[0] < '1' || number[0] > '4')
            return os::kErrorInvalidParameter;
        if (os::WinError e = ReadTable())
            return e;
        int index = number[0] - '1';
        if (!m_table.entries[static_cast<size_t>(index)].Used())
            return os::kErrorInvalidParameter;
        m_selected = index;
        return os::kErrorSuccess;
    }

    // The table as read for a command on the selected partition.
    os::WinError Selected(MbrPartition*& partition) {
        if (m_selected < 0)
            return os::kErrorInvalidParameter;
        if (os::WinError e = ReadTable())
            return e;
        partition = &m_table.entries[static_cast<size_t>(m_selected)];
        return partition->Used() ? os::kErrorSuccess : os::kErrorInvalidParameter;
    }

    os::WinError DeletePartition() {
        MbrPartition* p = nullptr;
        if (os::WinError e = Selected(p))
            return e;
        *p = MbrPartition{};
        m_selected = -1;
        return WriteTable();
    }

    os::WinError CreatePartition(const std::string& sizeOption) {
        std::string text;
        if (!Option(sizeOption, "size", text) || text.empty() || text.size() > 7 ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return os::kErrorInvalidParameter;
        uint64_t sectors = std::stoull(text) * (1024 * 1024 / kCardSectorSize);
        if (sectors == 0)
            return os::kErrorInvalidParameter;
        if (os::WinError e = ReadTable())
            return e;
        auto slot = std::find_if(m_table.entries.begin(), m_table.entries.end(),
                                 [](const MbrPartition& p) { return !p.Used(); });
        if (slot == m_table.entries.end())
            return os::kErrorDiskFull;

        std::vector<MbrPartition> used;
        for (const MbrPartition& p : m_table.entries)
            if (p.Used())
                used.push_back(p);
        std::sort(used.begin(), used.end(),
                  [](const MbrPartition& a, const MbrPartition& b) { return a.firstSector < b.firstSector; });
        uint64_t start = kAlignSectors;
        for (const MbrPartition& p : used) {
            if (start + sectors <= p.firstSector)
                break;
            uint64_t end = static_cast<uint64_t>(p.firstSector) + p.sectorCount;
            start = std::max(start, (end + kAlignSectors - 1) / kAlignSectors * kAlignSectors);
        }
        if (start + sectors > m_card->Size() / kCardSectorSize || start + sectors > 0xFFFFFFFFu)
            return os::kErrorDiskFull;
        slot->active = false;
        slot->type = kPartitionFat16;
        slot->firstSector = static_cast<uint32_t>(start);
        slot->sectorCount = static_cast<uint32_t>(sectors);
        m_selected = static_cast<int>(slot - m_table.entries.begin());
        return WriteTable();
    }

    os::WinError Activate() {
        MbrPartition* p = nullptr;
        if (os::WinError e = Selected(p))
            return e;
        for (MbrPartition& other : m_table.entries)
            other.active = false;
        p->active = true;
        return WriteTable();
    }

    os::WinError Format(const std::vector<std::string>& w) {
        std::string fs, label;
        bool haveFs = false;
        for (size_t i = 1; i < w.size(); ++i) {
            std::string value;
            if (Option(w[i], "fs", value)) {
                if (!Is(value, "fat"))
                    return os::kErrorNotSupported;
                haveFs = true;
            } else if (Option(w[i], "label", value)) {
                label = value;
            } else if (!Is(w[i], "override")) {
                return os::kErrorInvalidParameter;
            }
        }
        if (!haveFs)
            return os::kErrorInvalidParameter;
        MbrPartition* p = nullptr;
        if (os::WinError e = Selected(p))
            return e;
        if (static_cast<uint64_t>(p->firstSector) + p->sectorCount > m_card->Size() / kCardSectorSize)
            return os::kErrorInvalidData;
        auto now = std::chrono::system_clock::now().time_since_epoch();
        uint32_t serial =
            static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
        uint8_t type = 0;
        if (os::WinError e =
                FormatFat16(m_card->Descriptor(), static_cast<uint64_t>(p->firstSector) * kCardSectorSize,
                            p->sectorCount, p->firstSector, label, serial, type))
            return e;
        p->type = type;
        return WriteTable();
    }

    std::unique_ptr<CardDevice> m_card;
    uint8_t m_sector[kCardSectorSize] = {};
    MbrTable m_table;
    int m_selected = -1;
    bool m_tableChanged = false;
};

} // namespace

os::WinError RunCardScript(std::string_view script) {
    Runner runner;
    return runner.Run(script);
}
