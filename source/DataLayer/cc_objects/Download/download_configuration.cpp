#include "source/DataLayer/cc_objects/Download/download_configuration.h"

#include "platform/xml/xml.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "runtime/system/xml/xml_utility.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace {

const char* const kRestartTexts[] = {"Init", "Cold", "Warm", "Evaluate", "Default"};

bool EqualsNoCase(const std::string& text, const char* word) {
    const std::string other(word);
    return text.size() == other.size() &&
           std::equal(text.begin(), text.end(), other.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsBlankText(const platform::xml::Node& node) {
    if (node.Type() != platform::xml::NodeType::Text)
        return false;
    const std::string text = node.Value();
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::string AttributeOf(const platform::xml::Node& node, const char* name) {
    std::string value;
    node.GetAttribute(name, value);
    return value;
}

} // namespace

DownloadConfiguration& DownloadConfiguration::GetInstance() {
    static DownloadConfiguration instance;
    return instance;
}

void DownloadConfiguration::Clear() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Applications.clear();
    m_Controllers.clear();
}

bool DownloadConfiguration::GetDownload(const std::string& name, bool isApplication, bool& found) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (isApplication) {
        const auto it = m_Applications.find(name);
        found = it != m_Applications.end();
        return found && it->second.download;
    }
    const auto it = m_Controllers.find(name);
    found = it != m_Controllers.end();
    return found && it->second;
}

DownloadRestartMode DownloadConfiguration::GetRestart(const std::string& application, bool& found) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const auto it = m_Applications.find(application);
    found = it != m_Applications.end();
    return found ? it->second.restart : kDownloadRestartDefault;
}

void DownloadConfiguration::SetDownload(const std::string& name, bool value, bool isApplication) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (isApplication)
        m_Applications[name].download = value;
    else
        m_Controllers[name] = value;
}

void DownloadConfiguration::SetRestart(const std::string& application, DownloadRestartMode mode) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Applications[application].restart = mode;
}

const char* DownloadConfiguration::RestartText(DownloadRestartMode mode) {
    const auto index = static_cast<uint32_t>(mode);
    return index < std::size(kRestartTexts) ? kRestartTexts[index] : kRestartTexts[kDownloadRestartDefault];
}

DownloadRestartMode DownloadConfiguration::RestartFromText(const std::string& text) {
    for (int32_t mode = 0; mode < static_cast<int32_t>(std::size(kRestartTexts)); ++mode)
        if (text == kRestartTexts[mode])
            return static_cast<DownloadRestartMode>(mode);
    return kDownloadRestartDefault;
}

bool DownloadConfiguration::DownloadFromText(const std::string& text) {
    return text == "1" || EqualsNoCase(text, "true");
}

bool DownloadConfiguration::WriteXML(XMLTextWriter& writer) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    writer.StartElement("DownloadConfiguration");
    for (const auto& [name, choice] : m_Applications) {
        writer.StartElement("DownloadApplication");
        writer.AddAttribute("Name", name);
        writer.AddAttribute("Download", choice.download ? "1" : "0");
        writer.AddAttribute("Restart", RestartText(choice.restart));
        writer.EndElement();
    }
    for (const auto& [name, download] : m_Controllers) {
        writer.StartElement("DownloadController");
        writer.AddAttribute("Name", name);
        writer.AddAttribute("Download", download ? "1" : "0");
        writer.EndElement();
    }
    writer.EndElement();
    return true;
}

bool DownloadConfiguration::ReadXML(const platform::xml::Node& node) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Clear();
    if (!node || node.Name() != "DownloadConfiguration")
        return false;
    try {
        for (platform::xml::Node child = node.FirstChild(); child; child = child.NextSibling()) {
            if (IsBlankText(child))
                continue;
            const std::string kind =
                child.Type() == platform::xml::NodeType::Element ? child.Name() : std::string();
            const std::string name = AttributeOf(child, "Name");
            if (kind == "DownloadApplication") {
                SetDownload(name, DownloadFromText(AttributeOf(child, "Download")), true);
                SetRestart(name, RestartFromText(AttributeOf(child, "Restart")));
            } else if (kind == "DownloadController") {
                SetDownload(name, DownloadFromText(AttributeOf(child, "Download")), false);
            } else {
                mPrint(2, "The download configuration holds an unknown element \"%s\"; the rest is not read.",
                       kind.c_str());
                return false;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool DownloadConfiguration::ReadXMLText(const CString& text) {
    XMLUtility utility;
    const XMLNode root = utility.LoadXML(std::string_view(text.GetString(), text.GetLength()));
    if (!root) {
        mPrint(2, "The download configuration could not be read.\n    %s",
               utility.GetErrorText().GetString());
        return false;
    }
    return ReadXML(root);
}
