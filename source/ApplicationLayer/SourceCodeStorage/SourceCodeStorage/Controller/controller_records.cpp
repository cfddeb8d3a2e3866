#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_records.h"

namespace TavSourceCodeStorage {

ControllerRootProperties::~ControllerRootProperties() = default;

} // namespace TavSourceCodeStorage
