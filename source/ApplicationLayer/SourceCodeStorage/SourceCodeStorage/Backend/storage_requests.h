#pragma once
// The records in which the storage's readers and writers hand one document to the storage interface
// and get it back. A new record is empty: texts empty, identities zero, dates 0, flags false.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <string>
#include <vector>

struct StorageReadInfo {
    CString folder; // of the document file, when reading from files
    CString name;   // its file name; in both modes the unit's name in traces and errors
    GUID parent{};  // the document's address in the central storage
    GUID target{};
    uint64_t knownSaveDate = 0; // of the copy the caller holds; 0 reads in any case
    bool mayBeEncrypted = false;
    GUID keyGuid{}; // the unit's key, when it may be enciphered
    bool withReservationState = false;
    // Results.
    std::u16string content;        // the document, empty when nothing was read
    bool unchanged = false;        // nothing was read: the copy is current, or there is no document
    uint32_t reservationState = 0; // 0 not reserved, 1 by me, 2 by another user
};

struct StorageWriteInfo {
    CString folder;
    CString name;
    GUID parent{};
    GUID target{};
    GUID visibleParent{};        // a single control module: where it is shown
    GUID documentTarget{};       // a single control module: its own identity, target being its unit
    GUID controller{};           // a hardware unit: its controller
    uint64_t saveDateAsRead = 0; // the save date the document had when it was read; 0: a new one
    const std::vector<uint8_t>* iconStream = nullptr; // a hardware type's icon, not owned
    bool encrypt = false;
    GUID keyGuid{};
    CString* content = nullptr; // the document text, not owned
};

struct StorageDeleteRequest {
    CString folder;
    CString name;
    GUID parent{};
    GUID target{};
};
