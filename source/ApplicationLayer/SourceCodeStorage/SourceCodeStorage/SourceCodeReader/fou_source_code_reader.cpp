#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/fou_source_code_reader.h"

#include "platform/ui/resource_library.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kAttributeMethod[] = "TavSourceCodeStorage::FOUSourceCodeReader::GetAttribute";
constexpr char kVersionMethod[] = "TavSourceCodeStorage::FOUSourceCodeReader::CheckBuildVersion";
constexpr uint32_t kIdsNoDocument = 23005;
constexpr uint32_t kIdsProjectUpgrade = 23033;
constexpr uint32_t kIdsApplicationUpgrade = 23041;
constexpr uint32_t kIdsControllerUpgrade = 23042;

} // namespace

FOUSourceCodeReader::FOUSourceCodeReader(FileOrganizationUnit* unit) : m_unit(unit) {}

FOUSourceCodeReader::~FOUSourceCodeReader() = default;

void FOUSourceCodeReader::ReadSourceCode() {
    Read(m_unit->GetSaveDate());
}

void FOUSourceCodeReader::SetSourceCodeStatus(int32_t status) {
    m_unit->SetSourceCodeStatus(status);
}

void FOUSourceCodeReader::ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) {
    CStorageInterface::Instance().ReadFOU(DescribeContainer(m_unit), &saveDate, text, unchanged);
}

void FOUSourceCodeReader::GetUnitIdentification(CString& name, CString& location) {
    IdentifyContainer(m_unit, false, name, location);
}

void FOUSourceCodeReader::GetAttribute(const char* xpath, const char* attributeName, CString& value) {
    value.Empty();
    const XMLNode root = GetRootElement();
    if (!root)
        throw SourceError(E_POINTER, kIdsTranslation, __FILE__, kAttributeMethod, __LINE__, CString(),
                          kIdsNoDocument, true);
    try {
        const XMLNode node = CString(xpath) == "." ? root : root.SelectSingleNode(xpath);
        if (node)
            XMLUtility::TryGetAttribute(node, attributeName, value);
    } catch (const platform::xml::Error& error) {
        throw SourceError(E_FAIL, kIdsTranslation, __FILE__, kAttributeMethod, __LINE__, CString(),
                          CString(error.what()), true);
    }
}

CString FOUSourceCodeReader::GetBuildVersion() {
    CString build;
    GetAttribute(".", "BuildVersion", build);
    return build;
}

void FOUSourceCodeReader::CheckBuildVersion() {
    const CString build = GetBuildVersion();
    if (!UpgradeRequired(build))
        return;
    const uint32_t id = m_unit->IsApplicationUnit() ? kIdsApplicationUpgrade
                        : m_unit->IsControlSystem() ? kIdsControllerUpgrade
                        : m_unit->IsProject()       ? kIdsProjectUpgrade
                                                    : 0;
    CString message = id != 0 ? CString(platform::ui::LoadResourceString(id)) : CString();
    if (message.IsEmpty())
        message = "Upgrade required";
    throw SourceCodeVersionError(kIdsSourceRead, __FILE__, kVersionMethod, __LINE__, GetUnitDescription(),
                                 message, message + " (" + build + ")", build);
}

} // namespace TavSourceCodeStorage
