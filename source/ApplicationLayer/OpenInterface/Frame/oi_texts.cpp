#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/cstring.h"

bool LoadOIText(uint32_t id, CString& text) {
    text = platform::ui::LoadResourceString(id);
    return !text.IsEmpty();
}

bool AppendMessageTexts(uint32_t firstId, const CString& text, uint32_t secondId, CString& result) {
    CString first;
    CString second;
    bool loaded = LoadOIText(firstId, first);
    loaded = LoadOIText(secondId, second) && loaded;
    result = first + text + second;
    return loaded;
}

bool LoadOITextWith(uint32_t id, const CString& value, CString& text) {
    if (!LoadOIText(id, text))
        return false;
    int at = text.Find("%s");
    if (at >= 0)
        text = text.Left(at) + value + text.Mid(at + 2);
    return true;
}
