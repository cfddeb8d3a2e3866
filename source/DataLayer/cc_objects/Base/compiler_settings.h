#pragma once
// The project's compiler settings: for each check of the application compilers and the linker, whether
// a violation is allowed, a warning or an error. One object per process, kept in the project document as
// the "CompilerSettings" element.

#include "source/DataLayer/cc_objects/Base/persistent_source.h"

#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

enum CompilerSettingKey : uint32_t {
    kCheckMaxNumberCVsInDiagram = 0,
    kCheckMaxNumberCVsInApplication = 1,
    kCheckMaxNumberCVOutsInSIL3Application = 2,
    kCheckMaxNumberCVOutsInSIL2Application = 3,
    kCheckMaxNumberCVInsInSIL3Application = 4,
    kCheckMaxNumberCVInsInSIL2Application = 5,
    kCheckUnresolvedCVs = 6,
    kCheckUnresolvedSignals = 7,
    kCheckTaskCollisions = 8,
};
inline constexpr uint32_t kCompilerSettingCount = 9;

enum CompilerSettingLevel : uint32_t {
    kCompilerSettingAllowed = 0,
    kCompilerSettingWarning = 1,
    kCompilerSettingError = 2,
};

using CompilerSettingList = std::list<std::pair<uint32_t, uint32_t>>;

class CompilerSettings : public IPersistentSource {
public:
    using Pair = std::pair<uint32_t, uint32_t>;

    static CompilerSettings& GetInstance();

    // An absent key throws std::out_of_range.
    uint32_t GetCompilerSettingValue(uint32_t key) const;
    void SetCompilerSettingValue(uint32_t key, uint32_t level);
    // Every key at "Warning".
    void SetDefaults();
    // In key order, so that documents written from it are stable.
    void GetAll(CompilerSettingList& pairs) const;
    // The defaults, then the pairs in list order.
    void SetAll(const CompilerSettingList& pairs);

    bool WriteXML(XMLTextWriter& writer) override;
    // Starts from the defaults; the element's pairs apply only when the whole element was read.
    bool ReadXML(const platform::xml::Node& node) override;

    CompilerSettings();

private:
    std::unordered_map<uint32_t, uint32_t> m_Settings;
};

// The "CompilerSettings" element of the project document: one "CompilerSetting" per pair with a known
// key and level, in list order.
void WriteCompilerSettings(XMLTextWriter& writer, const CompilerSettingList& pairs);
// The pairs of the element's "CompilerSetting" children; children with an unknown name or value are
// dropped. False when the node is not a "CompilerSettings" element.
bool ReadCompilerSettings(const platform::xml::Node& node, CompilerSettingList& pairs);
