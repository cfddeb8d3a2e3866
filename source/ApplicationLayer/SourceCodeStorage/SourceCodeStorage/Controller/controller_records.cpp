#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_records.h"

namespace TavSourceCodeStorage {

ControllerRootProperties::~ControllerRootProperties() = default;

bool operator==(const DateAndTime& a, const DateAndTime& b) {
    return a.Date == b.Date && a.Time == b.Time;
}

} // namespace TavSourceCodeStorage
