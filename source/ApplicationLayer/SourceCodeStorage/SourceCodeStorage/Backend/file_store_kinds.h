#pragma once
// The kinds of files the platform's file store keeps with a stored object, their file names, and
// the small conversions of the numbers the platform storage reports.

#include "runtime/base/cstring.h"

#include <cstdint>

enum FileStoreKind : int32_t {
    ApplicationDomain = 0,
    ControllerDomain = 1,
    ApplicationStructure = 2,
    ColdRetainStructure = 3,
    ColdRetainValues = 4,
    ApplicationDifferenceReport = 5,
    ControllerDifferenceReport = 6,
    HWDefinition = 7,
    LibraryHWDefinition = 8,
    ProtocolHandlerLibrary = 9,
    ProtocolHandlerBinary = 10,
    ProtocolHandlerIdx = 11,
    Firmware = 12,
    FirmwareIdx = 13,
    Upgrade = 14,
    HWHelp = 15,
    Import = 16,
    ImportConfig = 17,
    ApplicationDomainXml = 18,
    ControllerDomainXml = 19,
    ApplicationStructureXml = 20,
    ApplicationDomainXml_LEG = 21,
    ControllerDomainXml_LEG = 22,
    ApplicationStructureXml_LEG = 23,
    ApplicationDomain_LEG = 24,
    ControllerDomain_LEG = 25,
    ApplicationStructure_LEG = 26,
    ApplicationDifferenceReport_LEG = 27,
    ControllerDifferenceReport_LEG = 28,
    NoFileStoreKind = 29,
};

// The extension of a kind's files (".crs" ...); empty for no kind.
const char* FileStoreKindExtension(int32_t kind);
// The kind's name in logs ("ColdRetainValues" ...); empty for no kind.
const char* FileStoreKindName(int32_t kind);

// The name; then the extension when one is given (a "." put before it unless it has one), else the
// extension of the kind.
CString MakeFileStoreFileName(const CString& name, const CString& extension, int32_t kind);

// The kind of that number; any other number is logged as an error and gives NoFileStoreKind.
FileStoreKind ToFileStoreKind(int32_t number);

// 0 to 4 stand for themselves; any other number gives 0.
int32_t ToListingKind(int32_t number);

// Reservation and document state bits of the platform storage: 1 when bit 0 is set, else 2 when
// bit 1 is set, else 0.
uint32_t ToStateValue(uint32_t bits);
