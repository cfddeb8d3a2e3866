#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_commands.h"

#include "runtime/base/clock_values.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/system_variables.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_compiler_documents.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_texts.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_source_code_status.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_variant.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_module.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

#include <string>
#include <vector>

namespace {

// Access codes after the command names, and the values that switch two commands on.
constexpr int32_t kVorlCopyOn = 5820374;
constexpr int32_t kIgnoreNameLengthOn = 3950482;
constexpr int32_t kHiddenHWUnitParametersOn = 4102736;
// The audit-trail kind of a change of the download permission.
constexpr int32_t kAuditDownloadAllowed = 26;
// The longest text a text system variable is handed.
constexpr int kSysVarTextMaximum = 65000;
// The largest file "CompressFileWithzwrite" reads.
constexpr uint32_t kCompressReadMaximum = 2147483647u;

// The scope's failure text and the code to return.
HRESULT Fail(OpenIF& scope, uint32_t messageId, HRESULT code) {
    CString text;
    if (LoadOIText(messageId, text))
        scope.SetMessage(text);
    return code;
}

HRESULT FailWithText(OpenIF& scope, const CString& text, HRESULT code) {
    scope.SetMessage(text);
    return code;
}

// A storage failure: its text, and its code as the open interface reports it.
HRESULT StorageResult(OpenIF& scope, HRESULT code, const CString& error) {
    if (FAILED(code))
        scope.SetMessage(error);
    return code;
}

// Commands that read a file, a document or a controller name take the client's text only.
const CString& TextArgument(const OIVariant& value) {
    if (value.kind != OIVariant::Kind::Text)
        throw OIVariantError("The value is not a text.");
    return value.text;
}

HRESULT SetBoolSystemVariable(OpenIF& scope, const CString& name, const OIVariant& value) {
    int32_t status = 0;
    SetSysVarBool(name.GetString(), VariantToBool(value), &status);
    if (status != kSysVarOk)
        return FailWithText(scope, "Failed to set " + name, E_FAIL);
    return S_OK;
}

HRESULT SetTextSystemVariable(OpenIF& scope, const CString& name, const OIVariant& value) {
    int32_t status = 0;
    SetSysVarString(name.GetString(), VariantToText(value).Left(kSysVarTextMaximum).GetString(), &status);
    if (status != kSysVarOk)
        return FailWithText(scope, "Failed to set " + name, E_FAIL);
    return S_OK;
}

HRESULT ExportLibraries(OpenIF& scope, const CString& folder, bool internal, bool hardware,
                        bool highIntegrity) {
    OISettingsServices& services = GetOISettingsServices();
    CString error;
    HRESULT result = services.RefreshProject(error);
    if (SUCCEEDED(result))
        result = hardware ? services.ExportHWLibraries(folder, internal, highIntegrity, error)
                          : services.ExportLibraries(folder, internal, error);
    return StorageResult(scope, result, error);
}

HRESULT DeleteCentralUnit(OpenIF& scope, const char* kind, const CString& name) {
    CString error;
    const HRESULT result = GetOISettingsServices().DeleteCentralUnit(kind, name, error);
    if (FAILED(result))
        Fail(scope, kOIMsgUnknownSetting, result);
    return result;
}

HRESULT WriteProject(OpenIF& scope) {
    CString error;
    return StorageResult(scope, GetOISettingsServices().WriteProjectInTransaction(error), error);
}

HRESULT CreateNavigationFile(OpenIF& scope, const CString& controllerName) {
    ControlSystem* controller =
        CurrentProject != nullptr ? CurrentProject->GetControlSystem(controllerName.GetString()) : nullptr;
    if (controller == nullptr)
        return Fail(scope, kOIMsgNoController, OI_E_DOESNTEXIST);
    CString error;
    return StorageResult(scope, GetOISettingsServices().CreateNavigationFile(controller, error), error);
}

HRESULT CompressFile(OpenIF& scope, const CString& path) {
    const int separator = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    const CString folder = separator >= 0 ? path.Left(separator) : CString();
    const CString fileName = path.Mid(separator + 1);
    if (!FileUtility::existsIn(folder, fileName))
        return S_OK;
    const CString output = CompressedFileName(fileName);
    if (output.IsEmpty())
        return Fail(scope, kOIMsgSettingFailed, E_FAIL);
    std::string text;
    HRESULT result = FileUtility::readTextFile(folder, fileName, text, kCompressReadMaximum, false);
    if (FAILED(result))
        return FailWithText(scope, "CompressFileWithzwrite - Failed to read file ", result);
    result = FileUtility::writeFile(folder, output, text);
    if (FAILED(result))
        return FailWithText(scope, "CompressFileWithzwrite - Failed to write file ", result);
    return S_OK;
}

HRESULT GUIReadOnly(OpenIF& scope, bool on) {
    // A modal dialog that no scope opened belongs to the user; the interface is not taken from him.
    if (on && GetUIDisabledCount() == 0 && GetOISettingsServices().IsModalDialogStateActive())
        return Fail(scope, kOIMsgModalDialog, OI_E_MODALDIALOG);
    SetGUIReadOnly(scope, on);
    return S_OK;
}

// One row of the command table: the name (with its access code) and what it does.
struct SettingCommand {
    const char* name;
    HRESULT (*run)(OpenIF& scope, const OIVariant& value);
};

const SettingCommand kCommands[] = {
    {"Reduced Check",
     [](OpenIF& scope, const OIVariant& value) {
         scope.SetReducedCheck(VariantToBool(value));
         return S_OK;
     }},
    {"Use Guids",
     [](OpenIF& scope, const OIVariant& value) {
         scope.SetUseGuids(VariantToBool(value));
         return S_OK;
     }},
    {"Use Vorl Copy",
     [](OpenIF& scope, const OIVariant& value) {
         scope.SetCopyMode(VariantToInt32(value) == kVorlCopyOn);
         return S_OK;
     }},
    {"Download Configuration",
     [](OpenIF&, const OIVariant& value) {
         GetOISettingsServices().ApplyDownloadConfiguration(TextArgument(value));
         return S_OK;
     }},
    {"Export Internal Libraries 73",
     [](OpenIF& scope, const OIVariant& value) {
         return ExportLibraries(scope, VariantToText(value), true, false, false);
     }},
    {"Export Libraries",
     [](OpenIF& scope, const OIVariant& value) {
         return ExportLibraries(scope, VariantToText(value), false, false, false);
     }},
    {"Export Internal HWLibraries 73",
     [](OpenIF& scope, const OIVariant& value) {
         return ExportLibraries(scope, VariantToText(value), true, true, false);
     }},
    {"Export Internal HWLibraries 73HI",
     [](OpenIF& scope, const OIVariant& value) {
         return ExportLibraries(scope, VariantToText(value), true, true, true);
     }},
    {"Export HWLibraries",
     [](OpenIF& scope, const OIVariant& value) {
         return ExportLibraries(scope, VariantToText(value), false, true, false);
     }},
    {"Set As Internal Hardware Libraries 5820374",
     [](OpenIF& scope, const OIVariant& value) {
         return SetAsInternalHWLibraries(&scope, VariantToText(value));
     }},
    {"Allow Update of Hardware Type Files 58",
     [](OpenIF& scope, const OIVariant& value) {
         scope.SetHWTypeFileUpdateAllowed(VariantToBool(value));
         return S_OK;
     }},
    {"IEC61850Conf",
     [](OpenIF& scope, const OIVariant& value) {
         scope.SetIEC61850Conf(VariantToBool(value));
         return S_OK;
     }},
    {"Download Allowed 71946358",
     [](OpenIF& scope, const OIVariant& value) {
         SetDownloadAllowed(scope, VariantToBool(value));
         return S_OK;
     }},
    {"Optimize Refresh",
     [](OpenIF& scope, const OIVariant& value) {
         const bool on = VariantToBool(value);
         scope.SetOptimizeRefresh(on);
         SetOptimizeRefresh(on);
         return S_OK;
     }},
    {"DeleteVorlProject",
     [](OpenIF& scope, const OIVariant& value) {
         return DeleteCentralUnit(scope, "Project", VariantToText(value));
     }},
    {"DeleteProject",
     [](OpenIF& scope, const OIVariant& value) {
         return DeleteCentralUnit(scope, "Project", VariantToText(value));
     }},
    {"DeleteVorlLibrary",
     [](OpenIF& scope, const OIVariant& value) {
         return DeleteCentralUnit(scope, "Library", VariantToText(value));
     }},
    {"DeleteLibrary",
     [](OpenIF& scope, const OIVariant& value) {
         return DeleteCentralUnit(scope, "Library", VariantToText(value));
     }},
    {"DeleteVorlHWLibrary",
     [](OpenIF& scope, const OIVariant& value) {
         return DeleteCentralUnit(scope, "HWLibrary", VariantToText(value));
     }},
    {"DeleteHWLibrary",
     [](OpenIF& scope, const OIVariant& value) {
         return DeleteCentralUnit(scope, "HWLibrary", VariantToText(value));
     }},
    {"DumpDirtyTable",
     [](OpenIF& scope, const OIVariant& value) {
         CString error;
         return StorageResult(scope, GetOISettingsServices().DumpDirtyTable(VariantToText(value), error),
                              error);
     }},
    {"SetCompilerSwitches",
     [](OpenIF& scope, const OIVariant& value) { return SetCompilerSwitches(scope, VariantToText(value)); }},
    {"SetCompilerSettings",
     [](OpenIF& scope, const OIVariant& value) { return SetCompilerSettings(scope, VariantToText(value)); }},
    {"ZIDCmd",
     [](OpenIF& scope, const OIVariant&) { return FailWithText(scope, "Tav is not a ZID Tav!", E_FAIL); }},
    {"EnableTaskAnalysisTool",
     [](OpenIF& scope, const OIVariant& value) {
         return SetBoolSystemVariable(scope, "EnableTaskAnalysisTool", value);
     }},
    {"WriteDebug",
     [](OpenIF& scope, const OIVariant& value) { return SetBoolSystemVariable(scope, "WriteDebug", value); }},
    {"WriteDebugName",
     [](OpenIF& scope, const OIVariant& value) {
         return SetTextSystemVariable(scope, "WriteDebugName", value);
     }},
    {"EnforceNavigationFile",
     [](OpenIF& scope, const OIVariant& value) {
         return SetBoolSystemVariable(scope, "EnforceNavigationFile", value);
     }},
    {"CreateNavigationFile",
     [](OpenIF& scope, const OIVariant& value) { return CreateNavigationFile(scope, TextArgument(value)); }},
    {"CompressFileWithzwrite",
     [](OpenIF& scope, const OIVariant& value) { return CompressFile(scope, TextArgument(value)); }},
    {"MeasureAppCompilePerformance",
     [](OpenIF& scope, const OIVariant& value) {
         return SetBoolSystemVariable(scope, "MeasureAppCompilePerformance", value);
     }},
    {"Source Code Status",
     [](OpenIF& scope, const OIVariant& value) { return SetSourceCodeStatus(&scope, VariantToText(value)); }},
    {"Write Project", [](OpenIF& scope, const OIVariant&) { return WriteProject(scope); }},
    {"Ignore Name Length 64738251",
     [](OpenIF& scope, const OIVariant& value) {
         scope.SetIgnoreNameLength(VariantToInt32(value) == kIgnoreNameLengthOn);
         return S_OK;
     }},
    {"GUIReadOnly",
     [](OpenIF& scope, const OIVariant& value) { return GUIReadOnly(scope, VariantToBool(value)); }},
    {"SetHiddenHWUnitParameters 209378",
     [](OpenIF& scope, const OIVariant& value) {
         scope.SetHiddenHWUnitParameters(VariantToInt32(value) == kHiddenHWUnitParametersOn);
         return S_OK;
     }},
    {"MinimizeProjectExplorer",
     [](OpenIF&, const OIVariant&) {
         GetOISettingsServices().MinimizeProjectExplorer();
         return S_OK;
     }},
};

} // namespace

CString CompressedFileName(const CString& fileName) {
    const struct {
        const char* ending;
        const char* replacement;
    } kEndings[] = {{"~.xml", ""}, {"t_signals.xml", "signalst"}, {"t_nav.xml", "nav"}};
    for (const auto& entry : kEndings) {
        const int length = static_cast<int>(std::char_traits<char>::length(entry.ending));
        if (fileName.GetLength() >= length && fileName.Right(length).CompareNoCase(entry.ending) == 0)
            return fileName.Left(fileName.GetLength() - length) + entry.replacement;
    }
    return CString();
}

void SetDownloadAllowed(OpenIF& scope, bool on) {
    uint32_t day = 0;
    uint32_t millisecond = 0;
    scope.GetDownloadAllowedTime(day, millisecond);
    const bool allowed = day != 0 || millisecond != 0;
    if (on == allowed)
        return;
    GetOISettingsServices().RecordAuditEvent(
        kAuditDownloadAllowed, CString("<Parameters><Parameter Name=\"EnabledDisabled\" Value=\"") +
                                   (on ? "enabled" : "disabled") + "\"/></Parameters>");
    TimeValue now;
    if (on)
        UTChandl::Instance()->GetUTCTime(now);
    // A switched-on permission never reads as "off".
    if (on && now.day == 0 && now.ms == 0)
        now.ms = 1;
    scope.SetDownloadAllowedTime(now.day, now.ms);
}

void SetGUIReadOnly(OpenIF& scope, bool on) {
    scope.SetUIDisabled(on);
}

HRESULT SetAsInternalHWLibraries(OpenIF* scope, const CString& name) {
    return RunOIOperation<OIHWLibrary>(scope, [&](OIHWLibrary& component) -> HRESULT {
        std::vector<HWLibraryUnit*> libraries;
        if (name.IsEmpty()) {
            if (CurrentProject != nullptr)
                for (FileOrganizationUnit* unit = CurrentProject->FirstHWLibrary(); unit != nullptr;
                     unit = unit->NextInList())
                    libraries.push_back(static_cast<HWLibraryUnit*>(unit));
        } else if (HWLibraryUnit* library = FindHWLibraryByName(name)) {
            libraries.push_back(library);
        } else {
            component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoHWLibrary);
            return OI_E_DOESNTEXIST;
        }
        for (HWLibraryUnit* library : libraries) {
            CString error;
            const HRESULT result = GetOISettingsServices().MarkHWLibraryInternal(library, error);
            if (FAILED(result)) {
                component.SetResult(E_FAIL);
                component.SetMessage(error);
                return MapStorageError(result);
            }
        }
        return S_OK;
    });
}

HRESULT SetSetting(OpenIF* scope, const CString& command, const OIVariant& value) {
    if (scope == nullptr)
        return E_POINTER;
    const OIVariant copy = value;
    for (const SettingCommand& row : kCommands) {
        if (command != row.name)
            continue;
        try {
            return MapStorageError(row.run(*scope, copy));
        } catch (...) {
            // Whatever leaves a row, the client learns only that the setting failed.
            return Fail(*scope, kOIMsgSettingFailed, E_FAIL);
        }
    }
    return Fail(*scope, kOIMsgUnknownSetting, E_FAIL);
}
