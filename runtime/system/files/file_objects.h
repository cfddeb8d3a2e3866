#pragma once
// The FILES layer: how the older modules open, read, write and close files by a logical name. A name
// may hold setting references ("%setting%"), may be the name of a setting that holds a path, or may
// be a path; relative names land in the working folder. One record per resolved path lives on a list
// while the file is open. Every operation leaves its outcome in one last status.

#include "runtime/base/pstring.h"

#include <cstdint>
#include <cstdio>
#include <string>

// A file-object record (a heap element of type vFileObj).
struct FileObj {
    pString name;           // the resolved path
    int32_t* descriptorRef; // the caller's descriptor variable (binary files), or nil
    FILE* stream;           // text files, or nil
    int32_t mode;
};

// Open modes.
inline constexpr int32_t kFileModeRead = 2;
inline constexpr int32_t kFileModeWrite = 4;
inline constexpr int32_t kFileModeCodedWrite = 8;
inline constexpr int32_t kFileModeCodedRead = 16;
inline constexpr int32_t kFileModeAppend = 132;
// Open flags.
inline constexpr int32_t kFileFlagBackup = 0x100;   // keep the old contents as backup 1
inline constexpr int32_t kFileFlagNoExpand = 0x200; // no setting references, no working folder

// The last status.
inline constexpr int32_t kFileStatusOk = 1;
inline constexpr int32_t kFileStatusEndOfFile = 2;
inline constexpr int32_t kFileStatusUnresolved = 3;
inline constexpr int32_t kFileStatusFailed = -1;

// Coding states of the default-extension opens.
inline constexpr int32_t kFileCodingPlain = 0;
inline constexpr int32_t kFileCodingCoded = 2;

// Resolution results are shorter than this.
inline constexpr uint32_t kFileNameBufferSize = 260;

// Module initialisation: the record list, the working folder and the settings BLDisableFilenameMerge,
// BLLogFilenameMerge and KwDebugDir as they are now.
void InitFiles();
// The debug folder the setting KwDebugDir named at initialisation; empty when it was not set.
const std::string& FilesDebugFolder();

// Resolves a logical name in place (a buffer of kFileNameBufferSize characters).
bool GetFileName(char* name, bool expand);
// Joins a folder and a name into out (kFileNameBufferSize characters).
bool MergePaths(const char* folder, const char* name, char* out);
bool MergePathStrings(const CountedString* folder, const CountedString* name, pString out);
// Clears out and the default extension, resolves name with expansion; true when the whole result fits out.
bool ResolveFileName(const CountedString* name, pString out);

FileObj* NewFileObj(const CountedString* name, bool expand);
bool DeleteFileObj(FileObj** record);
// The number of records on the list.
int32_t FileObjCount();

// 1, -51 end of file, -1 name not resolved (the status becomes -49), -50 any other failure.
int32_t GetFileResult();
// The last status as it stands.
int32_t LastFileStatus();
// Sets the last status, for the named-file operations that report through it.
void SetFileStatus(int32_t status);
// The default extension; nil while none is set.
const char* GetDefaultExtension();

// Text files. A write with backup (mode 4 with kFileFlagBackup) and a coded write (mode 8) replace
// their file at the close: the text goes to a temporary file beside it (the plain text of a coded
// write stays in memory), and only a complete close rotates the backups and puts the new file in
// place, so a failed or killed write leaves the file as it was.
FILE* OpenNamedFile(const CountedString* name, const char* extension, int32_t mode, int32_t flags);
void OpenNamedFileAppend(FILE** stream, const CountedString* name);
void OpenFileForRead(FILE** stream, const CountedString* name);
void OpenFileForWrite(FILE** stream, const CountedString* name);
void FileObjClose(FILE** stream);
void FileObjCloseReset(FILE** stream);
int32_t ReadTextLine(FILE* stream, pString line);
int32_t WriteString(FILE* stream, const CountedString* text);
int32_t WriteStringItem(FILE* stream, const CountedString* text);
void RewindFile(FILE** stream);

// Binary files.
int32_t OpenBinFile(int32_t* descriptor, const CountedString* name, const char* extension, int32_t mode,
                    int32_t flags);
int32_t OpenBinFileForRead(int32_t* descriptor, const CountedString* name);
int32_t OpenBinFileForWrite(int32_t* descriptor, const CountedString* name, int32_t flags = 0);
void BinFileObjClose(int32_t* descriptor);
void FileObjReadBytes(const int32_t* descriptor, void* buffer, int32_t* count);
void FileObjWriteBytes(const int32_t* descriptor, const void* data, int32_t* count);
int32_t FileObjWriteBytes(const int32_t* descriptor, const void* data, int32_t count);
void GetFileLength(int32_t descriptor, int32_t* length);

void SetDefaultExtension(const CountedString* extension);
void ClearDefaultExtension();
void SetFileCoding(int32_t state);

// Backups "<path>_bak1" (newest) to "_bak9": 1 push, 2 pop, 3 delete, 4 revert.
void HandleFileVersion(int32_t operation, const char* path);

// The session-log file.
FILE* OpenSessionLogFile();
void InitLogSizeWatch();
void CheckLogSize(int32_t maximum);
void ViewSessionLogFile();
// The session-log size mark; -1 while the watch is off.
int32_t SessionLogSizeMark();

// The console stream for the start-up banner; nil when the process has no terminal.
FILE* ConsoleStream();

// Opening a text file is a scheduling point of the controller system layer, which registers it.
using FileOpenSchedulingPoint = void (*)();
void SetFileOpenSchedulingPoint(FileOpenSchedulingPoint point);

// Coded text files: the coding module registers how a plain text is coded into a file and a coded
// file decoded into a plain text. The plain text stays in memory, never in a file. Without a coding
// coded opens fail.
struct CodedFileCodec {
    bool (*encode)(const std::string& plain, std::string& coded) = nullptr;
    bool (*decode)(const char* codedPath, std::string& plain) = nullptr;
};
void SetCodedFileCodec(const CodedFileCodec& codec);
// The format version coded files are written in.
int32_t CodedFileFormatVersion();
