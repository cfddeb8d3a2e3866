#pragma once
// The names the entries of one unit's section took so far. Each new entry's name is looked up here
// instead of being compared with every entry before it, so that a section of tens of thousands of
// channels or parameters is read in n log n name comparisons rather than n squared.

#include <cstdint>
#include <set>
#include <string>

namespace hwd {

class NameIndex {
public:
    NameIndex() = default;
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    // Forgets the names and the count of comparisons.
    void Clear();
    // Whether the name was added, letter case counting.
    bool Contains(const char* name);
    void Add(const char* name);
    // How many times two names were compared since the last Clear: what the section cost.
    uint64_t Comparisons() const { return m_comparisons; }

private:
    struct CountingLess {
        uint64_t* count;
        bool operator()(const std::string& a, const std::string& b) const {
            ++*count;
            return a < b;
        }
    };
    uint64_t m_comparisons = 0;
    std::set<std::string, CountingLess> m_names{CountingLess{&m_comparisons}};
};

} // namespace hwd
