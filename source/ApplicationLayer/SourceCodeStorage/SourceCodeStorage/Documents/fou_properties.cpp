#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"

#include <cstring>

namespace TavSourceCodeStorage {

FOURootProperties::~FOURootProperties() = default;

bool FOURootProperties::Equals(const FOURootProperties& other) const {
    return Name == other.Name && SyntaxVersion == other.SyntaxVersion &&
           ProductVersion == other.ProductVersion && BuildVersion == other.BuildVersion &&
           SaveDate == other.SaveDate && CodePage == other.CodePage;
}

FOUProperties::~FOUProperties() = default;

bool FOUProperties::Equals(const FOUProperties& other) const {
    return Name == other.Name && Version == other.Version && Guid == other.Guid && FilePath == other.FilePath;
}

bool FOUProperties::IsLess(const FOUProperties& other) const {
    if (Name != other.Name)
        return Name < other.Name;
    if (Version != other.Version)
        return Version < other.Version;
    return std::memcmp(&Guid, &other.Guid, sizeof(GUID)) < 0;
}

} // namespace TavSourceCodeStorage
