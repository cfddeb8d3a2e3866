#include "source/ApplicationLayer/OpenInterface/Units/oi_project_constants.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_text_message.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_xml.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <string>
#include <vector>

namespace px = platform::xml;

namespace {

TimeValue ToTimeValue(uint64_t date) {
    TimeValue time;
    time.day = static_cast<uint32_t>(date & 0xFFFFFFFFu);
    time.ms = static_cast<uint32_t>(date >> 32);
    return time;
}

ProjectConstantRoot* ConstantRoot() {
    if (CurrentProject == nullptr)
        return nullptr;
    ProjectConstantRoot* root = CurrentProject->GetProjectConstantRoot();
    return root != nullptr ? root : CurrentProject->CreateProjectConstantRoot();
}

void WriteConstants(XMLTextWriter& writer, const OIComponent& component, LibraryUnit* library) {
    const OpenIF* scope = component.GetScope();
    if (scope == nullptr || scope->IsDocumentMode()) {
        writer.StartDocument();
        writer.SetDefaultNamespace(component.GetNamespace());
    }
    const bool versionInfo = scope != nullptr && scope->IsVersionInfo();
    FileOrganizationUnit& owner = library != nullptr ? static_cast<FileOrganizationUnit&>(*library)
                                                     : static_cast<FileOrganizationUnit&>(*CurrentProject);
    ProjConstDocumentHeader header;
    header.guid = owner.GetIdentityGUID();
    const uint64_t saveDate = library != nullptr ? library->GetProjectConstantsSaveDate()
                                                 : CurrentProject->GetProjectConstantsSaveDate();
    header.hasSaveDate = saveDate != 0;
    header.saveDate = ToTimeValue(saveDate);
    ProjectConstantRoot* root = ConstantRoot();
    // The model's writer puts the identity and the version information on the root together.
    const bool rootAttributes = component.IsUseGuids() || versionInfo;
    WriteProjectConstantsXML(root, library, writer, rootAttributes ? &header : nullptr, versionInfo);
}

std::string Attribute(const px::Node& node, const char* name) {
    std::string value;
    node.GetAttribute(name, value);
    return value;
}

} // namespace

namespace {

// The reader with the scope's switches, and the bucket as the message document.
HRESULT ReadConstantsWithMessages(OIComponent& component, const CString& constants, LibraryUnit* library,
                                  std::u16string& messages) {
    MessageBucket bucket;
    const OpenIF* scope = component.GetScope();
    const bool saveDates = scope != nullptr && scope->IsVersionInfo();
    const HRESULT result =
        ReadProjectConstants(component, constants, library, bucket, component.IsUseGuids(), saveDates);
    messages = OIMessageDocument(bucket, component.GetNamespace());
    return result;
}

} // namespace

HRESULT GetProjectConstants(OpenIF* scope, XMLTextWriter& writer) {
    return RunOIOperation<OIProject>(scope, [&](OIProject& component) -> HRESULT {
        if (CurrentProject == nullptr || !CurrentProject->IsContentLoaded()) {
            component.SetError(kOIMsgNoProject);
            return OI_E_DOESNTEXIST;
        }
        WriteConstants(writer, component, nullptr);
        return S_OK;
    });
}

HRESULT GetLibraryProjectConstants(OpenIF* scope, const CString& libraryName, XMLTextWriter& writer) {
    return GetLibraryProjectConstants(scope, FindLibraryByName(libraryName), writer);
}

HRESULT GetLibraryProjectConstants(OpenIF* scope, LibraryUnit* library, XMLTextWriter& writer) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) -> HRESULT {
        if (scope != nullptr)
            scope->SetUnitInWork(library);
        if (library == nullptr || CurrentProject == nullptr) {
            component.SetError(kOIMsgNoLibrary);
            return OI_E_DOESNTEXIST;
        }
        WriteConstants(writer, component, library);
        return S_OK;
    });
}

void ReadProjectConstantList(const px::Node& first, ProjConstEditNode* entry, bool saveDates) {
    for (px::Node node = first && first.Type() != px::NodeType::Element ? NextElementSibling(first) : first;
         node; node = NextElementSibling(node)) {
        if (node.Name() != "ProjectConstant")
            return;
        const CString name(Attribute(node, "Name").c_str());
        px::Node content = FirstChildElement(node);
        if (content && content.Name() == "ProjectConstants") {
            entry->MakeGroup(name);
            ReadProjectConstantList(content.FirstChild(), entry->FirstChild(), saveDates);
        } else {
            // A constant without content reads as one without type and value, which the check refuses.
            const CString changeTime(saveDates ? Attribute(node, "ChangeTime").c_str() : "");
            const px::Node value = content ? NextElementSibling(content) : px::Node();
            entry->SetLeaf(name, CString(content ? content.Text().c_str() : ""),
                           CString(value ? value.Text().c_str() : ""), changeTime);
        }
        entry = entry->AppendNext();
    }
}

HRESULT ReadProjectConstants(OIComponent& component, const CString& text, LibraryUnit* library,
                             MessageBucket& bucket, bool useGuids, bool saveDates) {
    const px::Node root = component.ParseOpenIFDocument(text);
    if (!root)
        return component.GetResult();
    if (root.Name() != "ProjectConstants") {
        component.SetError(kOIMsgXmlRoot);
        return OI_E_XML;
    }
    if (CurrentProject == nullptr) {
        component.SetError(kOIMsgNoProject);
        return OI_E_DOESNTEXIST;
    }
    if (saveDates) {
        bool ok = false;
        const uint64_t date = CStringToDateAndTime(CString(Attribute(root, "SaveDate").c_str()), ok);
        if (ok) {
            if (library != nullptr)
                library->SetProjectConstantsSaveDate(date);
            else
                CurrentProject->SetProjectConstantsSaveDate(date);
        }
    }
    if (useGuids) {
        const std::string guidText = Attribute(root, "Guid");
        GUID guid{};
        if (library == nullptr) {
            if (!guidText.empty() && GuidFromString(guidText, &guid))
                CurrentProject->SetIdentityGUID(guid);
        } else if (guidText != library->GetGUIDString().str()) {
            if (GuidFromString(guidText, &guid))
                library->SetIdentityGUID(guid);
            const OpenIF* scope = component.GetScope();
            if (scope != nullptr && scope->IsCopyMode()) {
                CString error;
                const HRESULT written = GetOIUnitStorage().WriteUnit(library, error);
                if (FAILED(written)) {
                    component.SetResult(E_FAIL);
                    component.SetMessage(error);
                    return MapStorageError(written);
                }
            }
        }
    }
    ProjConstEditNode top;
    ReadProjectConstantList(root.FirstChild(), &top, saveDates);
    std::vector<std::string> faults;
    if (ValidateProjConstEditTree(&top, faults)) {
        ApplyProjConstEditTree(ConstantRoot(), library, &top);
        return S_OK;
    }
    bucket.Add(
        new OITextMessage(kOIErrorLevel, "Project Constants have not been set due to the following errors"));
    for (const std::string& fault : faults)
        bucket.Add(new OITextMessage(kOIErrorLevel, CString(fault.c_str())));
    return S_OK;
}

HRESULT SetProjectConstants(OpenIF* scope, const CString& constants, std::u16string* messages) {
    return RunOIOperation<OIProject>(scope, [&](OIProject& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        if (!component.IsSourceCodeForm()) {
            CString text;
            result = ReserveUnitForChange(CurrentProject, text);
            if (FAILED(result)) {
                component.SetResult(E_FAIL);
                component.SetMessage(text);
            }
            if (SUCCEEDED(result))
                result = component.CheckProjectPermission();
            if (SUCCEEDED(result))
                result = component.CheckReserved(GetOIProjectModel().GetReservable(CurrentProject));
            if (FAILED(result)) {
                messages->clear();
                return result;
            }
        }
        result = ReadConstantsWithMessages(component, constants, nullptr, *messages);
        if (scope != nullptr)
            scope->SetUnitInWork(CurrentProject);
        return result;
    });
}

HRESULT SetLibraryProjectConstants(OpenIF* scope, const CString& libraryName, const CString& constants,
                                   std::u16string* messages) {
    return SetLibraryProjectConstants(scope, FindLibraryByName(libraryName), constants, messages);
}

HRESULT SetLibraryProjectConstants(OpenIF* scope, LibraryUnit* library, const CString& constants,
                                   std::u16string* messages) {
    return RunOIOperation<OILibrary>(scope, [&](OILibrary& component) -> HRESULT {
        if (scope != nullptr)
            scope->SetUnitInWork(library);
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        if (library == nullptr) {
            messages->clear();
            component.SetError(kOIMsgNoLibrary);
            return OI_E_DOESNTEXIST;
        }
        result = CheckUnitChange(component, library);
        if (FAILED(result)) {
            messages->clear();
            return result;
        }
        result = ReadConstantsWithMessages(component, constants, library, *messages);
        return result;
    });
}
