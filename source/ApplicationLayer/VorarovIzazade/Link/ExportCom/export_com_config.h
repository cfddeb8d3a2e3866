#pragma once
// A controller's export communication list: for an application on the controller and a controller it
// sends data to, an item with the two names, the two identifiers the runtime knows them by and a number
// (1000 unless given). Plain records on the typed heap, owned by the controller's configuration object.

#include "runtime/base/pstring.h"
#include "runtime/system/objects/change_stamp.h"

#include <cstdint>

class FileOrganizationUnit;

inline constexpr int32_t kDefaultExportComNumber = 1000;

struct ExportComConfig {
    void* items; // ExportComItem elements
    // Marked changed when items are removed.
    FileOrganizationUnit* owner;
    ChangeStamp stamp;
};

struct ExportComItem {
    pString firstName;  // the application
    pString secondName; // the target controller
    // Length byte, 32 characters, terminator.
    uint8_t firstIdentifier[34];
    uint8_t secondIdentifier[34];
    int32_t number;
};

// An empty list for the owner, with a cleared stamp.
ExportComConfig* CreateExportComConfig(FileOrganizationUnit* owner);
// Every item with its names, then the list and the configuration; nothing for null.
void FreeExportComConfig(ExportComConfig* config);
// A new item with copies of the names and cleared identifiers, at the end of the list.
ExportComItem* AddExportComItem(ExportComConfig* config, const char* firstName, const char* secondName,
                                int32_t number = kDefaultExportComNumber);
// Both names compared without regard to case; null when there is none.
ExportComItem* FindExportComItem(const ExportComConfig* config, const char* firstName,
                                 const char* secondName);
// Every item whose first name is the name goes; when one went, the stamp becomes now and the owner is
// marked changed. The number of items removed.
int32_t RemoveExportComItems(ExportComConfig* config, const char* name);
