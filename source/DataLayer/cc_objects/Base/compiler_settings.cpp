#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "runtime/system/xml/xml_utility.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr const char* kSettingNames[kCompilerSettingCount] = {
    "CheckMaxNumberCVsInDiagram",
    "CheckMaxNumberCVsInApplication",
    "CheckMaxNumberCVOutsInSIL3Application",
    "CheckMaxNumberCVOutsInSIL2Application",
    "CheckMaxNumberCVInsInSIL3Application",
    "CheckMaxNumberCVInsInSIL2Application",
    "CheckUnresolvedCVs",
    "CheckUnresolvedSignals",
    "CheckTaskCollisions",
};
constexpr const char* kLevelNames[] = {"Allowed", "Warning", "Error"};
constexpr uint32_t kLevelCount = 3;

// The index of text among names, or count when it is none of them.
uint32_t IndexOfName(const std::string& text, const char* const* names, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (text == names[i])
            return i;
    }
    return count;
}

} // namespace

CompilerSettings::CompilerSettings() {
    SetDefaults();
}

CompilerSettings& CompilerSettings::GetInstance() {
    static CompilerSettings instance;
    return instance;
}

uint32_t CompilerSettings::GetCompilerSettingValue(uint32_t key) const {
    return m_Settings.at(key);
}

void CompilerSettings::SetCompilerSettingValue(uint32_t key, uint32_t level) {
    m_Settings[key] = level;
}

void CompilerSettings::SetDefaults() {
    for (uint32_t key = 0; key < kCompilerSettingCount; ++key)
        SetCompilerSettingValue(key, kCompilerSettingWarning);
}

void CompilerSettings::GetAll(CompilerSettingList& pairs) const {
    std::vector<Pair> sorted(m_Settings.begin(), m_Settings.end());
    std::sort(sorted.begin(), sorted.end());
    pairs.assign(sorted.begin(), sorted.end());
}

void CompilerSettings::SetAll(const CompilerSettingList& pairs) {
    m_Settings.clear();
    SetDefaults();
    for (const auto& [key, level] : pairs)
        SetCompilerSettingValue(key, level);
}

bool CompilerSettings::WriteXML(XMLTextWriter& writer) {
    CompilerSettingList pairs;
    GetAll(pairs);
    WriteCompilerSettings(writer, pairs);
    return true;
}

bool CompilerSettings::ReadXML(const platform::xml::Node& node) {
    m_Settings.clear();
    SetDefaults();
    if (!node || node.Name() != "CompilerSettings")
        return false;
    try {
        CompilerSettingList pairs;
        if (!ReadCompilerSettings(node, pairs))
            return false;
        SetAll(pairs);
        return true;
    } catch (const std::exception&) {
        m_Settings.clear();
        SetDefaults();
        return false;
    }
}

void WriteCompilerSettings(XMLTextWriter& writer, const CompilerSettingList& pairs) {
    writer.StartElement("CompilerSettings");
    for (const auto& [key, level] : pairs) {
        if (key >= kCompilerSettingCount || level >= kLevelCount)
            continue;
        writer.StartElement("CompilerSetting");
        writer.AddAttribute("Name", kSettingNames[key]);
        writer.AddAttribute("Value", kLevelNames[level]);
        writer.EndElement("CompilerSetting");
    }
    writer.EndElement("CompilerSettings");
}

bool ReadCompilerSettings(const platform::xml::Node& node, CompilerSettingList& pairs) {
    if (!node || node.Name() != "CompilerSettings")
        return false;
    pairs.clear();
    for (platform::xml::Node child = node.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() != platform::xml::NodeType::Element || child.Name() != "CompilerSetting")
            continue;
        std::string name;
        std::string value;
        if (!child.GetAttribute("Name", name) || !child.GetAttribute("Value", value))
            continue;
        const uint32_t key = IndexOfName(name, kSettingNames, kCompilerSettingCount);
        const uint32_t level = IndexOfName(value, kLevelNames, kLevelCount);
        if (key < kCompilerSettingCount && level < kLevelCount)
            pairs.emplace_back(key, level);
    }
    return true;
}
