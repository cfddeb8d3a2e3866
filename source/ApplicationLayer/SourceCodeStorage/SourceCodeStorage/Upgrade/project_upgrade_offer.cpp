#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/project_upgrade_offer.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace {

constexpr uint32_t kIdsUpgradeCaption = 10029;
constexpr uint32_t kIdsUpgradeQuestion = 10266;

// The upgrade mode is reset however the upgrade ends.
class UpgradeMode {
public:
    UpgradeMode() { TavSourceCodeStorage::SourceStorageServices::SetUpgradeInProgress(true); }
    ~UpgradeMode() { TavSourceCodeStorage::SourceStorageServices::SetUpgradeInProgress(false); }
    UpgradeMode(const UpgradeMode&) = delete;
    UpgradeMode& operator=(const UpgradeMode&) = delete;
};

} // namespace

HRESULT OfferProjectUpgrade(ISourceStorage& storage, Project* project, const CString& upgradeHint,
                            const CString& buildVersion) {
    const CString name = project != nullptr ? project->GetName() : CString();
    const CString caption(platform::ui::LoadResourceString(kIdsUpgradeCaption));
    // No is the default: without a user to answer, nothing is rewritten.
    const int answer = StorageMessageBox(FillResourceText(kIdsUpgradeQuestion, {name, upgradeHint}), caption,
                                         platform::ui::kMbYesNo | platform::ui::kMbIconInformation |
                                             platform::ui::kMbDefButton2);
    if (answer != platform::ui::kIdYes)
        return kSourceErrorDeclined;
    UpgradeMode mode;
    mPrint(0, "Upgrade: %s", caption.GetString());
    HRESULT result = storage.UpgradeRead(project, buildVersion);
    if (SUCCEEDED(result))
        result = storage.UpgradeWrite(project);
    return result;
}
