#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_access_variables.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "platform/os/hook_ledger.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_date_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <cstdlib>

namespace {

namespace px = platform::xml;

OIVariableTypeResolver gTypeResolver = nullptr;

struct ProtocolKind {
    const char* name;
    int32_t kind;
};
constexpr ProtocolKind kProtocolKinds[] = {
    {"MMS", kAccessKindNamed},
    {"BrenBus", kAccessKindFieldbus},
    {"Address", kAccessKindAddressed},
    {"Trevo", kAccessKindAddressed},
};

int32_t KindOfProtocol(const CString& name) {
    for (const ProtocolKind& protocol : kProtocolKinds)
        if (name == protocol.name)
            return protocol.kind;
    return 0;
}

bool VersionInfoOn(const OIComponent& component) {
    return component.GetScope() != nullptr && component.GetScope()->IsVersionInfo();
}

void WriteAccessEntries(XMLTextWriter& writer, const AccessVariableList& entries, bool named,
                        bool withTypePath) {
    for (const AccessVariableEntryRef& entry : entries) {
        if (!entry->bound)
            continue;
        const CString path = entry->application + "." + entry->variablePath;
        CString typeName;
        CString typePath;
        if (gTypeResolver == nullptr || !gTypeResolver(path, typeName, typePath)) {
            typeName = "unknown";
            typePath = "unknown";
        }
        writer.StartElement(named ? "VANamedVariable" : "VAAddressedVariable");
        writer.AddAttribute("Name", entry->accessName.str());
        writer.AddAttribute("Path", path.str());
        if (named)
            writer.AddAttribute("Attribute", entry->readOnly ? "ReadOnly" : "");
        writer.AddAttribute("VAType", typeName.str());
        if (withTypePath)
            writer.AddAttribute("VATypePath", typePath.str());
        writer.AddAttributeInt("Row", entry->row);
        writer.EndElement();
    }
}

void WriteProtocol(XMLTextWriter& writer, const char* element, const char* name,
                   const AccessVariableList& entries, bool named, bool withTypePath) {
    writer.StartElement(element);
    writer.AddAttribute("Name", name);
    WriteAccessEntries(writer, entries, named, withTypePath);
    writer.EndElement();
}

// A required attribute the schema cannot ask for: its absence refuses the document.
bool RequiredAttribute(const px::Node& node, const char* name, CString& value) {
    std::string text;
    if (!node.GetAttribute(name, text))
        return false;
    value = text.c_str();
    return true;
}

AccessVariableEntryRef TakeFromOld(AccessVariableList& old, const CString& accessName,
                                   const AccessVariableData* table) {
    for (auto it = old.begin(); it != old.end(); ++it) {
        if ((*it)->accessName != accessName)
            continue;
        AccessVariableEntryRef entry = *it;
        if (accessName.IsEmpty() && (table == nullptr || !table->Contains(entry.get())))
            return entry;
        old.erase(it);
        return entry;
    }
    return nullptr;
}

// One access-variable element: several access names separated by ";" consume the path item by item.
void ApplyAccessVariableEntry(const CString& controllerName, int32_t kind, AccessVariableList& old,
                              AccessVariableList& fresh, int32_t row, CString names, CString path,
                              const CString& attribute, const AccessVariableData* table) {
    const bool readOnly = kind != kAccessKindAddressed && attribute.CompareNoCase("READONLY") == 0;
    while (!names.IsEmpty()) {
        const int semicolon = names.Find(';');
        const CString accessName = semicolon < 0 ? names : names.Left(semicolon);
        names = semicolon < 0 ? CString() : names.Mid(semicolon + 1);
        const int stop = path.Find('.');
        const CString application = stop < 0 ? path : path.Left(stop);
        path = stop < 0 ? CString() : path.Mid(stop + 1);
        AccessVariableEntryRef entry = TakeFromOld(old, accessName, table);
        if (entry == nullptr)
            entry = std::make_shared<AccessVariableEntry>();
        if (accessName.IsEmpty()) {
            ClearAccessVariableBinding(*entry);
        } else {
            entry->application = application;
            entry->variablePath = path;
            entry->accessName = accessName;
            entry->controller = controllerName;
            entry->kind = kind;
            if (kind != kAccessKindAddressed)
                entry->readOnly = readOnly;
            entry->row = row;
            entry->bound = true;
        }
        fresh.push_back(entry);
    }
}

// Unnamed entries stay in the table without their variable; the document's replace the rest.
void InstallAccessVariableLists(AccessVariableData& table, int32_t kind, AccessVariableList& old,
                                AccessVariableList& fresh) {
    for (const AccessVariableEntryRef& entry : old) {
        ClearAccessVariableBinding(*entry);
        fresh.push_back(entry);
    }
    table.InstallList(kind, fresh);
    old.clear();
    fresh.clear();
}

HRESULT ReadAccessVariables(OIComponent& component, ControlSystem* controller, const CString& content,
                            std::u16string* messages) {
    HRESULT result = component.CheckMessagesArgument(messages);
    if (FAILED(result))
        return result;
    if (component.GetScope() != nullptr)
        component.GetScope()->SetUnitInWork(controller);
    if (controller == nullptr) {
        component.SetError(kOIMsgNoController);
        return OI_E_DOESNTEXIST;
    }
    result = CheckControllerChangeable(component, controller);
    if (FAILED(result))
        return result;
    px::Node root = component.ParseOpenIFDocument(content);
    if (!root)
        return component.GetResult();
    if (root.Name() != "Varaccess") {
        component.SetError(kOIMsgXmlRoot);
        return OI_E_XML;
    }
    const bool saveDates = VersionInfoOn(component);
    auto missing = [&](const char* what) {
        component.SetResult(E_FAIL);
        component.SetMessage(CString("The attribute ") + what + " is missing.");
        return OI_E_XML;
    };
    if (component.IsUseGuids()) {
        GUID guid{};
        GuidFromString(OIAttributeText(root, "Guid").str(), &guid);
        controller->SetAccessVariablesGuid(guid);
    }
    AccessVariableData& table = ProvideAccessVariableData(controller->GetName());
    if (saveDates) {
        CString text;
        if (!RequiredAttribute(root, "SaveDate", text))
            return missing("SaveDate");
        TimeValue date;
        TextToTimeValue(text, date);
        table.SetSaveDate(static_cast<uint64_t>(date.ms) << 32 | date.day);
    }
    const int32_t kinds[] = {kAccessKindNamed, kAccessKindFieldbus, kAccessKindAddressed};
    AccessVariableList old[3];
    AccessVariableList fresh[3];
    for (int i = 0; i < 3; ++i)
        table.CollectOfKind(kinds[i], old[i]);

    px::Node firstConnectionInfo;
    for (px::Node child = FirstChildElement(root); child; child = NextElementSibling(child)) {
        const std::string element = child.Name();
        if (element == "VAVarConnInfo") {
            if (saveDates && !firstConnectionInfo)
                firstConnectionInfo = child;
            continue;
        }
        if (element == "CheckSum")
            continue;
        CString protocol;
        if (!RequiredAttribute(child, "Name", protocol))
            return missing("Name");
        const int32_t kind = KindOfProtocol(protocol);
        const int index = kind == kAccessKindNamed ? 0 : kind == kAccessKindFieldbus ? 1 : 2;
        int32_t row = 0;
        for (px::Node item = FirstChildElement(child); item; item = NextElementSibling(item)) {
            CString name;
            CString path;
            CString attribute;
            if (!RequiredAttribute(item, "Name", name))
                return missing("Name");
            if (!RequiredAttribute(item, "Path", path))
                return missing("Path");
            const int32_t given = std::atoi(OIAttributeText(item, "Row"));
            if (kind == kAccessKindNamed || kind == kAccessKindFieldbus) {
                if (!RequiredAttribute(item, "Attribute", attribute))
                    return missing("Attribute");
            }
            row = given > 0 ? given : row + 1;
            if (kind != 0)
                ApplyAccessVariableEntry(controller->GetName(), kind, old[index], fresh[index], row, name,
                                         path, attribute, &table);
        }
    }
    for (int i = 0; i < 3; ++i)
        InstallAccessVariableLists(table, kinds[i], old[i], fresh[i]);
    for (px::Node info = firstConnectionInfo; info; info = NextElementSibling(info)) {
        if (info.Name() != "VAVarConnInfo")
            continue;
        ChangeStamp::ChangeTime time{0, 0};
        if (TextToChangeTime(OIAttributeText(info, "VAVarConnChangeTime"), time))
            SetVAVarConnChangeTime(controller->GetName(), OIAttributeText(info, "ApplicationName"), time);
    }
    table.GetChangeStamp().SetNow();
    MessageBucket bucket;
    *messages = OIMessageDocument(bucket, component.GetNamespace());
    return S_OK;
}

} // namespace

void SetOIVariableTypeResolver(OIVariableTypeResolver resolver) {
    NoteHookSlot("SetOIVariableTypeResolver", resolver != nullptr);
    gTypeResolver = resolver;
}

void WriteAccessVariables(XMLTextWriter& writer, const OIComponent& component, ControlSystem& controller) {
    AccessVariableList named;
    AccessVariableList fieldbus;
    AccessVariableList addressed;
    AccessVariableData* data = FindAccessVariableData(controller.GetName());
    if (data != nullptr) {
        data->CollectOfKind(kAccessKindNamed, named);
        data->CollectOfKind(kAccessKindFieldbus, fieldbus);
        data->CollectOfKind(kAccessKindAddressed, addressed);
    }
    const bool versionInfo = VersionInfoOn(component);
    StartOIDocumentElement(writer, component, "Varaccess");
    // The document's own identity, which its reader gives the controller back (the controller's
    // identity here made a read controller store its access variables over its own document).
    if (component.IsUseGuids())
        writer.AddAttributeGuid("Guid", controller.GetAccessVariablesGuid());
    if (versionInfo) {
        WriteVersionInfoAttributes(writer, component);
        const uint64_t saveDate = controller.GetSaveDate();
        AddTimeAttribute(writer, "SaveDate",
                         TimeValue{static_cast<uint32_t>(saveDate), static_cast<uint32_t>(saveDate >> 32)});
    }
    const bool withTypePath = !component.IsSourceCodeForm();
    WriteProtocol(writer, "VANamedProtocol", "MMS", named, true, withTypePath);
    WriteProtocol(writer, "VANamedProtocol", "BrenBus", fieldbus, true, withTypePath);
    WriteProtocol(writer, "VAAddressedProtocol", "Address", addressed, false, withTypePath);
    if (versionInfo && data != nullptr && controller.GetControllerConfig() != nullptr) {
        for (const AccessVariableData::IOConnection& connection : data->GetIOConnections()) {
            if (connection.application.IsEmpty())
                continue;
            CString text;
            if (!ChangeTimeToText(connection.changeTime, text))
                continue;
            writer.StartElement("VAVarConnInfo");
            writer.AddAttribute("ApplicationName", connection.application.str());
            writer.AddAttribute("VAVarConnChangeTime", text.str());
            writer.EndElement();
        }
    }
    writer.EndElement();
}

HRESULT GetAccessVariables(OpenIF* scope, ControlSystem* controller, XMLTextWriter& writer) {
    return RunOIOperation<OIAccessVariables>(scope, [&](OIAccessVariables& component) -> HRESULT {
        if (controller == nullptr) {
            component.SetError(kOIMsgNoController);
            return OI_E_DOESNTEXIST;
        }
        WriteAccessVariables(writer, component, *controller);
        return S_OK;
    });
}

HRESULT GetAccessVariables(OpenIF* scope, const CString& controllerName, XMLTextWriter& writer) {
    return GetAccessVariables(scope, GetOIProjectModel().FindControllerByName(controllerName), writer);
}

HRESULT SetAccessVariables(OpenIF* scope, ControlSystem* controller, const CString& content,
                           std::u16string* messages) {
    return RunOIOperation<OIAccessVariables>(scope, [&](OIAccessVariables& component) {
        return ReadAccessVariables(component, controller, content, messages);
    });
}

HRESULT ReadStoredAccessVariables(OpenIF* scope, ControlSystem* controller, const CString& content,
                                  std::u16string* messages) {
    return SetAccessVariables(scope, controller, content, messages);
}
