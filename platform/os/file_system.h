#pragma once
// Paths, folders and files as the system needs them. The system's own path texts may use "\" as
// well as "/" between components (paths written into projects and settings on Windows); every call
// here accepts both and hands the kernel the "/" form.

#include "platform/os/win_error.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::os {

// The separator this platform writes between path components.
constexpr char kPathSeparator = '/';
// The separator between the folders of the program search path ("PATH").
constexpr char kSearchPathSeparator = ':';

constexpr bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// The path with every "\" turned into "/".
std::string NativePath(std::string_view path);

// The full path of the running program file; empty when it cannot be read.
std::string ExecutablePath();

// The installation the running program belongs to: the program's folder, or its parent when the
// folder is named "bin" (any case). Empty when the program's path cannot be read.
std::string InstallationFromExecutable();

// The current directory; empty when it cannot be read.
std::string CurrentDirectory();
WinError SetCurrentDirectory(std::string_view path);

// The absolute form of a path (relative paths are taken from the current directory), with "." and
// ".." components and doubled separators removed. Empty for an empty path.
std::string FullPath(std::string_view path);

// The home folder of the user ($HOME, else the password database); empty when unknown.
std::string HomeDirectory();
// $XDG_CONFIG_HOME, else the home folder followed by "/.config"; empty when neither is known.
std::string UserConfigDirectory();
// Where lock files live: $XDG_RUNTIME_DIR/tavrin, else /tmp/tavrin-<uid>.
std::string RuntimeDirectory();

bool PathExists(std::string_view path);
bool IsDirectory(std::string_view path);
bool IsRegularFile(std::string_view path);

// Creates the folder with its missing parents. `created` (when given) tells whether the folder
// itself was made by this call. Success when the folder exists afterwards.
WinError CreateDirectories(std::string_view path, bool* created = nullptr);

// Moves a file, replacing an existing target.
WinError MoveFileReplace(std::string_view from, std::string_view to);
// Copies a file, replacing an existing target as ReplacementFile does (a link is followed, a
// read-only target refused), so a failed copy never leaves a half-written target.
WinError CopyFileReplace(std::string_view from, std::string_view to);
WinError DeleteFile(std::string_view path);

WinError FileSize(std::string_view path, uint64_t& size);
WinError DescriptorSize(int fd, uint64_t& size);
bool DescriptorIsRegularFile(int fd);
WinError TruncateDescriptor(int fd, uint64_t size);
// Moves the descriptor's position to offset bytes from the start.
WinError SeekDescriptor(int fd, uint64_t offset);

// Bytes free for the calling user on the disk that holds the path.
WinError FreeBytesAvailable(std::string_view path, uint64_t& bytes);

// Reads a whole file; refuses files larger than maxBytes (kErrorInvalidData).
WinError ReadWholeFile(std::string_view path, std::string& out, uint64_t maxBytes);

// Replaces the file's contents as one step (ReplacementFile), flushed to the disk before the rename.
// On any failure the old file stays as it was and the temporary file is removed.
WinError WriteFileAtomically(std::string_view path, std::string_view data);

} // namespace platform::os
