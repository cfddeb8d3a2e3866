#include "source/ApplicationLayer/Main/language_resources.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_language.h"

#include <cctype>

std::unique_ptr<platform::ui::ResourceLibrary> LoadLanguageLibrary(std::string& firstTried) {
    const char* abbreviation = GetLanguageAbbreviation(GetSystemLanguageId());
    std::string language = abbreviation ? abbreviation : "enu";
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    firstTried = "resources_" + language.substr(0, 10) + ".so";
    auto library = platform::ui::ResourceLibrary::Load(firstTried);
    if (!library) {
        library = platform::ui::ResourceLibrary::Load("resources_enu.so");
        if (library)
            SetSystemLanguage("enu");
    }
    return library;
}
