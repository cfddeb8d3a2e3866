#pragma once
// Operations of the FILES layer on files by name, without keeping them open: copy, move, delete,
// revert to a backup, tests of existence, date, size, attributes and writability; the rules for
// file and folder names; the small path helpers of the older modules; and the CRC trailer that
// distribution files end with. Names are logical names resolved by GetFileName; outcomes go into
// the layer's last status (1 success, 3 name not resolved, -1 failure).

#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"

#include <cstddef>
#include <cstdint>

// Names are copied into buffers of this many characters; longer ones are refused.
inline constexpr int32_t kNamedFileMaxPath = 256;

bool CopyNamedFile(const CountedString* source, const CountedString* sourceExtension,
                   const CountedString* target, const CountedString* targetExtension, bool backup,
                   bool expandSource, bool expandTarget);
bool MoveNamedFile(const CountedString* source, const CountedString* sourceExtension,
                   const CountedString* target, const CountedString* targetExtension, bool backup,
                   bool expandSource, bool expandTarget);
// Both names with the default extension, both expanded (the move without backup).
bool CopyNamedFileDefExt(const CountedString* source, const CountedString* target, bool backup);
bool MoveNamedFileDefExt(const CountedString* source, const CountedString* target);

bool DeleteNamedFile(const CountedString* name, const CountedString* extension, bool expand);
void DeleteNamedFileDefExt(const CountedString* name, bool* result);
void RevertNamedFile(const CountedString* name, bool deleteCurrent, bool* done);
void TruncateNamedFile(const CountedString* name);

bool NamedFileExists(const CountedString* name, const CountedString* extension, bool expand);
bool IsNamedFolder(const CountedString* name);

// A directory search on a pattern taken as given (wildcards in its last component).
struct NamedFileSearch;
bool FindFirstNamedFile(const char* pattern, pString name, NamedFileSearch** search, bool closeOnFailure);
bool FindNextNamedFile(pString name, NamedFileSearch** search, bool closeAtEnd);
void CloseNamedFileSearch(NamedFileSearch** search);

// Day 0 is 1979-12-31; milliseconds since midnight, local time.
struct FileDate {
    uint32_t day;
    uint32_t millisecond;
};
bool GetFileDate(const CountedString* name, const CountedString* extension, FileDate* date);
int32_t GetWinFileSize(const CountedString* name, const CountedString* extension);

bool GetNamedFileAttributes(const CountedString* name, bool* readOnly, bool* hidden, bool* folder,
                            bool* compressed);
bool SetNamedFileAttributes(const CountedString* name, const CountedString* extension, bool readOnly,
                            bool hidden);
bool SetNamedFileAttributesDefExt(const CountedString* name, bool readOnly, bool hidden);

bool CanCreateNamedFile(const CountedString* name);
// The least free space in MiB comes from the system variable MinimumDiscSpace, which its module
// registers here; 5 until then.
using MinimumDiscSpaceQuery = int32_t (*)();
void SetMinimumDiscSpaceQuery(MinimumDiscSpaceQuery query);
bool HasEnoughDiskSpace();

bool IsValidFileName(const CountedString* name);
bool IsNotReservedDeviceName(const char* name);
bool IsPathLengthOk(const CountedString* path);
bool CreateCheckedFolder(const CountedString* path);
bool CreateFolderChain(const char* path);

void SplitFileName(const CountedString* path, pString name, pString folder);
void GetFolderPart(const CountedString* path, pString folder);
CString GetFileNamePart(const CString& path);
void StripFolder(const char* path, char* buffer, size_t size);
// 0 and found when an entry matches; otherwise the system's error code.
uint32_t FileExists(const char* path, bool* found);
bool GetWorkingDirectory(char* buffer, uint32_t size);

// The trailer "_CRC_" and the CRC-CCITT of the bytes before it, low byte first, on an open
// binary file.
inline constexpr int32_t kCrcTrailerSize = 7;
bool HasCRCTrailer(const int32_t* descriptor);
bool CalcFileCRC(const int32_t* descriptor, uint32_t length, uint16_t* crc);
bool ReadCRCTrailer(const int32_t* descriptor, uint16_t* crc);
bool CheckFileCRC(const int32_t* descriptor);
bool WriteCRCTrailer(const int32_t* descriptor);
