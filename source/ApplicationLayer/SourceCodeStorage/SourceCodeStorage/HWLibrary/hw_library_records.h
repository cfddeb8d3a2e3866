#pragma once
// The records a hardware library document is exchanged in between its data providers and the reader,
// refresher and writer, among them the records of the files the library lists.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <list>

namespace TavSourceCodeStorage {

struct HWLibraryAdminInfo {
    CString EncPassword; // the protected form
    CString Password;    // plain, from documents of older systems only
    bool InternalLibrary = false;
    bool ConnectUnique = false;
};

// A hardware type as the library lists it: its name (without ".hwt") and the GUID of its document.
struct HardwareTypeReference {
    CString Name;
    GUID Guid{};
};
using HardwareTypeReferenceList = std::list<HardwareTypeReference>;

// Name, version and time stamp of a file of the library.
struct HardwareTypeFileAttributes {
    HardwareTypeFileAttributes() = default;
    HardwareTypeFileAttributes(const HardwareTypeFileAttributes&) = default;
    HardwareTypeFileAttributes& operator=(const HardwareTypeFileAttributes&) = default;
    virtual ~HardwareTypeFileAttributes();
    // Name and version exactly, and the time stamp, equal.
    virtual bool Equals(const HardwareTypeFileAttributes& other) const;

    CString Name;
    CString Version;
    uint64_t TimeStamp = 0; // the runtime's date-and-time value
};

struct HardwareFile : HardwareTypeFileAttributes {
    // The extensions exactly, then the attributes, equal.
    virtual bool EqualsFile(const HardwareFile& other) const;

    CString Extension;
};
using HardwareFileList = std::list<HardwareFile>;

// A device-import file; its parser name and configuration file take no part in the comparisons.
struct DIWImportFileReference : HardwareFile {
    CString ParserName;
    HardwareFile DIWConfigFile; // an empty name: none
};
using DIWImportFileReferenceList = std::list<DIWImportFileReference>;

} // namespace TavSourceCodeStorage
