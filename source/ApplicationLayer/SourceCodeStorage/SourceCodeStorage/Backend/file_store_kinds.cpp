#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/file_store_kinds.h"

#include "platform/storage/ny_storage.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"

namespace {

constexpr const char* kNames[] = {
    "ApplicationDomain",
    "ControllerDomain",
    "ApplicationStructure",
    "ColdRetainStructure",
    "ColdRetainValues",
    "ApplicationDifferenceReport",
    "ControllerDifferenceReport",
    "HWDefinition",
    "LibraryHWDefinition",
    "ProtocolHandlerLibrary",
    "ProtocolHandlerBinary",
    "ProtocolHandlerIdx",
    "Firmware",
    "FirmwareIdx",
    "Upgrade",
    "HWHelp",
    "Import",
    "ImportConfig",
    "ApplicationDomainXml",
    "ControllerDomainXml",
    "ApplicationStructureXml",
    "ApplicationDomainXml_LEG",
    "ControllerDomainXml_LEG",
    "ApplicationStructureXml_LEG",
    "ApplicationDomain_LEG",
    "ControllerDomain_LEG",
    "ApplicationStructure_LEG",
    "ApplicationDifferenceReport_LEG",
    "ControllerDifferenceReport_LEG",
};
static_assert(sizeof kNames / sizeof kNames[0] == NoFileStoreKind, "one name per kind");

} // namespace

// The platform's file store keeps files by these kinds: its table is the one table.
const char* FileStoreKindExtension(int32_t kind) {
    return NyFileKindExtension(kind);
}

const char* FileStoreKindName(int32_t kind) {
    return kind >= 0 && kind < NoFileStoreKind ? kNames[kind] : "";
}

CString MakeFileStoreFileName(const CString& name, const CString& extension, int32_t kind) {
    CString result = name;
    if (extension.IsEmpty()) {
        result += FileStoreKindExtension(kind);
    } else {
        if (extension[0] != '.')
            result += '.';
        result += extension;
    }
    return result;
}

FileStoreKind ToFileStoreKind(int32_t number) {
    if (number >= 0 && number < NoFileStoreKind)
        return static_cast<FileStoreKind>(number);
    // A number from the platform must not end the program: the assertion is logged, not fatal.
    mPrint(2, "Trying to use an unknown file type in FSD (%d)", number);
    return NoFileStoreKind;
}

int32_t ToListingKind(int32_t number) {
    return number >= 0 && number <= 4 ? number : 0;
}

uint32_t ToStateValue(uint32_t bits) {
    return static_cast<uint32_t>(ToReservationState(static_cast<int32_t>(bits)));
}
