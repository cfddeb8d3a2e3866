#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_type.h"

#include "platform/xml/xml.h"
#include "runtime/base/codepage.h"
#include "runtime/base/guid.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_text_message.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_date_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <set>
#include <string>
#include <vector>

namespace {

namespace px = platform::xml;

OIBuiltInIconQuery gBuiltInIcons = nullptr;

bool TypeScopeOn(const OIComponent& component, bool (OpenIF::*query)() const) {
    return component.GetScope() != nullptr && (component.GetScope()->*query)();
}

bool BooleanAttribute(const px::Node& element, const char* name) {
    CString text = OIAttributeText(element, name);
    text.MakeLower();
    return text == "1" || text == "true";
}

// An ".ico" file the type's library holds, or a built-in icon name.
bool IsValidIconName(const HWType& type, const CString& name) {
    CString lower = name;
    lower.MakeLower();
    if (lower.GetLength() > 4 && lower.Right(4) == ".ico") {
        HWLibraryUnit* library = type.GetHWLibrary();
        if (library == nullptr)
            return false;
        for (void* e = First(library->IconFileList()); e != nullptr; e = SuccElem(e))
            if (static_cast<HWObject*>(e)->GetFileName().CompareNoCase(name) == 0)
                return true;
        return false;
    }
    return gBuiltInIcons != nullptr && gBuiltInIcons(name);
}

// The element list replaces the type's file entries: entries it names are updated or made, the
// others go.
void ReadHWTypeFiles(const px::Node& first, HWType& type) {
    std::vector<HWFileObject*> stale;
    for (HWFileObject* file = type.GetFirstFileObject(); file != nullptr; file = type.GetFileAfter(file))
        stale.push_back(file);
    std::set<HWFileObject*> named;
    for (px::Node element = first; element; element = NextElementSibling(element)) {
        if (element.Name() == "CheckSum")
            continue;
        HWFileObject* file =
            type.GetOrCreateFileObject(element.Name().c_str(), OIAttributeText(element, "Name"));
        if (file == nullptr)
            continue;
        named.insert(file);
        file->SetVersion(OIAttributeText(element, "Version"));
        TimeValue stamp;
        TextToTimeValue(OIAttributeText(element, "TimeStamp"), stamp);
        file->SetTimeStamp(stamp);
        file->SetExtension(OIAttributeText(element, "Extension"));
        if (file->IsFWFile()) {
            auto* firmware = static_cast<FWFile*>(file);
            firmware->SetBuildDate(OIAttributeText(element, "BuildDate"));
            firmware->SetBuildVersion(OIAttributeText(element, "BuildVersion"));
            firmware->SetFWName(OIAttributeText(element, "FWName"));
        }
    }
    for (HWFileObject* file : stale) {
        if (named.count(file) != 0)
            continue;
        // The file leaves its type as it is destroyed.
        file->RemoveFromCentralStorage();
        delete file;
    }
}

} // namespace

void SetOIBuiltInIconQuery(OIBuiltInIconQuery query) {
    NoteHookSlot("SetOIBuiltInIconQuery", query != nullptr);
    gBuiltInIcons = query;
}

void WriteHardwareType(XMLTextWriter& writer, const OIComponent& component, const HWType& type,
                       bool standalone) {
    const bool sourceForm = component.IsSourceCodeForm();
    if (standalone)
        StartOIDocumentElement(writer, component, "HardwareType");
    else
        writer.StartElement("HardwareType");
    writer.AddAttribute("Name", type.GetName().str());
    writer.AddAttribute("Guid", type.GetGUID().str());
    writer.AddAttribute("HWTypeId", type.GetTypeIdentifier().str());
    if (!sourceForm) {
        static const char* const kSILTexts[] = {"NonSIL", "SIL2", "SIL3"};
        const int32_t level = type.GetHWTypeInfo() != nullptr
                                  ? CHWDUnitInfo::GetInstance()->GetMaxChannelSIL(type.GetHWTypeInfo())
                                  : 0;
        writer.AddAttribute("SILLevel", level > 0 && level < 3 ? kSILTexts[level] : kSILTexts[0]);
    }
    writer.AddAttribute("Icon", type.GetIcon().str());
    writer.AddAttribute("RedundantIcon", type.GetRedundantIcon().str());
    writer.AddAttribute("HardwareUnitAsEntity", type.IsUnitAsEntity() ? "1" : "0");
    writer.AddAttribute("RestrictInstantiation", type.IsRestrictInstantiation() ? "1" : "0");
    if (type.GetTreeDisplayMode() != 0)
        writer.AddAttribute("TreeDisplayMode", type.GetTreeDisplayModeText().str());
    if (sourceForm) {
        const CBuildVersion build;
        writer.AddAttribute("BuildVersion", std::to_string(build.GetNumber(0)) + "." +
                                                std::to_string(build.GetNumber(1)) + "." +
                                                std::to_string(build.GetNumber(2)) + "." +
                                                std::to_string(build.GetNumber(3)));
    }
    if (TypeScopeOn(component, &OpenIF::IsVersionInfo))
        AddTimeAttribute(writer, "SaveDate", type.GetSaveDate());
    if (sourceForm)
        writer.AddAttribute("CodePage", std::to_string(ActiveCodePage()));
    if (component.IsFullContent()) {
        writer.WriteTextElement("Description", type.GetDescription().str());
        for (HWFileObject* file = type.GetFirstFileObject(); file != nullptr; file = type.GetFileAfter(file))
            file->WriteXML(writer);
    }
    writer.EndElement();
}

HRESULT GetHardwareType(OpenIF* scope, const HWType* type, XMLTextWriter& writer) {
    return RunOIOperation<OIHWType>(scope, [&](OIHWType& component) -> HRESULT {
        if (type == nullptr) {
            component.SetError(kOIMsgNoHWType);
            return OI_E_DOESNTEXIST;
        }
        WriteHardwareType(writer, component, *type, scope == nullptr || scope->IsDocumentMode());
        return S_OK;
    });
}

void ReadHardwareTypeElement(OIComponent& component, const px::Node& element, HWType& type,
                             MessageBucket& bucket) {
    const bool storageForm = component.IsSourceCodeForm();
    if (component.IsUseGuids()) {
        GUID guid{};
        CString text = OIAttributeText(element, "Guid");
        text.Trim();
        text.Trim("{}");
        // A text that is no GUID leaves the null GUID, as an empty one does.
        XMLUtility::TryStringToGuid(text, guid);
        type.SetGuidValue(guid);
    }
    if (storageForm)
        type.SetTypeIdentifier(OIAttributeText(element, "HWTypeId"));
    const CString icon = OIAttributeText(element, "Icon");
    if (storageForm)
        type.SetIcon(icon);
    else if (icon.IsEmpty())
        AddOIMessage(bucket, kOIWarningLevel, "Icon name must not be empty.", CString());
    else if (!IsValidIconName(type, icon))
        AddOIMessage(bucket, kOIWarningLevel, "%s is not a valid icon name, icon is ignored", icon);
    else
        type.SetIcon(icon);
    const CString redundantIcon = OIAttributeText(element, "RedundantIcon");
    if (!storageForm && !redundantIcon.IsEmpty() && !IsValidIconName(type, redundantIcon))
        AddOIMessage(bucket, kOIWarningLevel,
                     "%s is not a valid redundant icon name, redundant icon is ignored", redundantIcon);
    else
        type.SetRedundantIcon(redundantIcon);
    if (TypeScopeOn(component, &OpenIF::IsVersionInfo)) {
        TimeValue date;
        if (TextToTimeValue(OIAttributeText(element, "SaveDate"), date))
            type.SetSaveDate(date);
    }
    type.SetUnitAsEntity(BooleanAttribute(element, "HardwareUnitAsEntity"));
    type.SetRestrictInstantiation(BooleanAttribute(element, "RestrictInstantiation"));
    const CString mode = OIAttributeText(element, "TreeDisplayMode");
    int32_t displayMode = mode.CompareNoCase("Upper_Lower") == 0 ? 1 : mode.CompareNoCase("A_B") == 0 ? 2 : 0;
    if (type.GetHWTypeInfo() != nullptr && type.HasUpperLowerLayout())
        displayMode = 1;
    type.SetTreeDisplayMode(displayMode);
    px::Node child = FirstChildElement(element);
    if (child && child.Name() == "Description")
        child = NextElementSibling(child);
    if (storageForm)
        ReadHWTypeFiles(child, type);
    ProjectViewServices().ReportChange(type.GetHWLibrary());
}

HRESULT ReadHardwareTypeDocument(OIComponent& component, HWType& type, const CString& content,
                                 MessageBucket& bucket) {
    px::Node root = component.ParseOpenIFDocument(content);
    if (!root)
        return component.GetResult();
    if (root.Name() != "HardwareType") {
        component.SetError(kOIMsgXmlRoot);
        return OI_E_XML;
    }
    ReadHardwareTypeElement(component, root, type, bucket);
    return S_OK;
}

HRESULT SetHardwareType(OpenIF* scope, HWType* type, const CString& content, std::u16string* messages) {
    return RunOIOperation<OIHWType>(scope, [&](OIHWType& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        if (type == nullptr) {
            messages->clear();
            component.SetError(kOIMsgNoHWType);
            return OI_E_DOESNTEXIST;
        }
        result = component.CheckUnitModifiable(type->GetHWLibrary(), true);
        if (FAILED(result)) {
            messages->clear();
            return result;
        }
        MessageBucket bucket;
        result = ReadHardwareTypeDocument(component, *type, content, bucket);
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        if (scope != nullptr)
            scope->SetHWTypeInWork(type);
        return result;
    });
}
