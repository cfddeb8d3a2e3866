#pragma once
// The project's compiler settings: for each of nine checks of the application compilers and the
// linker, whether a violation is allowed (0), a warning (1) or an error (2). One process-wide object;
// the project storage fills it when it reads a project and writes it back.

#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

class CompilerSettings {
public:
    using Pair = std::pair<uint32_t, uint32_t>;

    static CompilerSettings& GetInstance();

    // An absent key raises std::out_of_range; the nine keys are always present.
    uint32_t GetCompilerSettingValue(uint32_t key) const { return m_levels.at(key); }
    void SetCompilerSettingValue(uint32_t key, uint32_t level) { m_levels[key] = level; }
    // Keys 0 to 8 at Warning.
    void SetDefaults();
    // Empties the list, then every pair of the object.
    void GetAll(std::list<Pair>& pairs) const;
    // From the defaults, then the pairs in list order.
    void SetAll(const std::list<Pair>& pairs);

private:
    CompilerSettings() { SetDefaults(); }
    std::unordered_map<uint32_t, uint32_t> m_levels;
};
