#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_records.h"

namespace TavSourceCodeStorage {

HardwareTypeFileAttributes::~HardwareTypeFileAttributes() = default;

bool HardwareTypeFileAttributes::Equals(const HardwareTypeFileAttributes& other) const {
    return Name == other.Name && Version == other.Version && TimeStamp == other.TimeStamp;
}

bool HardwareFile::EqualsFile(const HardwareFile& other) const {
    return Extension == other.Extension && Equals(other);
}

} // namespace TavSourceCodeStorage
