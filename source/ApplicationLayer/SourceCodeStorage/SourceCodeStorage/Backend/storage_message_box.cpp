#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_convert.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"

#include <atomic>
#include <vector>

namespace {

std::atomic<StorageMessageBoxHandler> gHandler{nullptr};

int DefaultBox(const char* text, const char* caption, uint32_t style) {
    uint32_t icon = style & 0xF0;
    int32_t level = icon == platform::ui::kMbIconError ? 2 : icon == platform::ui::kMbIconWarning ? 1 : 0;
    mPrint(level, "%s: %s", caption, text);
    return platform::ui::ShowMessageBox(AnsiToUtf8(text), AnsiToUtf8(caption), style);
}

} // namespace

void SetStorageMessageBox(StorageMessageBoxHandler handler) {
    NoteHookSlot("SetStorageMessageBox", handler != nullptr);
    gHandler = handler;
}

int StorageMessageBox(const CString& text, const CString& caption, uint32_t style) {
    StorageMessageBoxHandler handler = gHandler.load();
    return (handler ? handler : DefaultBox)(text.GetString(), caption.GetString(), style);
}

CString FillResourceText(uint32_t id, std::initializer_list<CString> parameters) {
    std::vector<CString> values(parameters);
    const char* loaded = platform::ui::LoadResourceString(id);
    std::string templ = loaded ? loaded : "";
    std::string result;
    for (size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] == '%' && i + 1 < templ.size() && templ[i + 1] >= '1' && templ[i + 1] <= '9') {
            size_t n = static_cast<size_t>(templ[i + 1] - '1');
            if (n < values.size()) {
                result += values[n].str();
                ++i;
                continue;
            }
        }
        result += templ[i];
    }
    return CString(std::move(result));
}
