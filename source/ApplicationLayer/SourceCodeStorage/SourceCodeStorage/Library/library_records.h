#pragma once
// The records a library document is exchanged in between its data providers and the reader,
// refresher and writer. The access record, the references to connected libraries and to separately
// stored types are those every source-code container shares.

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"

#include <cstdint>

namespace TavSourceCodeStorage {

// Library types as the document knows them: "Normal" and "VMT".
inline constexpr int32_t kLibraryTypeNormal = 1;
inline constexpr int32_t kLibraryTypeVMT = 2;

class LibraryRootProperties : public FOURootProperties {
public:
    LibraryRootProperties() = default;
    LibraryRootProperties(const LibraryRootProperties&) = default;
    LibraryRootProperties& operator=(const LibraryRootProperties&) = default;
    ~LibraryRootProperties() override;

    int32_t Type = 0;
};

struct LibraryAdminInfo {
    CString EncPassword; // the protected form
    CString Password;    // plain, from documents of older systems only
    bool InternalLibrary = false;
};

// The name of the project-constants document a library refers to.
inline constexpr char kProjectConstantsRefName[] = "ProjectConstants.prc";

} // namespace TavSourceCodeStorage
