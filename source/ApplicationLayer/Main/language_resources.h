#pragma once
// The language resource library of the user-interface language, as start-up loads it.

#include <memory>
#include <string>

namespace platform::ui {
class ResourceLibrary;
}

// Loads "resources_" + the user-interface language's abbreviation + ".so" (files are named in lower
// case); when that fails, "resources_enu.so", and the system language becomes English. firstTried
// receives the first name tried. Null when neither loads.
std::unique_ptr<platform::ui::ResourceLibrary> LoadLanguageLibrary(std::string& firstTried);
