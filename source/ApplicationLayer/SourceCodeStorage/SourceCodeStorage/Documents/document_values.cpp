#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsDocumentAccess = 23080;

} // namespace

bool LeadingDecimal(const CString& text, int32_t& value) {
    value = 0;
    const std::string& s = text.str();
    size_t at = 0;
    bool negative = false;
    if (at < s.size() && (s[at] == '-' || s[at] == '+'))
        negative = s[at++] == '-';
    if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at])))
        return false;
    uint32_t number = 0;
    for (; at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])); ++at)
        number = number * 10u + static_cast<uint32_t>(s[at] - '0');
    value = static_cast<int32_t>(negative ? 0u - number : number);
    return true;
}

bool ReadLeadingDecimal(const XMLNode& node, const char* name, int32_t& value) {
    CString text;
    if (!XMLUtility::TryGetAttribute(node, name, text)) {
        value = 0;
        return false;
    }
    return LeadingDecimal(text, value);
}

bool ReadTextAttribute(const XMLNode& node, const char* name, CString& value) {
    CString text;
    if (!XMLUtility::TryGetAttribute(node, name, text))
        return false;
    value = text;
    return true;
}

bool ReadGuidAttribute(const XMLNode& node, const char* name, GUID& guid) {
    guid = GUID{};
    CString text;
    if (!XMLUtility::TryGetAttribute(node, name, text))
        return false;
    text.Trim();
    if (text.GetLength() >= 2 && text[0] == '{' && text[text.GetLength() - 1] == '}')
        text = text.Mid(1, text.GetLength() - 2).Trim();
    if (text.IsEmpty())
        return true;
    if (XMLUtility::TryStringToGuid(text, guid))
        return true;
    guid = GUID{};
    return false;
}

bool ReadSaveDate(const XMLNode& node, const char* name, uint64_t& saveDate) {
    saveDate = 0;
    CString text;
    if (!XMLUtility::TryGetAttribute(node, name, text))
        return false;
    bool ok = false;
    const uint64_t value = CStringToDateAndTime(text, ok);
    if (!ok)
        return false;
    saveDate = value;
    return true;
}

bool ReadVersionAttributes(const XMLNode& node, CVersion& version) {
    int32_t major = 0, minor = 0, revision = 0;
    bool complete = ReadLeadingDecimal(node, "MajorVersion", major);
    complete = ReadLeadingDecimal(node, "MinorVersion", minor) && complete;
    complete = ReadLeadingDecimal(node, "Revision", revision) && complete;
    version.Set(major, minor, revision);
    return complete;
}

void WriteVersionAttributes(XMLTextWriter& writer, const CVersion& version) {
    writer.AddAttributeInt("MajorVersion", version.GetMajor());
    writer.AddAttributeInt("MinorVersion", version.GetMinor());
    writer.AddAttributeInt("Revision", version.GetBuild());
}

bool ReadUnitReference(const XMLNode& node, FOUProperties& unit) {
    bool complete = ReadTextAttribute(node, "Name", unit.Name);
    complete = ReadVersionAttributes(node, unit.Version) && complete;
    complete = ReadGuidAttribute(node, "Guid", unit.Guid) && complete;
    return ReadTextAttribute(node, "FilePath", unit.FilePath) && complete;
}

CString RelativeFolder(const CString& from, const CString& to) {
    const std::filesystem::path relative =
        std::filesystem::path(to.str()).lexically_normal().lexically_relative(
            std::filesystem::path(from.str()).lexically_normal());
    if (relative.empty())
        return to;
    const std::string text = relative.generic_string();
    return CString(text == "." ? "" : text.c_str());
}

CString GuidTextOrEmpty(const GUID& guid) {
    return guid == GUID{} ? CString() : XMLUtility::GuidToUpperString(guid);
}

CString DecimalText(int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return CString(text);
}

std::vector<XMLNode> ElementChildren(const XMLNode& node) {
    std::vector<XMLNode> children;
    for (XMLNode child = node ? node.FirstChild() : XMLNode(); child; child = child.NextSibling())
        if (child.Type() == platform::xml::NodeType::Element)
            children.push_back(child);
    return children;
}

std::vector<XMLNode> ChildNodes(const XMLNode& node) {
    std::vector<XMLNode> children;
    for (XMLNode child = node ? node.FirstChild() : XMLNode(); child; child = child.NextSibling())
        children.push_back(child);
    return children;
}

void RaiseDocumentAccessError(const char* method, int line, HRESULT code, const CString& text) {
    throw SourceError(code, kIdsDocumentAccess, __FILE__, method, line, CString(), text, true);
}

} // namespace TavSourceCodeStorage
