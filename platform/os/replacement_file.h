#pragma once
// Replacing a file as one step. The new contents go to a temporary file beside the target and are
// renamed over it only when complete, so that a reader, a failed write or a killed writer never
// meets a half-written file: the target holds the old contents or the new ones.
//
// The temporary file has no name while it is written (the kernel frees it when a writer is killed)
// and gets the name "<target's name>.~link" only for the moment between being linked and renamed.
// A name of that kind that stays is a killed writer's: the next replacement of the target waits
// briefly for it to go and then removes it. Where the file system cannot make files without names
// (some network file systems), the temporary is named "<target's name>.~<process id>_<number>"
// throughout, and the next successful replacement removes those of processes that are gone.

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

    // Writes all of data to the temporary file.
    WinError Write(std::string_view data);
    // Flushes the temporary file to the disk.
    WinError Sync();
    // A second descriptor of the temporary file for a writer that owns and closes it (a stream, a
    // compressor), which must be closed before the commit; -1 on failure.
    int TakeDescriptor();

    // The file that is replaced, links followed.
    const std::string& Target() const { return target_; }
    // The temporary file's name where it has one throughout; empty otherwise.
    const std::string& TemporaryPath() const { return temporary_; }

    // Puts the temporary file in the target's place; then removes what killed writers left of
    // their temporaries. On failure the temporary file goes and the target stays as it was.
    WinError Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

private:
    WinError LinkAndRename();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};

// Follows the symbolic links of the path's last component to the file they name (which may not
// exist yet). The path itself when it is no link; empty when the links loop.
std::string ResolveLinks(std::string_view path);

// Tests only: makes replacements use named temporary files, as on file systems without unnamed ones.
void UseNamedTemporaryFiles(bool named);

} // namespace platform::os
