#pragma once
// Windows-style system error codes: the numbers the system writes into its messages and statuses,
// produced here from the Linux errno values.

#include <cstdint>

namespace platform::os {

using WinError = uint32_t;

constexpr WinError kErrorSuccess = 0;
constexpr WinError kErrorInvalidFunction = 1;
constexpr WinError kErrorFileNotFound = 2;
constexpr WinError kErrorPathNotFound = 3;
constexpr WinError kErrorTooManyOpenFiles = 4;
constexpr WinError kErrorAccessDenied = 5;
constexpr WinError kErrorInvalidHandle = 6;
constexpr WinError kErrorNotEnoughMemory = 8;
constexpr WinError kErrorInvalidData = 13;
constexpr WinError kErrorWriteProtect = 19;
constexpr WinError kErrorGenFailure = 31;
constexpr WinError kErrorSharingViolation = 32;
constexpr WinError kErrorLockViolation = 33;
constexpr WinError kErrorNotSupported = 50;
constexpr WinError kErrorFileExists = 80;
constexpr WinError kErrorInvalidParameter = 87;
constexpr WinError kErrorDiskFull = 112;
constexpr WinError kErrorInsufficientBuffer = 122;
constexpr WinError kErrorInvalidName = 123;
constexpr WinError kErrorDirNotEmpty = 145;
constexpr WinError kErrorBusy = 170;
constexpr WinError kErrorAlreadyExists = 183;
constexpr WinError kErrorFilenameExcedRange = 206;
constexpr WinError kErrorMoreData = 234;
constexpr WinError kErrorNoMoreItems = 259;
constexpr WinError kErrorRegistryQuotaLimit = 613; // a key store that would grow past its limit
constexpr WinError kErrorBadDb = 1009;             // a key store whose file is corrupt
constexpr WinError kErrorKeyDeleted = 1018;

// The code for an errno value; unknown values give kErrorGenFailure.
WinError WinErrorFromErrno(int err);

// The code for the calling thread's current errno.
WinError LastErrno();

// A short English text for a code, for the messages that show the system's text.
const char* WinErrorText(WinError code);

} // namespace platform::os
