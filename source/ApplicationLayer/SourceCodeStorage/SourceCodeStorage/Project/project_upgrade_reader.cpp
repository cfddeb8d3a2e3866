#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_upgrade_reader.h"

#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"
#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include <new>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kConstraintNoLoops = 7;
constexpr char kConvertMethod[] = "TavSourceCodeStorage::ProjectUpgradeSV60Reader::ProcessAdminInfo";

[[noreturn]] void ConversionFailed(HRESULT code, const char* what) {
    throw SourceError(code, kIdsSourceRead, __FILE__, kConvertMethod, __LINE__, CString(), CString(what),
                      true);
}

} // namespace

ProjectUpgradeReader::ProjectUpgradeReader(Project* project) : ProjectReader(project) {
    m_checkBuildVersion = false;
    m_syntaxVersion = kSyntaxVersionUnknown;
}

void ProjectUpgradeReader::Direct() {
    DeriveSyntaxVersion();
    ProjectReader::Direct();
}

void ProjectUpgradeSV60Reader::CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) {
    m_root = root;
    ProjectUpgradeReader::CreateXMLDataProvider(root, fromCentralStorage);
}

void ProjectUpgradeSV60Reader::ProcessAdminInfo() {
    const bool convert = IsSyntaxVersionCurrent();
    bool taskCollisionWarnings = true;
    if (convert && m_root)
        taskCollisionWarnings = ConvertOldAdminInfo(m_root);
    ProjectUpgradeReader::ProcessAdminInfo();
    if (convert)
        ApplyOldSettingRules(taskCollisionWarnings);
}

bool ConvertOldAdminInfo(const XMLNode& root) {
    bool taskCollisionWarnings = true;
    try {
        XMLNode admin = root.SelectSingleNode("./tav:ProjectAdminInfo");
        if (!admin)
            return taskCollisionWarnings;
        if (XMLNode sil = admin.SelectSingleNode("./tav:SIL")) {
            const XMLNode dropped =
                sil.SelectSingleNode("./tav:Constraint[@Name='NoUnresolvedCommunicationVariables']");
            if (dropped)
                sil.RemoveChild(dropped);
        }
        if (const XMLNode warnings = admin.SelectSingleNode("./tav:WarningsSettings")) {
            CString text;
            bool value = true;
            if (XMLUtility::TryGetAttribute(warnings, "DisplayTaskCollisionsWarnings", text) &&
                XMLUtility::StringToBool(text, value))
                taskCollisionWarnings = value;
        }
        if (!admin.SelectSingleNode("./tav:CompilerSettings"))
            admin.AppendNewElement("CompilerSettings", kSourceCodeNamespace);
    } catch (const std::bad_alloc&) {
        ConversionFailed(E_OUTOFMEMORY, "Out of memory while converting the project settings");
    } catch (const platform::xml::Error& error) {
        ConversionFailed(E_FAIL, error.what());
    }
    return taskCollisionWarnings;
}

void ApplyOldSettingRules(bool taskCollisionWarnings) {
    IProjectDocumentServices& services = ProjectDocumentServices();
    ConstraintList constraints;
    services.GetConstraints(constraints);
    bool changed = false;
    for (ConstraintData& constraint : constraints) {
        if (constraint.Index != kConstraintNoLoops)
            continue;
        for (ConstraintLevelData& level : constraint.Levels) {
            // A mandatory level keeps its value; warning-mandatory accepts a warning.
            if (level.Mandatory || level.Level != kLevelAllowed)
                continue;
            level.Level = kLevelWarning;
            changed = true;
        }
    }
    if (changed)
        services.SetConstraints(constraints);

    CompilerSettings& settings = CompilerSettings::GetInstance();
    settings.SetCompilerSettingValue(kCheckTaskCollisions, taskCollisionWarnings ? kCompilerSettingWarning
                                                                                 : kCompilerSettingAllowed);
    for (uint32_t key = kCheckMaxNumberCVsInDiagram; key <= kCheckMaxNumberCVInsInSIL2Application; ++key)
        if (settings.GetCompilerSettingValue(key) == kCompilerSettingError)
            settings.SetCompilerSettingValue(key, kCompilerSettingWarning);
}

} // namespace TavSourceCodeStorage
