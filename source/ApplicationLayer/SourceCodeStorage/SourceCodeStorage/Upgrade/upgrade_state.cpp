#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_state.h"

#include "platform/os/hook_ledger.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"

namespace TavSourceCodeStorage {

namespace {

int32_t gUpgradeMode = kUpgradeNone;
int32_t gUpgradeSourceFormat = 0;
int32_t gUpgradeCode = 0;
IUpgradeServices* gUpgradeServices = nullptr;

CString& VersionText() {
    static CString text;
    return text;
}

} // namespace

int32_t GetUpgradeMode() {
    return gUpgradeMode;
}

void SetUpgradeMode(int32_t mode) {
    gUpgradeMode = mode;
    // The engine's readers and writers know an upgrade by the services' flag.
    SourceStorageServices::SetUpgradeInProgress(mode != kUpgradeNone || gUpgradeCode != 0);
}

int32_t GetUpgradeCode() {
    return gUpgradeCode;
}

void SetUpgradeCode(int32_t code) {
    gUpgradeCode = code;
    SourceStorageServices::SetUpgradeInProgress(code != 0 || gUpgradeMode != kUpgradeNone);
}

int32_t GetUpgradeSourceFormat() {
    return gUpgradeSourceFormat;
}

void SetUpgradeSourceFormat(int32_t format) {
    gUpgradeSourceFormat = format;
}

const CString& GetUpgradeVersionText() {
    return VersionText();
}

void SetUpgradeVersionText(const CString& text) {
    VersionText() = text;
}

void SetUpgradeServices(IUpgradeServices* services) {
    NoteHookSlot("SetUpgradeServices", services != nullptr);
    gUpgradeServices = services;
}

IUpgradeServices* GetUpgradeServices() {
    return gUpgradeServices;
}

} // namespace TavSourceCodeStorage
