#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_records.h"

#include <cstring>

namespace TavSourceCodeStorage {

ApplicationRootProperties::~ApplicationRootProperties() = default;

TypeReference::TypeReference() {
    std::memset(Name, ' ', sizeof Name);
}

} // namespace TavSourceCodeStorage
