#include "platform/os/win_error.h"

#include <cerrno>

namespace platform::os {

WinError WinErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return kErrorSuccess;
    case ENOENT:
        return kErrorFileNotFound;
    case ENOTDIR:
    case ELOOP:
        return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
        return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
        return kErrorAccessDenied;
    case EBADF:
        return kErrorInvalidHandle;
    case ENOMEM:
        return kErrorNotEnoughMemory;
    case EROFS:
        return kErrorWriteProtect;
    case ETXTBSY:
        return kErrorSharingViolation;
    case EWOULDBLOCK:
        return kErrorLockViolation;
    case ENOSYS:
    case EOPNOTSUPP:
        return kErrorNotSupported;
    case EEXIST:
        return kErrorAlreadyExists;
    case EINVAL:
        return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kErrorDiskFull;
    case ENAMETOOLONG:
        return kErrorFilenameExcedRange;
    case ENOTEMPTY:
        return kErrorDirNotEmpty;
    case EBUSY:
        return kErrorBusy;
    default:
        return kErrorGenFailure;
    }
}

WinError LastErrno() { return WinErrorFromErrno(errno); }

const char* WinErrorText(WinError code) {
    switch (code) {
    case kErrorSuccess:
        return "The operation completed successfully.";
    case kErrorFileNotFound:
        return "The system cannot find the file specified.";
    case kErrorPathNotFound:
        return "The system cannot find the path specified.";
    case kErrorTooManyOpenFiles:
        return "The system cannot open the file.";
    case kErrorAccessDenied:
        return "Access is denied.";
    case kErrorInvalidHandle:
        return "The handle is invalid.";
    case kErrorNotEnoughMemory:
        return "Not enough memory resources are available to process this command.";
    case kErrorInvalidData:
        return "The data is invalid.";
    case kErrorWriteProtect:
        return "The media is write protected.";
    case kErrorSharingViolation:
        return "The process cannot access the file because it is being used by another process.";
    case kErrorLockViolation:
        return "The process cannot access the file because another process has locked a portion of the "
               "file.";
    case kErrorNotSupported:
        return "The request is not supported.";
    case kErrorFileExists:
    case kErrorAlreadyExists:
        return "Cannot create a file when that file already exists.";
    case kErrorInvalidParameter:
        return "The parameter is incorrect.";
    case kErrorDiskFull:
        return "There is not enough space on the disk.";
    case kErrorInsufficientBuffer:
        return "The data area passed to a system call is too small.";
    case kErrorInvalidName:
        return "The filename, directory name, or volume label syntax is incorrect.";
    case kErrorDirNotEmpty:
        return "The directory is not empty.";
    case kErrorBusy:
        return "The requested resource is in use.";
    case kErrorFilenameExcedRange:
        return "The filename or extension is too long.";
    case kErrorMoreData:
        return "More data is available.";
    case kErrorNoMoreItems:
        return "No more data is available.";
    case kErrorRegistryQuotaLimit:
        return "The system has reached the maximum size allowed for the system part of the registry. "
               "Additional storage requests will be ignored.";
    case kErrorBadDb:
        return "The configuration registry database is corrupt.";
    case kErrorKeyDeleted:
        return "Illegal operation attempted on a registry key that has been marked for deletion.";
    default:
        return "A device attached to the system is not functioning.";
    }
}

} // namespace platform::os
