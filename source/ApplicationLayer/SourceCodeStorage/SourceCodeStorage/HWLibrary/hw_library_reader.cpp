#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_reader.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_model_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/hw_library_references.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <algorithm>

namespace TavSourceCodeStorage {

namespace {

constexpr char kInstallationHWLibrariesFolder[] = "HWLibraries:";

// A file object takes the record's extension (when it has one), version and time stamp; a file a
// stored document lists is stored already.
void ApplyFileRecord(HWFileObject& object, const HardwareFile& record) {
    if (!record.Extension.IsEmpty())
        object.SetExtension(record.Extension);
    object.SetVersion(record.Version);
    object.SetTimeStamp(TimeValueOfStamp(record.TimeStamp));
    object.SetNew(false);
}

void ApplyConfigFile(DIWImportFile& file, const HardwareFile& record) {
    if (record.Name.IsEmpty())
        return;
    DIWConfigFile* config = file.GetDIWConfigFile();
    if (config == nullptr)
        config = file.CreateDIWConfigFile();
    config->SetName(record.Name);
    ApplyFileRecord(*config, record);
}

} // namespace

// ---- First reading ----

HWLibraryReader::HWLibraryReader(HWLibraryUnit* unit) : FOUReader(unit), m_unit(*unit) {
    m_checkBuildVersion = false;
}

HWLibraryReader::~HWLibraryReader() {
    m_provider.reset();
}

CString HWLibraryReader::GetUnitName() {
    return m_unit.GetNamedVersion();
}

void HWLibraryReader::CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) {
    m_provider = std::make_unique<HWLibraryXMLDataProvider>(root, !fromCentralStorage);
}

void HWLibraryReader::ReleaseDataProvider() {
    m_provider.reset();
}

void HWLibraryReader::RaiseForUnit(const SourceError& error) {
    m_unit.SetSourceCodeStatus(kSourceCodeStatusBad);
    throw SourceError(error.GetMessageId(), m_unit.GetNamedVersion(), error.GetNativeMessage(), error, true);
}

void HWLibraryReader::ReadContent() {
    if (!m_reader.HasDocument())
        OpenDocument();
    try {
        // A library read is loaded, also without types.
        if (m_reader.HasDocument() && m_unit.HWTypeList() == nullptr)
            __NewList(0, &m_unit.HWTypeList());
        FOUReader::ReadContent();
    } catch (const SourceError& error) {
        RaiseForUnit(error);
    }
}

void HWLibraryReader::ProcessRootProperties() {
    FOURootProperties properties;
    Provider().GetRootProperties(properties);
    m_unit.SetName(properties.Name);
    m_unit.SetBuildVersionText(properties.BuildVersion);
    m_unit.SetSaveDate(properties.SaveDate);
}

void HWLibraryReader::ApplyAdminInfo(const HWLibraryAdminInfo& info) {
    if (!info.Password.IsEmpty())
        m_unit.SetPassword(info.Password, false);
    else
        m_unit.SetPassword(info.EncPassword, true);
    m_unit.SetInstallationLibrary(info.InternalLibrary);
    SetConnectUnique(m_unit, info.ConnectUnique);
    if (info.InternalLibrary)
        m_unit.SetDirectory(kInstallationHWLibrariesFolder);
}

void HWLibraryReader::ProcessAdminInfo() {
    HWLibraryAdminInfo info;
    Provider().GetAdminInfo(info);
    ApplyAdminInfo(info);
}

void HWLibraryReader::ProcessVersionInfo() {
    CVersion version = m_unit.GetVersion();
    Provider().GetVersionInfo(version);
    m_unit.SetVersion(version);
}

void HWLibraryReader::ProcessAccessInfo() {
    AccessRecord access;
    Provider().GetAccessInfo(access);
    m_unit.SetIdentityGUID(access.Guid);
    m_unit.SetState(access.State);
}

void HWLibraryReader::CreateHardwareTypes(const HardwareTypeReferenceList& types) {
    if (types.empty())
        return;
    for (const HardwareTypeReference& reference : types)
        HWLibraryContents::AddHWType(m_unit, reference.Name, CString())->SetGuidValue(reference.Guid);
    m_typesChanged = true;
}

void HWLibraryReader::ProcessHardwareTypes() {
    HardwareTypeReferenceList types;
    Provider().GetHardwareTypes(m_unit.GetIdentityGUID(), types);
    CreateHardwareTypes(types);
}

void HWLibraryReader::ProcessDIWImportFiles() {
    DIWImportFileReferenceList files;
    Provider().GetDIWImportFiles(files);
    for (const DIWImportFileReference& record : files) {
        DIWImportFile* file = HWLibraryContents::AddDIWImportFile(m_unit, record.Name, record.Extension);
        file->SetParserName(record.ParserName);
        ApplyFileRecord(*file, record);
        ApplyConfigFile(*file, record.DIWConfigFile);
    }
}

void HWLibraryReader::ProcessHardwareHelpFiles() {
    HardwareFile record;
    Provider().GetHardwareHelpFiles(record);
    if (record.Name.IsEmpty())
        return;
    ApplyFileRecord(*HWLibraryContents::AddHWHelpFile(m_unit, record.Name), record);
}

void HWLibraryReader::ProcessHardwareIconFiles() {
    HardwareFileList files;
    Provider().GetHardwareIconFiles(files);
    for (const HardwareFile& record : files)
        ApplyFileRecord(*HWLibraryContents::AddHWIconFile(m_unit, record.Name), record);
}

// ---- Refreshing ----

HWLibraryRefresher::HWLibraryRefresher(HWLibraryUnit* unit) : HWLibraryReader(unit), m_modelProvider(*unit) {}

HWLibraryRefresher::~HWLibraryRefresher() = default;

void HWLibraryRefresher::ReadDocument() {
    if (m_unit.GetSourceCodeStatus() == kSourceCodeStatusGood)
        m_reader.ReadChangedAndParse();
    else
        m_reader.ReadAndParse();
}

void HWLibraryRefresher::RefreshHardwareTypes() {
    m_provider = std::make_unique<HWLibraryXMLDataProvider>(XMLNode(), false);
    try {
        ProcessHardwareTypes();
        m_unit.SetSourceCodeStatus(kSourceCodeStatusGood);
    } catch (const SourceError& error) {
        RaiseForUnit(error);
    }
}

void HWLibraryRefresher::ProcessRootProperties() {
    FOURootProperties stored, loaded;
    Provider().GetRootProperties(stored);
    m_modelProvider.GetRootProperties(loaded);
    if (stored.Equals(loaded))
        return;
    const CString oldName = m_unit.GetName();
    m_unit.SetName(stored.Name);
    m_unit.SetBuildVersionText(stored.BuildVersion);
    m_unit.SetSaveDate(stored.SaveDate);
    if (stored.Name != loaded.Name) {
        if (CurrentProject != nullptr)
            UpdateHWLibraryReferences(*CurrentProject, oldName, m_unit.GetVersion(), stored.Name,
                                      m_unit.GetVersion());
        m_identityChanged = true;
    }
    m_contentChanged = stored.SaveDate != loaded.SaveDate;
}

void HWLibraryRefresher::ProcessAdminInfo() {
    HWLibraryAdminInfo stored, loaded;
    Provider().GetAdminInfo(stored);
    m_modelProvider.GetAdminInfo(loaded);
    if (stored.EncPassword == loaded.EncPassword && stored.Password == loaded.Password &&
        stored.InternalLibrary == loaded.InternalLibrary && stored.ConnectUnique == loaded.ConnectUnique)
        return;
    ApplyAdminInfo(stored);
}

void HWLibraryRefresher::ProcessVersionInfo() {
    CVersion stored = m_unit.GetVersion();
    CVersion loaded;
    Provider().GetVersionInfo(stored);
    m_modelProvider.GetVersionInfo(loaded);
    if (stored == loaded)
        return;
    m_unit.SetVersion(stored);
    if (CurrentProject != nullptr)
        UpdateHWLibraryReferences(*CurrentProject, m_unit.GetName(), loaded, m_unit.GetName(), stored);
    m_contentChanged = true;
    m_identityChanged = true;
}

void HWLibraryRefresher::ProcessAccessInfo() {
    AccessRecord stored, loaded;
    Provider().GetAccessInfo(stored);
    m_modelProvider.GetAccessInfo(loaded);
    if (stored.Guid == loaded.Guid && stored.State == loaded.State)
        return;
    m_unit.SetIdentityGUID(stored.Guid);
    m_unit.SetState(stored.State);
    m_contentChanged = true;
}

void HWLibraryRefresher::ProcessHardwareTypes() {
    HardwareTypeReferenceList stored, loaded;
    Provider().GetHardwareTypes(m_unit.GetIdentityGUID(), stored);
    m_modelProvider.GetHardwareTypes(m_unit.GetIdentityGUID(), loaded);
    auto sameEntry = [](const HardwareTypeReference& a, const HardwareTypeReference& b) {
        return a.Name == b.Name && a.Guid == b.Guid;
    };
    if (stored.size() == loaded.size() && std::equal(stored.begin(), stored.end(), loaded.begin(), sameEntry))
        return;
    HardwareTypeReferenceList renamed;
    for (auto entry = stored.begin(); entry != stored.end();) {
        auto match = std::find_if(loaded.begin(), loaded.end(), [&](const HardwareTypeReference& other) {
            return other.Guid == entry->Guid;
        });
        if (match == loaded.end()) {
            ++entry;
            continue;
        }
        if (match->Name != entry->Name)
            renamed.push_back(*entry);
        loaded.erase(match);
        entry = stored.erase(entry);
    }
    if (!loaded.empty()) {
        m_contentChanged = true;
        m_typesChanged = true;
        for (const HardwareTypeReference& gone : loaded)
            HWLibraryContents::DeleteHWType(m_unit, HWLibraryContents::FindHWTypeByBinaryGUID(m_unit, gone.Guid));
    }
    if (!renamed.empty()) {
        m_contentChanged = true;
        for (const HardwareTypeReference& entry : renamed)
            if (HWType* type = HWLibraryContents::FindHWTypeByBinaryGUID(m_unit, entry.Guid))
                type->SetName(entry.Name);
    }
    CreateHardwareTypes(stored);
    m_contentChanged = m_contentChanged || !stored.empty();
}

void HWLibraryRefresher::ProcessDIWImportFiles() {
    DIWImportFileReferenceList stored, loaded;
    Provider().GetDIWImportFiles(stored);
    m_modelProvider.GetDIWImportFiles(loaded);
    // EqualsFile leaves out the parser name and the configuration file; a change of either alone would
    // otherwise never reach the unit.
    auto same = [](const DIWImportFileReference& a, const DIWImportFileReference& b) {
        return a.EqualsFile(b) && a.ParserName == b.ParserName &&
               a.DIWConfigFile.Name == b.DIWConfigFile.Name &&
               (a.DIWConfigFile.Name.IsEmpty() || a.DIWConfigFile.EqualsFile(b.DIWConfigFile));
    };
    if (stored.size() == loaded.size() && std::equal(stored.begin(), stored.end(), loaded.begin(), same))
        return;
    for (const DIWImportFileReference& record : stored) {
        auto match = std::find_if(loaded.begin(), loaded.end(), [&](const DIWImportFileReference& other) {
            return other.Name == record.Name;
        });
        DIWImportFile* file = match != loaded.end() ? HWLibraryContents::FindDIWImportFile(m_unit, record.Name) : nullptr;
        if (file == nullptr)
            file = HWLibraryContents::AddDIWImportFile(m_unit, record.Name, record.Extension);
        file->SetParserName(record.ParserName);
        ApplyFileRecord(*file, record);
        file->SetExtension(record.Extension);
        if (!record.DIWConfigFile.Name.IsEmpty())
            ApplyConfigFile(*file, record.DIWConfigFile);
        else if (file->GetDIWConfigFile() != nullptr)
            file->DeleteDIWConfigFile();
        if (match != loaded.end())
            loaded.erase(match);
    }
    for (const DIWImportFileReference& gone : loaded)
        HWLibraryContents::DeleteDIWImportFile(m_unit, HWLibraryContents::FindDIWImportFile(m_unit, gone.Name));
    m_contentChanged = true;
}

void HWLibraryRefresher::ProcessHardwareHelpFiles() {
    HardwareFile stored, loaded;
    Provider().GetHardwareHelpFiles(stored);
    m_modelProvider.GetHardwareHelpFiles(loaded);
    if (stored.EqualsFile(loaded))
        return;
    if (!stored.Name.IsEmpty()) {
        HWHelpFile* help = HWLibraryContents::GetHelpFile(m_unit);
        if (help == nullptr)
            help = HWLibraryContents::AddHWHelpFile(m_unit, stored.Name);
        else
            help->SetName(stored.Name);
        ApplyFileRecord(*help, stored);
        help->SetExtension(stored.Extension);
    } else if (HWLibraryContents::GetHelpFile(m_unit) != nullptr) {
        HWLibraryContents::DeleteHWHelpFile(m_unit);
    }
    m_contentChanged = true;
}

void HWLibraryRefresher::ProcessHardwareIconFiles() {
    HardwareFileList stored, loaded;
    Provider().GetHardwareIconFiles(stored);
    m_modelProvider.GetHardwareIconFiles(loaded);
    if (stored.size() == loaded.size() &&
        std::equal(stored.begin(), stored.end(), loaded.begin(),
                   [](const HardwareFile& a, const HardwareFile& b) { return a.EqualsFile(b); }))
        return;
    for (const HardwareFile& record : stored) {
        auto match = std::find_if(loaded.begin(), loaded.end(),
                                  [&](const HardwareFile& other) { return other.Name == record.Name; });
        HWIconFile* file = HWLibraryContents::FindHWIconFile(m_unit, record.Name);
        if (file == nullptr)
            file = HWLibraryContents::AddHWIconFile(m_unit, record.Name);
        ApplyFileRecord(*file, record);
        file->SetExtension(record.Extension);
        if (match != loaded.end())
            loaded.erase(match);
    }
    for (const HardwareFile& gone : loaded)
        HWLibraryContents::DeleteHWIconFile(m_unit, HWLibraryContents::FindHWIconFile(m_unit, gone.Name));
    m_contentChanged = true;
}

} // namespace TavSourceCodeStorage
