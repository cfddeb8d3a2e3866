#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_records.h"

namespace TavSourceCodeStorage {

LibraryRootProperties::~LibraryRootProperties() = default;

} // namespace TavSourceCodeStorage
