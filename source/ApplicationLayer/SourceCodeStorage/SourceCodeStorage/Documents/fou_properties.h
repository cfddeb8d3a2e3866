#pragma once
// The identification records of the container documents: the frame attributes of a container's root,
// and a unit as another unit refers to it.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <cstdint>

namespace TavSourceCodeStorage {

// Name, SyntaxVersion, ProductVersion, BuildVersion, SaveDate and CodePage of a container root.
class FOURootProperties {
public:
    FOURootProperties() = default;
    FOURootProperties(const FOURootProperties&) = default;
    FOURootProperties& operator=(const FOURootProperties&) = default;
    virtual ~FOURootProperties();

    // All six equal, texts compared exactly.
    virtual bool Equals(const FOURootProperties& other) const;

    CString Name;
    CString SyntaxVersion;
    CString ProductVersion;
    CString BuildVersion;
    uint64_t SaveDate = 0;
    uint32_t CodePage = 0;
};

// Name, version, identity and file path of a referenced unit.
class FOUProperties {
public:
    FOUProperties() = default;
    FOUProperties(const FOUProperties&) = default;
    FOUProperties& operator=(const FOUProperties&) = default;
    virtual ~FOUProperties();

    // All four equal, texts compared exactly.
    virtual bool Equals(const FOUProperties& other) const;
    // The order of sorted collections: by name, then by version, then by identity; the file path
    // takes no part.
    virtual bool IsLess(const FOUProperties& other) const;

    CString Name;
    CVersion Version; // 1.0-0 unless given
    GUID Guid{};
    CString FilePath;
};

} // namespace TavSourceCodeStorage
