#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_xml_translator.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <cctype>

namespace TavSourceCodeStorage {

namespace {

constexpr char kTranslatorMethod[] = "TavSourceCodeStorage::ControllerXMLTranslator::Translate";
constexpr char kAccessVariablesName[] = "AccessVariables.acv";

// A whole-text decimal number; empty or missing gives 0. Letters after the digits keep the number of
// the digits and make the read incomplete.
bool ReadWholeInteger(const XMLNode& node, const char* name, int32_t& value) {
    value = 0;
    CString text;
    if (!XMLUtility::TryGetAttribute(node, name, text))
        return false;
    if (text.IsEmpty())
        return true;
    if (!LeadingDecimal(text, value))
        return false;
    const std::string& s = text.str();
    size_t end = s[0] == '-' || s[0] == '+' ? 1 : 0;
    while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
        ++end;
    return end == s.size();
}

bool ReadBooleanAttribute(const XMLNode& node, const char* name, bool& value) {
    value = false;
    CString text;
    if (!XMLUtility::TryGetAttribute(node, name, text))
        return false;
    if (text == "1" || text == "true") {
        value = true;
        return true;
    }
    return text == "0" || text == "false";
}

void WriteDateAndTime(XMLTextWriter& writer, const char* name, const DateAndTime& value) {
    AddSaveDateAttribute(writer, name,
                         SaveDateOf(static_cast<uint32_t>(value.Date), static_cast<uint32_t>(value.Time)));
}

template <class Step> bool Guarded(const char* item, int line, Step&& step) {
    const CString method = CString(kTranslatorMethod) + item;
    return GuardDocumentAccess(method.GetString(), line, step);
}

} // namespace

bool ReadDateAndTime(const XMLNode& node, const char* name, DateAndTime& value) {
    uint64_t date = 0;
    const bool complete = ReadSaveDate(node, name, date);
    uint32_t day = 0, ms = 0;
    SplitSaveDate(date, day, ms);
    value = {static_cast<int32_t>(day), static_cast<int32_t>(ms)};
    return complete;
}

ControllerXMLTranslator::~ControllerXMLTranslator() = default;

// ---- Reading ----

bool ControllerXMLTranslator::TranslateRootProperties(const XMLNode& root,
                                                      ControllerRootProperties& properties) {
    return Guarded("RootProperties", __LINE__, [&] {
        if (!root)
            return false;
        bool complete = ReadTextAttribute(root, "Name", properties.Name);
        complete = ReadTextAttribute(root, "ControllerType", properties.ControllerType) && complete;
        complete = ReadTextAttribute(root, "SystemIdentity", properties.SystemIdentity) && complete;
        complete = ReadTextAttribute(root, "SyntaxVersion", properties.SyntaxVersion) && complete;
        complete = ReadTextAttribute(root, "ProductVersion", properties.ProductVersion) && complete;
        complete = ReadTextAttribute(root, "BuildVersion", properties.BuildVersion) && complete;
        complete = ReadSaveDate(root, "SaveDate", properties.SaveDate) && complete;
        int32_t codePage = 0;
        complete = ReadWholeInteger(root, "CodePage", codePage) && complete;
        properties.CodePage = static_cast<uint32_t>(codePage);
        return complete;
    });
}

bool ControllerXMLTranslator::TranslateVersionInfo(const XMLNode& element, CVersion& version) {
    return Guarded("VersionInfo", __LINE__,
                   [&] { return element && ReadVersionAttributes(element, version); });
}

bool ControllerXMLTranslator::TranslateAccessInfo(const XMLNode& element, ControllerAccessInfo& access) {
    return Guarded("AccessInfo", __LINE__, [&] {
        if (!element)
            return false;
        bool complete = ReadGuidAttribute(element, "Guid", access.Guid);
        CString state;
        complete = ReadTextAttribute(element, "State", state) && complete;
        access.State = kUnitStateOpen;
        return UnitStateFromText(state, access.State) && complete;
    });
}

bool ControllerXMLTranslator::TranslateConnectedHardwareLibraries(const XMLNode& element,
                                                                  std::vector<FOUProperties>& libraries) {
    return Guarded("ConnectedHardwareLibraries", __LINE__, [&] {
        libraries.clear();
        if (!element)
            return false;
        bool complete = true;
        for (const XMLNode& child : ChildNodes(element)) {
            complete = ReadUnitReference(child, libraries.emplace_back()) && complete;
        }
        return complete;
    });
}

bool ControllerXMLTranslator::TranslateConnectedApplications(const XMLNode& element,
                                                             ConnectedApplicationsData& applications) {
    return Guarded("ConnectedApplications", __LINE__, [&] {
        applications.Applications.clear();
        if (!element)
            return false;
        bool complete = ReadDateAndTime(element, "ApplicationListTS", applications.ApplicationListTS);
        for (const XMLNode& child : ChildNodes(element)) {
            ConnectedApplicationData& application = applications.Applications.emplace_back();
            complete = ReadTextAttribute(child, "Name", application.Name) && complete;
            complete = ReadVersionAttributes(child, application.Version) && complete;
            complete = ReadGuidAttribute(child, "Guid", application.Guid) && complete;
            complete = ReadDateAndTime(child, "VarConnTS", application.VarConnTS) && complete;
            complete =
                ReadDateAndTime(child, "AnalogAttributesTS", application.AnalogAttributesTS) && complete;
        }
        return complete;
    });
}

bool ControllerXMLTranslator::TranslateHardwareUnits(const XMLNode& element, HWUnitRefData& unit) {
    return Guarded("HardwareUnits", __LINE__, [&] {
        if (!element)
            return false;
        const XMLNode first = element.FirstChild();
        if (!first)
            return true;
        bool complete = ReadTextAttribute(first, "Position", unit.Position);
        return ReadGuidAttribute(first, "Guid", unit.Guid) && complete;
    });
}

bool ControllerXMLTranslator::TranslateTasks(const XMLNode& element, TasksData& tasks) {
    return Guarded("Tasks", __LINE__, [&] {
        tasks.Tasks.clear();
        if (!element)
            return false;
        bool complete = ReadDateAndTime(element, "TaskStructureTS", tasks.TaskStructureTS);
        for (const XMLNode& child : ChildNodes(element)) {
            TaskRefData& task = tasks.Tasks.emplace_back();
            complete = ReadTextAttribute(child, "Name", task.Name) && complete;
            complete = ReadGuidAttribute(child, "Guid", task.Guid) && complete;
        }
        return complete;
    });
}

bool ControllerXMLTranslator::TranslateAccessVariables(const XMLNode& element, GUID& accessVariables) {
    return Guarded("AccessVariables", __LINE__,
                   [&] { return element && ReadGuidAttribute(element, "Guid", accessVariables); });
}

bool ControllerXMLTranslator::TranslateControllerProperties(const XMLNode& element, bool& hwSimulation) {
    return Guarded("ControllerProperties", __LINE__,
                   [&] { return element && ReadBooleanAttribute(element, "HWSimulation", hwSimulation); });
}

bool ControllerXMLTranslator::TranslateDistributedApplications(const XMLNode& element,
                                                               DistributedAppsData& applications) {
    return Guarded("DistributedApplications", __LINE__, [&] {
        applications.Applications.clear();
        if (!element)
            return false;
        bool complete = ReadDateAndTime(element, "DistributedAppsTS", applications.DistributedAppsTS);
        for (const XMLNode& child : ChildNodes(element)) {
            DistributedApplicationData& application = applications.Applications.emplace_back();
            complete = ReadTextAttribute(child, "Name", application.Name) && complete;
            complete = ReadTextAttribute(child, "TargetSystemName", application.TargetSystemName) && complete;
            complete = ReadWholeInteger(child, "IntervalTime", application.IntervalTime) && complete;
        }
        return complete;
    });
}

// ---- Writing ----

void ControllerXMLTranslator::WriteRootProperties(XMLTextWriter& writer,
                                                  const ControllerRootProperties& properties) {
    writer.AddAttribute("Name", properties.Name.str());
    writer.AddAttribute("ControllerType", properties.ControllerType.str());
    writer.AddAttribute("SystemIdentity", properties.SystemIdentity.str());
    writer.AddAttribute("SyntaxVersion", properties.SyntaxVersion.str());
    writer.AddAttribute("ProductVersion", properties.ProductVersion.str());
    writer.AddAttribute("BuildVersion", properties.BuildVersion.str());
    AddSaveDateAttribute(writer, "SaveDate", properties.SaveDate);
    writer.AddAttributeInt("CodePage", static_cast<int32_t>(properties.CodePage));
}

void ControllerXMLTranslator::WriteAdminInfo(XMLTextWriter& writer) {
    writer.StartElement("ControllerAdminInfo");
    writer.EndElement();
}

void ControllerXMLTranslator::TranslateVersionInfo(XMLTextWriter& writer, const CVersion& version) {
    WriteVersionInfo(writer, version);
}

void ControllerXMLTranslator::TranslateAccessInfo(XMLTextWriter& writer, const ControllerAccessInfo& access) {
    WriteAccessInfo(writer, access.Guid, nullptr, access.State);
}

void ControllerXMLTranslator::WriteConnectedHardwareLibraries(XMLTextWriter& writer,
                                                              const std::vector<FOUProperties>& libraries) {
    writer.StartElement("ConnectedHardwareLibraries");
    for (const FOUProperties& library : libraries) {
        writer.StartElement("ConnectedHardwareLibrary");
        writer.AddAttribute("Name", library.Name.str());
        WriteVersionAttributes(writer, library.Version);
        writer.AddAttributeGuid("Guid", library.Guid);
        writer.AddAttribute("FilePath", library.FilePath.str());
        writer.EndElement();
    }
    writer.EndElement();
}

void ControllerXMLTranslator::WriteConnectedApplications(XMLTextWriter& writer,
                                                         const ConnectedApplicationsData& applications) {
    writer.StartElement("ConnectedApplications");
    WriteDateAndTime(writer, "ApplicationListTS", applications.ApplicationListTS);
    for (const ConnectedApplicationData& application : applications.Applications) {
        writer.StartElement("ConnectedApplication");
        writer.AddAttribute("Name", application.Name.str());
        WriteVersionAttributes(writer, application.Version);
        writer.AddAttribute("Guid", GuidTextOrEmpty(application.Guid).str());
        WriteDateAndTime(writer, "VarConnTS", application.VarConnTS);
        WriteDateAndTime(writer, "AnalogAttributesTS", application.AnalogAttributesTS);
        writer.EndElement();
    }
    writer.EndElement();
}

void ControllerXMLTranslator::WriteHardwareUnits(XMLTextWriter& writer, const HWUnitRefData& unit,
                                                 bool omitReference) {
    writer.StartElement("HardwareUnits");
    if (unit.Guid != GUID{} && !omitReference) {
        writer.StartElement("HWUnitRef");
        writer.AddAttribute("Position", "");
        writer.AddAttributeGuid("Guid", unit.Guid);
        writer.EndElement();
    }
    writer.EndElement();
}

void ControllerXMLTranslator::WriteTasks(XMLTextWriter& writer, const TasksData& tasks) {
    writer.StartElement("Tasks");
    WriteDateAndTime(writer, "TaskStructureTS", tasks.TaskStructureTS);
    for (const TaskRefData& task : tasks.Tasks) {
        writer.StartElement("TaskRef");
        writer.AddAttribute("Name", task.Name.str());
        writer.AddAttributeGuid("Guid", task.Guid);
        writer.EndElement();
    }
    writer.EndElement();
}

void ControllerXMLTranslator::WriteAccessVariables(XMLTextWriter& writer, const GUID& accessVariables) {
    writer.StartElement("AccessVariablesRef");
    writer.AddAttribute("Name", kAccessVariablesName);
    writer.AddAttributeGuid("Guid", accessVariables);
    writer.EndElement();
}

void ControllerXMLTranslator::WriteControllerProperties(XMLTextWriter& writer, bool hwSimulation) {
    writer.StartElement("ControllerProperties");
    writer.AddAttribute("HWSimulation", hwSimulation ? "1" : "0");
    writer.EndElement();
}

void ControllerXMLTranslator::WriteDistributedApplications(XMLTextWriter& writer,
                                                           const DistributedAppsData& applications) {
    writer.StartElement("DistributedApps");
    WriteDateAndTime(writer, "DistributedAppsTS", applications.DistributedAppsTS);
    for (const DistributedApplicationData& application : applications.Applications) {
        writer.StartElement("DistributedApplicationRef");
        writer.AddAttribute("Name", application.Name.str());
        writer.AddAttribute("TargetSystemName", application.TargetSystemName.str());
        writer.AddAttributeInt("IntervalTime", application.IntervalTime);
        writer.EndElement();
    }
    writer.EndElement();
}

} // namespace TavSourceCodeStorage
