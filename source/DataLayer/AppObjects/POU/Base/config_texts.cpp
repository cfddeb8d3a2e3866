#include "source/DataLayer/AppObjects/POU/Base/config_texts.h"

#include "runtime/base/pstring.h"
#include "runtime/system/text/small_helpers.h"

#include <string>

bool ReadConfigSectionTexts(const char* section, CString* texts, int32_t count) {
    ConfigFileReader* reader = GetConfigFileReader();
    std::string name(section);
    if (name.size() < 12)
        name.resize(12, ' '); // shorter section names are blank-padded to 12 characters
    if (reader == nullptr || !reader->FindConfigSection(name.c_str()))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        pString line = reader->ReadConfigTextAlloc();
        texts[i] = line != nullptr ? CString(StringTextPtr(line), StringLength(line)) : CString();
        DeleteString(&line);
    }
    return true;
}
