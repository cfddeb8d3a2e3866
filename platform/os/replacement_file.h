#pragma once
// Replacing a file as one step. The new contents go to a temporary file beside the target and are
// renamed over it only when complete, so that a reader, a failed write or a killed writer never
// meets a half-written file: the target holds the old contents or the new ones.
//
// Temporary files are named "<target's name>.~<process id>_<number>". A writer that is killed
// leaves its temporary behind; the next successful replacement of the same target removes those of
// processes that are gone (and those of this process that no longer belong to a live write).

#include "platform/os/win_error.h"

#include <string>
#include <string_view>

namespace platform::os {

class ReplacementFile {
public:
    ReplacementFile() = default;
    // Discards the temporary file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Starts the replacement of target. A symbolic link is followed to the file it names, which is the
    // one replaced. A target that exists but cannot be written (no write permission for this user,
    // or none for anyone: a read-only file) is refused with kErrorAccessDenied, and so is a folder.
    // The temporary file takes the target's permissions, or newFileMode for a file that is new.
    WinError Begin(std::string_view target, unsigned newFileMode = 0666);

    // The open temporary file; -1 once released or closed.
    int Descriptor() const { return fd_; }
    // Hands the descriptor to a caller that closes it itself (a stream or a compressor).
    int ReleaseDescriptor();
    // Writes all of data to the temporary file.
    WinError Write(std::string_view data);
    // Flushes the temporary file to the disk.
    WinError Sync();

    // The file that is replaced, links followed.
    const std::string& Target() const { return target_; }
    const std::string& TemporaryPath() const { return temporary_; }

    // Closes the temporary file (unless released) and renames it over the target; then removes
    // stale temporaries of the target. On failure the temporary file is removed and the target
    // stays as it was.
    WinError Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

private:
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};

// Follows the symbolic links of the path's last component to the file they name (which may not
// exist yet). The path itself when it is no link; empty when the links loop.
std::string ResolveLinks(std::string_view path);

// A new, empty file beside target under the naming of the temporaries, for a copy that must stay in
// the target's folder; fd is open for writing. Remove it with RemoveTemporaryFile.
WinError CreateTemporaryBeside(std::string_view target, unsigned mode, std::string& path, int& fd);
void RemoveTemporaryFile(const std::string& path);

// Removes temporaries of the target left by writers that are gone.
void RemoveStaleTemporaries(std::string_view target);

} // namespace platform::os
