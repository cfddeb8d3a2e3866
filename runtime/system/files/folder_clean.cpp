#include "runtime/system/files/folder_clean.h"

#include "platform/os/file_system.h"
#include "platform/os/win_error.h"
#include "runtime/system/files/file_utility.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace os = platform::os;

namespace {

HRESULT DeleteFilesIn(const std::string& native, bool recurse, bool continueOnError) {
    std::error_code error;
    std::filesystem::directory_iterator it(native, error);
    if (error)
        return HResultFromWin32(error.value() == ENOENT ? os::kErrorPathNotFound
                                                        : os::WinErrorFromErrno(error.value()));
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::error_code typeError;
        HRESULT result = S_OK;
        // A link is never followed: a link to a folder stays with its target untouched (cleaning must not
        // reach outside the tree), a link to a file goes as the file would, its target stays.
        const bool link = it->is_symlink(typeError);
        if (it->is_directory(typeError)) {
            if (!recurse || link)
                continue;
            result = DeleteFilesIn(it->path().string(), true, true);
        } else {
            result = HResultFromWin32(os::DeleteFile(it->path().string()));
        }
        if (FAILED(result) && !continueOnError)
            return result;
    }
    return S_OK;
}

} // namespace

HRESULT DeleteFilesInFolder(const CString& folder, bool recurse, bool continueOnError) {
    CString path = folder;
    FileUtility::substituteLibrariesPath(path);
    path = FileUtility::mergePaths(FileUtility::getProjectDirectory(), path);
    return DeleteFilesIn(os::NativePath(path.str()), recurse, continueOnError);
}

bool ToUncPath(CString& path) {
    (void)path;
    return true;
}

void GetLastErrorText(CString& text, HRESULT& result) {
    os::WinError code = os::LastErrno();
    text = os::WinErrorText(code);
    result = static_cast<int32_t>(code) > 0 ? HResultFromWin32(code) : static_cast<HRESULT>(code);
}

void GetLastErrorMessage(CString& text) {
    HRESULT ignored;
    GetLastErrorText(text, ignored);
}
