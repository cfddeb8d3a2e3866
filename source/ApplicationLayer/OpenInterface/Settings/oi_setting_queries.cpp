#include "source/ApplicationLayer/OpenInterface/Settings/oi_setting_queries.h"

#include "source/ApplicationLayer/OpenInterface/Settings/oi_compiler_documents.h"

#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit_status.h"

#include "runtime/base/hw_address.h"
#include "runtime/base/string_convert.h"
#include "runtime/base/version_text.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/settings.h"
#include "runtime/system/text/small_helpers.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_texts.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_variant.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/ihw_unit.h"

#include <cstdio>

namespace {

// Folders are handed out without their closing separator.
CString WithoutTrailingSeparator(CString folder) {
    const int length = folder.GetLength();
    if (length > 0 && (folder[length - 1] == '\\' || folder[length - 1] == '/'))
        folder = folder.Left(length - 1);
    return folder;
}

CString CountedText(const CountedString* text) {
    CString result;
    if (text != nullptr)
        pStringToCString(text, result);
    return result;
}

void FailSetting(OpenIF* scope, uint32_t messageId) {
    CString text;
    if (scope != nullptr && LoadOIText(messageId, text))
        scope->SetMessage(text);
}

} // namespace

CString GetSystemModeText() {
    OIProjectServices& services = GetOIProjectServices();
    if (services.IsSimulate())
        return "TestMode";
    return services.IsOnline() ? "Online" : "Offline";
}

bool IsInOfflineMode() {
    OIProjectServices& services = GetOIProjectServices();
    return !services.IsOnline() && !services.IsSimulate();
}

CString GetHWUnitStatusDocument() {
    XMLTextWriter writer;
    writer.SetIndent(true);
    writer.StartElement("Controllers");
    if (CurrentProject != nullptr) {
        for (FileOrganizationUnit* unit = CurrentProject->FirstControlSystem(); unit != nullptr;
             unit = unit->NextInList()) {
            auto* controller = static_cast<ControlSystem*>(unit);
            writer.StartElement("Controller");
            writer.AddAttribute("Name", controller->GetName().str());
            writer.AddAttribute("SystemIdentity", controller->GetSystemIdentity().str());
            CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
            WriteHWUnitStatusTree(configuration != nullptr ? configuration->GetTopHWUnit() : nullptr, writer);
            writer.EndElement();
        }
    }
    writer.EndElement();
    return CString(writer.GetText().c_str());
}

HRESULT GetSetting(OpenIF* scope, const CString& settingName, OIVariant* value) {
    if (value == nullptr) {
        FailSetting(scope, kOIMsgNoMessagesArgument);
        return E_INVALIDARG;
    }
    OIVariant result;
    if (settingName == "Reduced Check") {
        result = OIVariant::FromBool(scope != nullptr && scope->IsReducedCheck());
    } else if (settingName == "Use Guids") {
        result = OIVariant::FromBool(scope != nullptr && scope->IsUseGuids());
    } else if (settingName.CompareNoCase("WorkingFolder") == 0) {
        result = OIVariant::FromText(WithoutTrailingSeparator(FileUtility::getDefaultDirectory()));
    } else if (settingName.CompareNoCase("ProjectsFolder") == 0) {
        result = OIVariant::FromText(FileUtility::mergePaths(FileUtility::getProjectDirectory(), "Projects"));
    } else if (settingName.CompareNoCase("HWLibrariesFolder") == 0) {
        result = OIVariant::FromText(WithoutTrailingSeparator(FileUtility::getHWLibrariesDirectory()));
    } else if (settingName.CompareNoCase("InstallationFolder") == 0) {
        const char* root = GetEnvRef("InstallRoot");
        result = OIVariant::FromText(root != nullptr ? root : "");
    } else if (settingName.CompareNoCase("TavrinVersion") == 0) {
        result = OIVariant::FromText(GetProductVersionref());
    } else if (settingName.CompareNoCase("TavrinBuildVersion") == 0) {
        result = OIVariant::FromText(GetBuildVersionref());
    } else if (settingName.CompareNoCase("TavrinType") == 0) {
        result = OIVariant::FromText(CountedText(GetProductNameString()));
    } else if (settingName.CompareNoCase("TavrinMode") == 0) {
        result = OIVariant::FromText(GetSystemModeText());
    } else if (settingName.CompareNoCase("GetCompilerSwitches") == 0) {
        result = OIVariant::FromText(GetCompilerSwitchesDocument());
    } else if (settingName.CompareNoCase("GetCompilerSettings") == 0) {
        result = OIVariant::FromText(GetCompilerSettingsDocument());
    } else if (settingName.CompareNoCase("GetHWUnitStatus") == 0) {
        result = OIVariant::FromText(GetHWUnitStatusDocument());
    } else {
        FailSetting(scope, kOIMsgUnknownSetting);
        return E_FAIL;
    }
    *value = result;
    return S_OK;
}
