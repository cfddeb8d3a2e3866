#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"

#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

namespace TavSourceCodeStorage {

namespace {

constexpr const char* kStateTexts[] = {"Open", "Closed", "Released"};

// An unsigned attribute: false when present but not a number; a missing one leaves the value.
bool ReadUnsigned(const XMLNode& node, const char* name, uint32_t& value, bool required) {
    CString text;
    if (!XMLUtility::TryGetAttribute(node, name, text))
        return !required;
    uint32_t parsed = 0;
    if (!XMLUtility::StringToUInt(text, parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace

const char* UnitStateText(int32_t state) {
    return state >= kUnitStateOpen && state <= kUnitStateReleased ? kStateTexts[state] : kStateTexts[0];
}

bool UnitStateFromText(const CString& text, int32_t& state) {
    for (int32_t i = kUnitStateOpen; i <= kUnitStateReleased; ++i) {
        if (text == kStateTexts[i]) {
            state = i;
            return true;
        }
    }
    return false;
}

void LogIncompleteAttributes(const char* method) {
    mPrint(1, "Some XML attributes where not correctly retrieved in method %s.", method);
}

void AddSaveDateAttribute(XMLTextWriter& writer, const char* name, uint64_t saveDate) {
    writer.AddAttributeDateTime(name, saveDate);
}

void AddUnsignedAttribute(XMLTextWriter& writer, const char* name, uint32_t value) {
    writer.AddAttributeUInt(name, value);
}

void WriteVersionInfo(XMLTextWriter& writer, const CVersion& version) {
    writer.StartElement("VersionInfo");
    AddUnsignedAttribute(writer, "MajorVersion", static_cast<uint32_t>(version.GetMajor()));
    AddUnsignedAttribute(writer, "MinorVersion", static_cast<uint32_t>(version.GetMinor()));
    AddUnsignedAttribute(writer, "Revision", static_cast<uint32_t>(version.GetBuild()));
    writer.EndElement();
}

void WriteAccessInfo(XMLTextWriter& writer, const GUID& guid, const CString* versionKey, int32_t state) {
    writer.StartElement("AccessInfo");
    writer.AddAttributeGuid("Guid", guid);
    if (versionKey != nullptr)
        writer.AddAttribute("VersionKey", versionKey->str());
    writer.AddAttribute("State", UnitStateText(state));
    writer.EndElement();
}

bool ReadRootProperties(const XMLNode& root, FOURootProperties& properties) {
    if (!root)
        return false;
    bool complete = true;
    properties.Name = XMLUtility::GetAttributeValue(root, "Name");
    properties.SyntaxVersion = XMLUtility::GetAttributeValue(root, "SyntaxVersion");
    properties.ProductVersion = XMLUtility::GetAttributeValue(root, "ProductVersion");
    properties.BuildVersion = XMLUtility::GetAttributeValue(root, "BuildVersion");
    bool parsed = true;
    properties.SaveDate = CStringToDateAndTime(XMLUtility::GetAttributeValue(root, "SaveDate"), parsed);
    if (!parsed) {
        properties.SaveDate = 0;
        complete = false;
    }
    properties.CodePage = 0;
    complete = ReadUnsigned(root, "CodePage", properties.CodePage, false) && complete;
    return complete;
}

bool ReadVersionInfo(const XMLNode& root, CVersion& version) {
    XMLNode node = root ? root.SelectSingleNode("./tav:VersionInfo") : XMLNode();
    if (!node)
        return false;
    uint32_t numbers[3] = {static_cast<uint32_t>(version.GetMajor()),
                           static_cast<uint32_t>(version.GetMinor()),
                           static_cast<uint32_t>(version.GetBuild())};
    bool complete = ReadUnsigned(node, "MajorVersion", numbers[0], true);
    complete = ReadUnsigned(node, "MinorVersion", numbers[1], true) && complete;
    complete = ReadUnsigned(node, "Revision", numbers[2], true) && complete;
    version.Set(static_cast<int32_t>(numbers[0]), static_cast<int32_t>(numbers[1]),
                static_cast<int32_t>(numbers[2]));
    return complete;
}

bool ReadAccessInfo(const XMLNode& root, GUID& guid, CString* versionKey, int32_t& state) {
    XMLNode node = root ? root.SelectSingleNode("./tav:AccessInfo") : XMLNode();
    if (!node)
        return false;
    bool complete = XMLUtility::TryGetAttributeGuid(node, "Guid", guid);
    if (versionKey != nullptr)
        XMLUtility::TryGetAttribute(node, "VersionKey", *versionKey);
    CString stateText;
    complete = XMLUtility::TryGetAttribute(node, "State", stateText) && UnitStateFromText(stateText, state) &&
               complete;
    return complete;
}

} // namespace TavSourceCodeStorage
