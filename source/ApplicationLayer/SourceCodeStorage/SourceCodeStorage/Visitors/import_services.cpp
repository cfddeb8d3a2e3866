#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/import_services.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"

#include <atomic>

namespace TavSourceCodeStorage {

namespace {

ImportServices gDefaultImportServices;
std::atomic<ImportServices*> gImportServices{nullptr};

} // namespace

ImportServices::~ImportServices() = default;

void ImportServices::AuditTransaction(const CString& text, const char* state) {
    mPrint(0, "Import transaction %s: %s", state, text.GetString());
}

bool ImportServices::HWDescriptionParserFailed() {
    return false;
}

void SetImportServices(ImportServices* services) {
    NoteHookSlot("SetImportServices", services != nullptr);
    gImportServices.store(services);
}

ImportServices& GetImportServices() {
    ImportServices* services = gImportServices.load();
    return services != nullptr ? *services : gDefaultImportServices;
}

} // namespace TavSourceCodeStorage
