#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_data_provider.h"

#include "runtime/base/codepage.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_model_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/current_version_texts.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/Base/guid_ex.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <cstring>

namespace TavSourceCodeStorage {

namespace {

constexpr char kHWLibraryXmlProvider[] = "TavSourceCodeStorage::HWLibraryXMLDataProvider::";

CString HWLibraryXmlMethod(const char* getter) {
    return CString(kHWLibraryXmlProvider) + getter;
}

void WarnIncompleteHWLibrary(const char* getter) {
    LogIncompleteAttributes(HWLibraryXmlMethod(getter).GetString());
}

void CopyFileObject(const HWFileObject& object, HardwareFile& file) {
    file.Name = object.GetName();
    file.Version = object.GetVersion();
    file.TimeStamp = TimeStampOf(object);
    file.Extension = object.GetExtension();
}

template <class Visit> void ForEachMember(void* list, Visit visit) {
    for (void* member = list != nullptr ? First(list) : nullptr; member != nullptr; member = SuccElem(member))
        visit(member);
}

} // namespace

void SortHardwareTypeReferences(HardwareTypeReferenceList& types) {
    types.sort([](const HardwareTypeReference& a, const HardwareTypeReference& b) {
        const int order = std::strcmp(a.Name.GetString(), b.Name.GetString());
        if (order != 0)
            return order < 0;
        return GuidEx(a.Guid) < GuidEx(b.Guid);
    });
}

// ---- The model's side ----

HWLibraryDataProvider::~HWLibraryDataProvider() = default;

void HWLibraryDataProvider::GetRootProperties(FOURootProperties& properties) {
    properties.Name = m_unit.GetName();
    properties.ProductVersion = CurrentProductVersionText();
    properties.BuildVersion = m_unit.GetBuildVersionText();
    properties.SaveDate = m_unit.GetSaveDate();
    properties.CodePage = SystemAnsiCodePage();
}

void HWLibraryDataProvider::GetAdminInfo(HWLibraryAdminInfo& info) {
    info.EncPassword = m_unit.GetPassword();
    info.InternalLibrary = m_unit.IsInstallationLibrary();
    info.ConnectUnique = IsConnectUnique(m_unit);
}

void HWLibraryDataProvider::GetVersionInfo(CVersion& version) {
    version = m_unit.GetVersion();
}

void HWLibraryDataProvider::GetAccessInfo(AccessRecord& access) {
    access.Guid = m_unit.GetIdentityGUID();
    access.State = m_unit.GetState();
}

void HWLibraryDataProvider::GetHardwareTypes(const GUID&, HardwareTypeReferenceList& types) {
    types.clear();
    ForEachMember(m_unit.HWTypeList(), [&](void* member) {
        const auto* type = static_cast<const HWType*>(member);
        types.push_back({type->GetStoredName(), type->GetGuidValue()});
    });
}

void HWLibraryDataProvider::GetDIWImportFiles(DIWImportFileReferenceList& files) {
    files.clear();
    ForEachMember(m_unit.DeviceImportFileList(), [&](void* member) {
        const auto* object = static_cast<const DIWImportFile*>(member);
        DIWImportFileReference& file = files.emplace_back();
        CopyFileObject(*object, file);
        file.ParserName = object->GetParserName();
        if (const DIWConfigFile* config = object->GetDIWConfigFile())
            CopyFileObject(*config, file.DIWConfigFile);
    });
}

void HWLibraryDataProvider::GetHardwareHelpFiles(HardwareFile& file) {
    if (const HWHelpFile* help = HWLibraryContents::GetHelpFile(m_unit))
        CopyFileObject(*help, file);
}

void HWLibraryDataProvider::GetHardwareIconFiles(HardwareFileList& files) {
    files.clear();
    ForEachMember(m_unit.IconFileList(), [&](void* member) {
        CopyFileObject(*static_cast<const HWIconFile*>(member), files.emplace_back());
    });
}

// ---- The document's side ----

HWLibraryXMLDataProvider::HWLibraryXMLDataProvider(const XMLNode& root, bool documentLists)
    : m_root(root), m_documentLists(documentLists) {}

HWLibraryXMLDataProvider::~HWLibraryXMLDataProvider() = default;

XMLNode HWLibraryXMLDataProvider::Select(const char* xpath, const char* method) const {
    const CString qualified = HWLibraryXmlMethod(method);
    if (!m_root)
        RaiseDocumentAccessError(qualified.GetString(), __LINE__, E_POINTER,
                                 "No hardware library document is loaded");
    return GuardDocumentAccess(qualified.GetString(), __LINE__,
                               [&] { return m_root.SelectSingleNode(xpath); });
}

void HWLibraryXMLDataProvider::GetRootProperties(FOURootProperties& properties) {
    if (!m_translator.TranslateRootProperties(m_root, properties))
        WarnIncompleteHWLibrary("GetRootProperties");
}

void HWLibraryXMLDataProvider::GetAdminInfo(HWLibraryAdminInfo& info) {
    if (!m_translator.TranslateAdminInfo(Select("./tav:HardwareLibraryAdminInfo", "GetAdminInfo"), info))
        WarnIncompleteHWLibrary("GetAdminInfo");
}

void HWLibraryXMLDataProvider::GetVersionInfo(CVersion& version) {
    if (!m_translator.TranslateVersionInfo(Select("./tav:VersionInfo", "GetVersionInfo"), version))
        WarnIncompleteHWLibrary("GetVersionInfo");
}

void HWLibraryXMLDataProvider::GetAccessInfo(AccessRecord& access) {
    if (!m_translator.TranslateAccessInfo(Select("./tav:AccessInfo", "GetAccessInfo"), access))
        WarnIncompleteHWLibrary("GetAccessInfo");
}

void HWLibraryXMLDataProvider::GetHardwareTypes(const GUID& library, HardwareTypeReferenceList& types) {
    if (m_documentLists) {
        if (!m_translator.TranslateHardwareTypes(
                Select("./tav:HardwareLibrarySourceBlocks/tav:HardwareTypes", "GetHardwareTypes"), types))
            WarnIncompleteHWLibrary("GetHardwareTypes");
        return;
    }
    std::list<StoredNamedRecord> records;
    try {
        CStorageInterface::Instance().ListHWTypes(library, records);
    } catch (const SourceError& error) {
        throw SourceError(kIdsSourceRead, CString(),
                          error.GetNativeMessage() + " (CStorageInterface::ListHWTypes)", error, true);
    }
    types.clear();
    for (const StoredNamedRecord& record : records)
        types.push_back({record.name, record.guid});
    SortHardwareTypeReferences(types);
}

void HWLibraryXMLDataProvider::GetDIWImportFiles(DIWImportFileReferenceList& files) {
    if (!m_translator.TranslateDIWImportFiles(
            Select("./tav:HardwareLibrarySourceBlocks/tav:DIWImportFiles", "GetDIWImportFiles"), files))
        WarnIncompleteHWLibrary("GetDIWImportFiles");
}

void HWLibraryXMLDataProvider::GetHardwareHelpFiles(HardwareFile& file) {
    if (!m_translator.TranslateHardwareHelpFiles(
            Select("./tav:HardwareLibrarySourceBlocks/tav:HardwareHelpFiles", "GetHardwareHelpFiles"), file))
        WarnIncompleteHWLibrary("GetHardwareHelpFiles");
}

void HWLibraryXMLDataProvider::GetHardwareIconFiles(HardwareFileList& files) {
    if (!m_translator.TranslateHardwareIconFiles(
            Select("./tav:HardwareLibrarySourceBlocks/tav:HardwareIconFiles", "GetHardwareIconFiles"), files))
        WarnIncompleteHWLibrary("GetHardwareIconFiles");
}

} // namespace TavSourceCodeStorage
