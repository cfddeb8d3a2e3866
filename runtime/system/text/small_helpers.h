#pragma once
// Small services of the older modules that belong to no larger module: the workstation's identification
// record for the communication stack, the configuration text file as these modules read it, identifiers
// read from that file, the object operations of identifier elements and the product's display name as a
// counted string.

#include "runtime/base/pstring.h"

#include <cstdint>
#include <cstdio>

// The configuration text file's reader belongs to the hardware configuration model, which registers it
// at its initialisation; the colour table, the simple names and ReadConfigIdentifier read through it.
class ConfigFileReader {
public:
    // Positions the file at the first data line of the section (name of 12 characters, blank-padded,
    // trailing blanks included); false when there is no such section.
    virtual bool FindConfigSection(const char* name) = 0;
    // Moves to the start of the next data line of the current section; false when the section (or the
    // file) has no more.
    virtual bool NextConfigLine() = 0;
    // The open file, for formatted reads at the current position.
    virtual FILE* ConfigFileStream() = 0;
    // The next text value (line) of the current section as a new counted string; nil at its end.
    virtual pString ReadConfigTextAlloc() = 0;

protected:
    ~ConfigFileReader() = default;
};

// Nil unregisters; nothing is read from the configuration until a reader is registered.
void SetConfigFileReader(ConfigFileReader* reader);
ConfigFileReader* GetConfigFileReader();

// The system's identity as the communication stack encodes it when it identifies itself.
struct IdentificationRecord {
    char vendor[8];   // the maker's name, blank-padded
    char texts[3][8]; // blank
    uint64_t value64;
    uint32_t value32;
    uint16_t value16;
    uint32_t value32b;
};
IdentificationRecord& GetIdentificationRecord();

// Module initialisation: fills the identification record and registers the object operations of
// identifier elements.
void InitIdentification();

// The next word of the configuration file at its current position, blank-padded to 32 characters:
// blanks and line ends before it are skipped, it ends at a blank or a line end (a line end is left for
// the reader's next line). A longer word is cut at 32 characters, the 33rd being read and lost. A word
// that starts with an apostrophe runs to the closing apostrophe, both kept, as in quoted identifiers.
// All blanks when only blanks remain, at the end of the file, on a read error, or without a reader.
void ReadConfigIdentifier(char* id);

// Operations on vIdent elements, codes of the identifier module's own.
inline constexpr int32_t kIdentOpFree = 21;
inline constexpr int32_t kIdentOpCopy = 23;
inline constexpr int32_t kIdentOpClearFlag = 37;
// The object-operation handler of vIdent elements: 21 frees the element (the reference becomes nil);
// 23 leaves a new vIdent copy's address in the result word (the status slot, a 32-bit word in this
// 32-bit program); 37 sets the 8-bit flag the argument points to to 0. Other codes do nothing.
void IdentObjectOperation(void** ref, int32_t operation, uint32_t* result, void* flag);

// The application shell tells the running product's display name (nil when no product is selected).
using ProductDisplayNameSource = const char* (*)();
void SetProductDisplayNameSource(ProductDisplayNameSource source);

inline constexpr int32_t kProductNameMaximum = 140;
// Module initialisation: creates the product-name buffer (a counted string of maximum 140).
pString InitProductNameString();
// The buffer, emptied and filled with the running product's display name (cut at 140 characters), or
// left empty when there is none. The same buffer every time, valid until the next call.
pString GetProductNameString();
