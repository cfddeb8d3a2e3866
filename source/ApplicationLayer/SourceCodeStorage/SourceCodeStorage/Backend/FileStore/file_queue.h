#pragma once
// The queue of files on their way to the platform's file store, and the worker thread that drains it
// so that the user-interface thread never waits for the platform: adds, removes and the reconnect of
// the worker's file stores after a change of environment. Failed adds are tried again while their
// local copy exists, three times in all; failures of queued work are logged, never returned to the
// caller that queued it. Producers are paced, and wait for the queue to drain (pumping the window
// events on the user-interface thread) before the environment changes and at the end of a download.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

class CStorageInterface;

enum FsdOperation : int32_t {
    kFsdAdd = 0,
    kFsdRemove = 1,
    kFsdReconnect = 2, // after a change of environment
    kFsdNothing = 3,
};

// No file kind: the name is used unchanged (files kept with any object, and control entries).
inline constexpr int32_t kFsdNoKind = 29;

struct FsdQueueEntry {
    GUID object{};    // the object the file is kept with
    CString name;     // the file name; for a kind, the name the kind's extension completes
    CString location; // the local folder of the file; empty for a remove
    int32_t kind = kFsdNoKind;
    int32_t operation = kFsdAdd;
    int32_t attempts = 0;
};

namespace FSD2Handler {

void StartFileQueue();
bool IsFileQueueRunning();
// Module shut-down: the worker ends after the entry it works on; entries still queued are dropped,
// their copies left in the temporary folder.
void StopFileQueue();
// Appends a copy, then paces the producer: waits up to 10 ms per queued entry for the queue to empty.
void EnqueueFileRequest(const FsdQueueEntry& request);
// True when the queue emptied within the time; on time-out true only with acceptTimeout, else a
// warning in the session log.
bool WaitUntilQueueEmptyImpl(uint32_t timeoutMs, bool acceptTimeout);
bool WaitUntilQueueEmpty(uint32_t timeoutMs);
// While the worker runs: makes it reconnect its file stores and waits up to 10 minutes.
void FlushFileQueue();

// The folder of the copies that wait on the queue: the project folder joined with "FSDTemp", during
// a download session "FSDTemp" and the session's start time (and "-2", "-3" ... when a folder of that
// name exists already).
CString GetTempFolder();
CString GetTempFolderName();
// Starts a download session's folder.
void CreateTempFolder();
// Ends the session: waits for the queue, removes the folder when it is empty (logs it when not) and
// names the folder "FSDTemp" again.
void EndDownloadSession();

// Logs a failed add and tells the user; nothing for a success code.
void ReportAddFileFailure(const CString& name, const CString& guidText, HRESULT hr, const char* function,
                          int line);

HRESULT RemoveFSDFileImpl(const GUID& object, const CString& name, bool asynchronous);
// The path's folder is dropped, its name and extension kept.
HRESULT RemoveFileFromQuor(const GUID& object, const CString& path, bool asynchronous);
HRESULT RemoveFileFromVorl(const GUID& object, const CString& name, bool asynchronous);
// The names kept with the object that match the pattern ("*" and "?"; empty: all); the result is left
// alone when the file store cannot be reached.
HRESULT ListFilesOfObject(const GUID& object, const CString& pattern, std::vector<CString>& names);

} // namespace FSD2Handler

// The clock that names the download sessions' folders, in milliseconds since 1970; tests set their own
// (nullptr: the system's).
using SessionClock = int64_t (*)();
void SetSessionClock(SessionClock clock);

// The storage interface the file store works with (Instance when none is set); tests set their own.
void SetFileStoreStorage(CStorageInterface* storage);
CStorageInterface& FileStoreStorage();

// The system variable FSDDebug: trace lines of every file-store operation.
void InitFileStoreTrace();
bool FileStoreDebug();
void FileStoreTrace(const char* function, int line, const CString& name, const CString& target);
// Error and warning lines of the file store ("[SourceCodeStorage/SourceCodeStorage] ...").
void FileStoreLog(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
