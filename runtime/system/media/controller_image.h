#pragma once
// The controller flash image on a removable medium or in a folder: the image root, the image folders
// "CONF_IMG" and "RUN_IMG" with their previous versions "CONF_OLD" and "RUN_OLD", the naming and
// opening of the image files, the time-zone file, the check-sum file over the configuration and the
// statistics of one build. One build runs at a time on the user-interface thread; the root and the
// statistics are plain process-wide values.
//
// Image paths are texts in the system's form ("E:\CONF_IMG\CRC.TXT"); a drive letter stands for the
// folder of that removable drive (card_image.h).

#include <cstdint>
#include <cstdio>
#include <string>

struct TimeZoneRecord;

// File kinds of the image.
enum ImageFileKind : int32_t {
    kImageProjectDescription = 1,
    kImageProgramDefinition = 2,
    kImageControllerConfig = 3,
    kImageApplication = 4,
    kImageAppDomainRrs = 5,
    kImageAppDomainCdo = 6,
    kImageControllerDomain = 7,
    kImageCrcFile = 8,
    kImageTimeZoneFile = 10,
};

// Open modes of OpenImageFile.
enum ImageOpenMode : int32_t { kImageRead = 0, kImageWrite = 1, kImageAppend = 2, kImageUpdate = 3 };

// Items of a project description write that set a flag of the statistics.
enum ImageItem : int32_t {
    kImageItemNone = 0,
    kImageItemIpAddress = 1,
    kImageItemProductId = 2,
    kImageItemSubnetMask = 3
};

inline constexpr size_t kImageRootFolderMax = 254;
inline constexpr size_t kImageTokenMax = 254;

void SetImageRootDrive(char drive);
// False (and no root: every image file then fails to open) for a folder of more than 254 characters.
bool SetImageRootFolder(const char* folder);
// The root as a path text: "E:\" or the folder followed by "\"; empty when none is set.
std::string ImageRoot();
// The text path of a file in an image folder ("CONF_IMG" ...).
std::string ImagePath(const char* folder, const std::string& file);

// Starts a build: the previous image becomes "CONF_OLD" and "RUN_OLD", empty current folders are made.
void RotateImageFolders();
// Deletes the files of "CONF_OLD" and "RUN_OLD" (old) or of "CONF_IMG" and "RUN_IMG", then the folders.
void DeleteImageFolders(bool old);
// Undoes a failed build: the new folders go, the previous ones come back.
void RestoreImageFolders();

// Opens an image file of a kind in a mode (the reserved argument is not used); null for a
// combination that has no file, and when the file cannot be opened.
FILE* OpenImageFile(int32_t mode, int32_t kind, int32_t reserved, int32_t application);

// Copies the source into "RUN_IMG" under the target name in blocks of 10000 bytes. The source is
// opened for update, so a read-only source fails; so does a source path with no separator after its
// first character (length bounds the path), a target that cannot be created, and a failed read or write.
bool CopyFileToRunImage(const char* source, const char* target, int32_t length);

// The time-zone file of the clock service's current zone; when the service has no zone information
// the file counts as failed and is not written.
void WriteTimeZoneFile();
// The time-zone file of a given zone.
void WriteTimeZoneFileOf(const TimeZoneRecord& zone);
// The check-sum file: the CRC-CCITT over the project description, the program definition, the
// controller configuration and the application files, high byte first.
void WriteImageCrcFile();

// Counts a file of a kind as written or failed; kind 9 and kinds outside 1..10 are ignored.
void CountImageFile(int32_t kind, bool succeeded, int32_t item);
bool ImageBuildSucceeded();
void LogImageStatistics();
void ResetImageStatistics();
// The counters of a kind, for callers that report them.
uint8_t ImageFilesWritten(int32_t kind);
uint8_t ImageFilesFailed(int32_t kind);

// The n-th (from 1) white-space separated word of the project description; false when it has fewer,
// when a word is longer than 254 characters, or when it cannot be opened.
bool ReadImageToken(int32_t n, std::string& token);
