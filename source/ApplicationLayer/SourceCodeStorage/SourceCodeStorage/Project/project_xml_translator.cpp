#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_xml_translator.h"

#include "runtime/system/text/color_table.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr const char* kConstraintNames[kConstraintCount] = {"SimultaneousExecSFC",
                                                            "LoopsInST",
                                                            "NestedIfCase",
                                                            "ImplicitCast",
                                                            "NoIL",
                                                            "NoLD",
                                                            "NoSFC",
                                                            "NoLoops",
                                                            "NoForcedIO",
                                                            "MultipleFBCalls",
                                                            "ExecuteControlModulesOnce",
                                                            "SIL2CommVarInSIL3Appl",
                                                            "NonSILCommVarInSIL2Appl",
                                                            "NoFwdFlowBetweenBlocksInFD",
                                                            "ExceedNumberOfLowerSIL"};
constexpr const char* kLevelElementNames[kSafetyLevelCount] = {"NonSIL", "SIL2", "SIL3"};
constexpr const char* kConstraintLevelTexts[3] = {"Allowed", "Warning", "Error"};

// Stored only in project documents, not in exported ones.
bool IsStoredOnlyConstraint(uint32_t index) {
    return index == 11 || index == 12 || index == 14;
}

bool IsElement(const XMLNode& node) {
    return node && node.Type() == platform::xml::NodeType::Element;
}

XMLNode ElementFrom(XMLNode node) {
    while (node && !IsElement(node))
        node = node.NextSibling();
    return node;
}

XMLNode FirstElement(const XMLNode& parent) {
    return parent ? ElementFrom(parent.FirstChild()) : XMLNode();
}

XMLNode NextElement(const XMLNode& node) {
    return ElementFrom(node.NextSibling());
}

void AddBool(XMLTextWriter& writer, const char* name, bool value) {
    writer.AddAttribute(name, value ? "1" : "0");
}

// Zero GUIDs as empty texts, for the folder links.
void AddFolderGuid(XMLTextWriter& writer, const char* name, const GUID& guid) {
    if (guid == GUID_NULL)
        writer.AddAttribute(name, "");
    else
        writer.AddAttributeGuid(name, guid);
}

// False when the attribute is missing or not a boolean text; the value then stays.
bool ReadBool(const XMLNode& node, const char* name, uint8_t& value) {
    CString text;
    bool parsed = false;
    if (!XMLUtility::TryGetAttribute(node, name, text) || !XMLUtility::StringToBool(text, parsed))
        return false;
    value = parsed;
    return true;
}

bool ReadGuid(const XMLNode& node, const char* name, GUID& guid) {
    CString text;
    return XMLUtility::TryGetAttribute(node, name, text) && XMLUtility::TryStringToGuid(text, guid);
}

bool ReadText(const XMLNode& node, const char* name, CString& text) {
    return XMLUtility::TryGetAttribute(node, name, text);
}

// Decimal; a missing or non-numeric text gives 0 and is no failure.
int32_t ReadVersionNumber(const XMLNode& node, const char* name) {
    return std::atoi(XMLUtility::GetAttributeValue(node, name).GetString());
}

// A whole decimal integer; a text with something after its digits keeps its leading number and fails.
bool ReadInteger(const XMLNode& node, const char* name, int32_t& value) {
    CString text;
    if (!XMLUtility::TryGetAttribute(node, name, text)) {
        value = 0;
        return false;
    }
    value = std::atoi(text.GetString());
    int32_t whole = 0;
    return XMLUtility::StringToInt(text, whole);
}

bool ReadReal(const XMLNode& node, const char* name, float& value) {
    CString text;
    double parsed = 0;
    if (!XMLUtility::TryGetAttribute(node, name, text) || !XMLUtility::StringToDouble(text, parsed))
        return false;
    value = static_cast<float>(parsed);
    return true;
}

bool ReadReference(const XMLNode& node, FOUProperties& unit) {
    bool complete = ReadText(node, "Name", unit.Name);
    unit.Version.Set(ReadVersionNumber(node, "MajorVersion"), ReadVersionNumber(node, "MinorVersion"),
                     ReadVersionNumber(node, "Revision"));
    complete = ReadGuid(node, "Guid", unit.Guid) && complete;
    complete = ReadText(node, "FilePath", unit.FilePath) && complete;
    return complete;
}

void WriteReference(XMLTextWriter& writer, const char* element, const FOUProperties& unit) {
    writer.StartElement(element);
    writer.AddAttribute("Name", unit.Name.str());
    writer.AddAttributeInt("MajorVersion", unit.Version.GetMajor());
    writer.AddAttributeInt("MinorVersion", unit.Version.GetMinor());
    writer.AddAttributeInt("Revision", unit.Version.GetBuild());
    writer.AddAttributeGuid("Guid", unit.Guid);
    writer.AddAttribute("FilePath", unit.FilePath.str());
}

void WriteReferenceList(XMLTextWriter& writer, const char* list, const char* element,
                        const FOUPropertiesList& units) {
    writer.StartElement(list);
    for (const FOUProperties& unit : units) {
        WriteReference(writer, element, unit);
        writer.EndElement();
    }
    writer.EndElement();
}

} // namespace

// ---- Names ----

const char* ConstraintNameFromIndex(uint32_t index) {
    return index < kConstraintCount ? kConstraintNames[index] : "";
}

bool ConstraintIndexFromName(const CString& name, uint32_t& index) {
    for (uint32_t i = 0; i < kConstraintCount; ++i) {
        if (name == kConstraintNames[i]) {
            index = i;
            return true;
        }
    }
    return false;
}

const char* SILLevelElementName(uint32_t level) {
    return level < kSafetyLevelCount ? kLevelElementNames[level] : "";
}

const char* ConstraintLevelText(uint32_t level) {
    return level <= kLevelError ? kConstraintLevelTexts[level] : kConstraintLevelTexts[0];
}

uint32_t ConstraintLevelFromText(const CString& text) {
    for (uint32_t i = kLevelAllowed; i <= kLevelError; ++i) {
        if (text == kConstraintLevelTexts[i])
            return i;
    }
    return kLevelAllowed;
}

// ---- The translator ----

ProjectXMLTranslator::ProjectXMLTranslator(bool fullConstraints) : m_fullConstraints(fullConstraints) {}

ProjectXMLTranslator::~ProjectXMLTranslator() = default;

void ProjectXMLTranslator::TranslateRootProperties(const FOURootProperties& properties,
                                                   XMLTextWriter& writer) {
    writer.AddAttribute("Name", properties.Name.str());
    writer.AddAttribute("SyntaxVersion", properties.SyntaxVersion.str());
    writer.AddAttribute("ProductVersion", properties.ProductVersion.str());
    writer.AddAttribute("BuildVersion", properties.BuildVersion.str());
    AddSaveDateAttribute(writer, "SaveDate", properties.SaveDate);
    AddUnsignedAttribute(writer, "CodePage", properties.CodePage);
}

void ProjectXMLTranslator::TranslateAdminInfo(const ProjectAdminData& admin, XMLTextWriter& writer) {
    writer.StartElement("ProjectAdminInfo");
    TranslateSILConstraints(admin.Constraints, writer);
    TranslateCompilerSettings(admin.CompilerSettings, writer);
    writer.EndElement();
}

void ProjectXMLTranslator::TranslateSILConstraints(const ConstraintList& constraints, XMLTextWriter& writer) {
    writer.StartElement("SIL");
    for (const ConstraintData& constraint : constraints) {
        if (!m_fullConstraints && IsStoredOnlyConstraint(constraint.Index))
            continue;
        writer.StartElement("Constraint");
        writer.AddAttribute("Name", ConstraintNameFromIndex(constraint.Index));
        for (uint32_t level = 0; level < kSafetyLevelCount; ++level)
            TranslateConstraintLevel(level, constraint.Levels[level], writer);
        writer.EndElement();
    }
    writer.EndElement();
}

void ProjectXMLTranslator::TranslateConstraintLevel(uint32_t levelIndex, const ConstraintLevelData& level,
                                                    XMLTextWriter& writer) {
    writer.StartElement(SILLevelElementName(levelIndex));
    writer.AddAttribute("Level", ConstraintLevelText(level.Level));
    AddBool(writer, "Mandatory", level.Mandatory);
    AddBool(writer, "WarningMandatory", level.WarningMandatory);
    AddBool(writer, "ExclLibAllowed", level.ExclLibAllowed);
    for (const CString& library : level.ExcludedLibraries) {
        writer.StartElement("ExcludeLib");
        writer.AddAttribute("Name", library.str());
        writer.EndElement();
    }
    writer.EndElement();
}

void ProjectXMLTranslator::TranslateCompilerSettings(const CompilerSettingList& settings,
                                                     XMLTextWriter& writer) {
    WriteCompilerSettings(writer, settings);
}

void ProjectXMLTranslator::TranslateColorTable(const ColorTableData& colors, XMLTextWriter& writer) {
    std::vector<int16_t> numbers;
    for (const BlinkColorData& blink : colors.BlinkColors)
        numbers.push_back(blink.Number);
    for (const FixedColorData& fixed : colors.FixedColors)
        numbers.push_back(fixed.Number);
    std::stable_sort(numbers.begin(), numbers.end());

    writer.StartElement("ColorTable");
    writer.StartElement("ColorModel");
    writer.AddAttribute("Value", colors.ColorModel.str());
    writer.EndElement();
    auto blink = colors.BlinkColors.begin();
    auto fixed = colors.FixedColors.begin();
    for (int16_t number : numbers) {
        if (blink != colors.BlinkColors.end() && blink->Number == number) {
            writer.StartElement("BlinkColor");
            writer.AddAttributeInt("Number", blink->Number);
            writer.AddAttributeInt("OnColor", blink->OnColor);
            writer.AddAttributeInt("OffColor", blink->OffColor);
            writer.AddAttributeReal("OnTime", blink->OnTime);
            writer.AddAttributeReal("OffTime", blink->OffTime);
            writer.AddAttributeReal("Phase", blink->Phase);
            writer.EndElement();
            ++blink;
        } else if (fixed != colors.FixedColors.end()) {
            float hue = 0, lightness = 0, saturation = 0;
            RGBToHLS(fixed->Red, fixed->Green, fixed->Blue, &hue, &lightness, &saturation);
            writer.StartElement("FixedColor");
            writer.AddAttributeInt("Number", fixed->Number);
            writer.AddAttributeReal("Hue", hue);
            writer.AddAttributeReal("Lum", lightness);
            writer.AddAttributeReal("Sat", saturation);
            writer.EndElement();
            ++fixed;
        }
    }
    writer.EndElement();
}

void ProjectXMLTranslator::TranslateApplications(const FolderList& folders,
                                                 const ApplicationPropertiesList& applications,
                                                 XMLTextWriter& writer) {
    writer.StartElement("Applications");
    for (const FolderData& folder : folders) {
        writer.StartElement("Folder");
        writer.AddAttribute("Name", folder.Name.str());
        writer.AddAttributeGuid("Guid", folder.Guid);
        AddFolderGuid(writer, "Parent", folder.Parent);
        writer.EndElement();
    }
    for (const ApplicationFOUProperties& application : applications) {
        WriteReference(writer, "ApplicationRef", application);
        AddFolderGuid(writer, "Folder", application.Folder);
        writer.EndElement();
    }
    writer.EndElement();
}

void ProjectXMLTranslator::TranslateLibraries(const FOUPropertiesList& libraries, XMLTextWriter& writer) {
    WriteReferenceList(writer, "Libraries", "LibraryRef", libraries);
}

void ProjectXMLTranslator::TranslateHardwareLibraries(const FOUPropertiesList& libraries,
                                                      XMLTextWriter& writer) {
    WriteReferenceList(writer, "HardwareLibraries", "HardwareLibraryRef", libraries);
}

void ProjectXMLTranslator::TranslateControllers(const FOUPropertiesList& controllers, XMLTextWriter& writer) {
    WriteReferenceList(writer, "Controllers", "ControllerRef", controllers);
}

void ProjectXMLTranslator::TranslateDifferenceReportSettings(const DifferenceReportSettingsData& settings,
                                                             XMLTextWriter& writer) {
    writer.StartElement("DifferenceReportSettings");
    AddBool(writer, "Enabled", settings.Enabled);
    AddBool(writer, "StartValuesEnabled", settings.StartValuesEnabled);
    AddBool(writer, "PostponeAllowed", settings.PostponeAllowed);
    writer.EndElement();
}

void WriteProjectConstantsRef(XMLTextWriter& writer, const GUID& constants) {
    writer.StartElement("PRCRef");
    writer.StartElement("ProjectConstantsRef");
    writer.AddAttribute("Name", "ProjectConstants.prc");
    writer.AddAttributeGuid("Guid", constants);
    writer.EndElement();
    writer.EndElement();
}

// ---- Reading ----

bool ProjectXMLTranslator::TranslateRootProperties(const XMLNode& root, FOURootProperties& properties) {
    return ReadRootProperties(root, properties);
}

bool ProjectXMLTranslator::TranslateAdminInfo(const XMLNode& node, ProjectAdminData& admin) {
    if (!node)
        return false;
    const bool constraints = TranslateSILConstraints(node.SelectSingleNode("./tav:SIL"), admin.Constraints);
    const bool settings =
        TranslateCompilerSettings(node.SelectSingleNode("./tav:CompilerSettings"), admin.CompilerSettings);
    return constraints && settings;
}

bool ProjectXMLTranslator::TranslateSILConstraints(const XMLNode& node, ConstraintList& constraints) {
    if (!node)
        return false;
    bool complete = true;
    for (XMLNode child = FirstElement(node); child; child = NextElement(child)) {
        ConstraintData& constraint = constraints.emplace_back();
        CString name;
        complete = ReadText(child, "Name", name) && complete;
        // A name outside the table leaves the index 0: not a valid document, read leniently.
        complete = ConstraintIndexFromName(name, constraint.Index) && complete;
        for (XMLNode level = FirstElement(child); level; level = NextElement(level)) {
            const std::string levelName = level.Name();
            for (uint32_t i = 0; i < kSafetyLevelCount; ++i) {
                if (levelName == kLevelElementNames[i])
                    complete = TranslateConstraintLevel(level, constraint.Levels[i]) && complete;
            }
        }
    }
    return complete;
}

bool ProjectXMLTranslator::TranslateConstraintLevel(const XMLNode& node, ConstraintLevelData& level) {
    if (!node)
        return false;
    CString text;
    bool complete = ReadText(node, "Level", text);
    level.Level = ConstraintLevelFromText(text);
    complete = ReadBool(node, "Mandatory", level.Mandatory) && complete;
    complete = ReadBool(node, "WarningMandatory", level.WarningMandatory) && complete;
    complete = ReadBool(node, "ExclLibAllowed", level.ExclLibAllowed) && complete;
    for (XMLNode child = FirstElement(node); child; child = NextElement(child)) {
        CString library;
        complete = ReadText(child, "Name", library) && complete;
        level.ExcludedLibraries.push_back(library);
    }
    return complete;
}

bool ProjectXMLTranslator::TranslateCompilerSettings(const XMLNode& node, CompilerSettingList& settings) {
    CompilerSettingList read;
    if (!ReadCompilerSettings(node, read))
        return false;
    // The settings drop what they do not know; the document was complete only if nothing was dropped.
    size_t children = 0;
    for (XMLNode child = FirstElement(node); child; child = NextElement(child))
        ++children;
    const bool complete = children == read.size();
    settings.splice(settings.end(), read);
    return complete;
}

bool ProjectXMLTranslator::TranslateAccessInfo(const XMLNode& node, ProjectAccessData& access) {
    if (!node)
        return false;
    bool complete = ReadGuid(node, "Guid", access.Guid);
    CString state;
    complete = ReadText(node, "State", state) && UnitStateFromText(state, access.State) && complete;
    return complete;
}

bool ProjectXMLTranslator::TranslateColorTable(const XMLNode& node, ColorTableData& colors) {
    if (!node)
        return false;
    XMLNode model = FirstElement(node);
    if (!model)
        return false;
    bool complete = ReadText(model, "Value", colors.ColorModel);
    const bool rgb = strcasecmp(colors.ColorModel.GetString(), "RGB") == 0;
    for (XMLNode child = NextElement(model); child; child = NextElement(child)) {
        int32_t number = 0;
        complete = ReadInteger(child, "Number", number) && complete;
        if (number < kFirstUserColor || number >= kColorCount)
            continue;
        if (child.Name() == "FixedColor") {
            // An RGB table's fixed colours are not in the form this system reads.
            if (rgb)
                continue;
            float hue = 0, lightness = 0, saturation = 0;
            complete = ReadReal(child, "Hue", hue) && complete;
            complete = ReadReal(child, "Lum", lightness) && complete;
            complete = ReadReal(child, "Sat", saturation) && complete;
            FixedColorData& fixed = colors.FixedColors.emplace_back();
            fixed.Number = static_cast<int16_t>(number);
            HLSToRGB(hue, lightness, saturation, &fixed.Red, &fixed.Green, &fixed.Blue);
        } else {
            BlinkColorData& blink = colors.BlinkColors.emplace_back();
            blink.Number = static_cast<int16_t>(number);
            int32_t on = 0, off = 0;
            complete = ReadInteger(child, "OnColor", on) && complete;
            complete = ReadInteger(child, "OffColor", off) && complete;
            blink.OnColor = static_cast<int16_t>(on);
            blink.OffColor = static_cast<int16_t>(off);
            complete = ReadReal(child, "OnTime", blink.OnTime) && complete;
            complete = ReadReal(child, "OffTime", blink.OffTime) && complete;
            complete = ReadReal(child, "Phase", blink.Phase) && complete;
        }
    }
    return complete;
}

bool ProjectXMLTranslator::TranslateApplicationFolders(const XMLNode& node, FolderList& folders) {
    folders.clear();
    if (!node)
        return false;
    bool complete = true;
    for (XMLNode child = node.SelectSingleNode("./tav:Folder"); child && child.Name() == "Folder";
         child = NextElement(child)) {
        FolderData& folder = folders.emplace_back();
        complete = ReadText(child, "Name", folder.Name) && complete;
        complete = ReadGuid(child, "Guid", folder.Guid) && complete;
        complete = ReadGuid(child, "Parent", folder.Parent) && complete;
    }
    return complete;
}

bool ProjectXMLTranslator::TranslateApplications(const XMLNode& node,
                                                 ApplicationPropertiesList& applications) {
    applications.clear();
    if (!node)
        return false;
    bool complete = true;
    for (XMLNode child = node.SelectSingleNode("./tav:ApplicationRef"); child; child = NextElement(child)) {
        ApplicationFOUProperties& application = applications.emplace_back();
        complete = ReadReference(child, application) && complete;
        complete = ReadGuid(child, "Folder", application.Folder) && complete;
    }
    return complete;
}

bool ProjectXMLTranslator::TranslateUnitReferences(const XMLNode& node, FOUPropertiesList& units) {
    units.clear();
    if (!node)
        return false;
    bool complete = true;
    for (XMLNode child = FirstElement(node); child; child = NextElement(child))
        complete = ReadReference(child, units.emplace_back()) && complete;
    return complete;
}

bool ProjectXMLTranslator::TranslateProjectConstants(const XMLNode& node, GUID& constants) {
    XMLNode first = FirstElement(node);
    if (!first)
        return false;
    return ReadGuid(first, "Guid", constants);
}

bool ProjectXMLTranslator::TranslateDifferenceReportSettings(const XMLNode& node,
                                                             DifferenceReportSettingsData& settings) {
    if (!node)
        return false;
    bool complete = ReadBool(node, "Enabled", settings.Enabled);
    complete = ReadBool(node, "StartValuesEnabled", settings.StartValuesEnabled) && complete;
    complete = ReadBool(node, "PostponeAllowed", settings.PostponeAllowed) && complete;
    return complete;
}

} // namespace TavSourceCodeStorage
