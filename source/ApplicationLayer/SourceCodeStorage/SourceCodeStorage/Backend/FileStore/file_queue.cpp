#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/file_queue.h"

#include "platform/os/file_system.h"
#include "platform/storage/ny_storage.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/component_log.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/file_store_connection.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

namespace {

constexpr char kTempFolder[] = "FSDTemp";
constexpr int32_t kMaxAttempts = 3;
constexpr int32_t kTraceFailedAdds = 8;
constexpr uint32_t kPaceMsPerEntry = 10;
constexpr uint32_t kFlushWaitMs = 600000;
constexpr int kMaxSessionFolderAttempts = 1000;
constexpr uint32_t kIdsAddFailed = 22134;
constexpr char kWorker[] = "FSD2Handler::ProcessFileQueue";

std::atomic<CStorageInterface*> gStorage{nullptr};
std::atomic<uint8_t*> gDebug{nullptr};

// The process-wide queue: entries stay at the front while they are worked on, so that an empty queue
// means that every file has reached the platform or failed.
class FileQueue {
public:
    ~FileQueue() { Stop(); }

    void Start() {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_running)
            return;
        if (m_worker.joinable())
            m_worker.join();
        m_running = true;
        m_worker = std::thread([this] { Work(); });
    }

    bool Running() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_running;
    }

    void Stop() {
        std::thread worker;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_running = false;
            worker = std::move(m_worker);
        }
        m_signal.notify_all();
        if (worker.joinable()) {
            if (worker.get_id() == std::this_thread::get_id())
                worker.detach();
            else
                worker.join();
        }
        // What is still queued is not worked off; its copies stay in the temporary folder.
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_entries.clear();
        }
        m_drained.notify_all();
    }

    size_t Push(const FsdQueueEntry& entry) {
        size_t length;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_entries.push_back(entry);
            length = m_entries.size();
        }
        m_signal.notify_all();
        return length;
    }

    bool Empty() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_entries.empty();
    }

    // Waits for an empty queue until the deadline, handing the window events over on the
    // user-interface thread.
    bool WaitEmpty(std::chrono::steady_clock::time_point deadline) {
        const bool ui = platform::ui::OnUiThread();
        std::unique_lock<std::mutex> guard(m_lock);
        while (!m_entries.empty()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            if (ui) {
                guard.unlock();
                platform::ui::ProcessPendingEvents();
                guard.lock();
                m_drained.wait_for(guard, std::chrono::milliseconds(10), [&] { return m_entries.empty(); });
            } else {
                m_drained.wait_until(guard, deadline, [&] { return m_entries.empty(); });
            }
        }
        return true;
    }

private:
    void Work();
    void Connect();
    void Release();
    // False when the entry stays at the front for another attempt.
    bool Add(FsdQueueEntry& entry);
    void Remove(const FsdQueueEntry& entry);

    std::mutex m_lock;
    std::condition_variable m_signal;
    std::condition_variable m_drained;
    std::deque<FsdQueueEntry> m_entries;
    bool m_running = false;
    std::thread m_worker;
    FileStoreConnection m_stores;
};

FileQueue& Queue() {
    static FileQueue queue;
    return queue;
}

struct TempFolderName {
    std::mutex lock;
    CString name = kTempFolder;
};

TempFolderName& TempName() {
    static TempFolderName name;
    return name;
}

void FileQueue::Work() {
    Connect();
    for (;;) {
        FsdQueueEntry entry;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_signal.wait(guard, [&] { return !m_running || !m_entries.empty(); });
            if (!m_running)
                break;
            entry = m_entries.front();
        }
        bool done = true;
        switch (entry.operation) {
        case kFsdAdd:
            done = Add(entry);
            break;
        case kFsdRemove:
            Remove(entry);
            break;
        case kFsdReconnect:
            Release();
            Connect();
            break;
        default:
            break;
        }
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_entries.empty()) {
                if (done)
                    m_entries.pop_front();
                else
                    m_entries.front().attempts = entry.attempts;
            }
        }
        m_drained.notify_all();
    }
    Release();
}

void FileQueue::Connect() {
    m_stores.Connect(FileStoreStorage());
}

void FileQueue::Release() {
    m_stores.Release();
}

bool FileQueue::Add(FsdQueueEntry& entry) {
    FileStoreTrace(kWorker, __LINE__, entry.name, entry.location);
    ++entry.attempts;
    const CString local = LocalFileName(entry.name, entry.kind);
    HRESULT hr = m_stores.Add(entry.object, entry.name, entry.location, entry.kind);
    if (SUCCEEDED(hr)) {
        FileStoreTrace(kWorker, __LINE__, entry.name, entry.location);
        FileUtility::deleteFileInFolder(entry.location, local);
        return true;
    }
    Release();
    Connect();
    if (!FileUtility::existsIn(entry.location, local)) {
        // Nothing left to add: whoever removed the copy knows why.
        FileStoreTrace(kWorker, __LINE__, entry.name, entry.location);
        return true;
    }
    if (entry.attempts >= kMaxAttempts || (StorageDebugPrintout() & kTraceFailedAdds) != 0) {
        FileStoreLog(
            2,
            "Failed to asynchronously add file %s (Location: %s) to FSD. FileExistsOnDisk='%s'. hr: 0x%x "
            "(%s). Object Id: %s. Number of attempts: %d.",
            entry.name.GetString(), entry.location.GetString(), "Yes", static_cast<uint32_t>(hr), kWorker,
            XMLUtility::GuidToUpperString(entry.object).GetString(), entry.attempts);
    }
    return entry.attempts >= kMaxAttempts;
}

void FileQueue::Remove(const FsdQueueEntry& entry) {
    FileStoreTrace(kWorker, __LINE__, entry.name, entry.location);
    HRESULT hr = m_stores.Remove(entry.object, entry.name);
    FileStoreTrace(kWorker, __LINE__, entry.name, entry.location);
    if (FAILED(hr))
        FileStoreLog(
            2,
            "Failed to asynchronously remove file %s (Location: %s) from FSD. hr: 0x%x (%s). Object Id: %s.",
            entry.name.GetString(), entry.location.GetString(), static_cast<uint32_t>(hr), kWorker,
            XMLUtility::GuidToUpperString(entry.object).GetString());
}

std::atomic<SessionClock> gSessionClock{nullptr};

int64_t SessionClockMs() {
    if (SessionClock clock = gSessionClock.load())
        return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The local date and time as the runtime writes it, without its full stops and colons.
CString SessionStamp() {
    const int64_t ms = SessionClockMs();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    CString stamp;
    stamp.Format("%s%03d", text, static_cast<int>(ms % 1000));
    return stamp;
}

} // namespace

// ---- Settings and logs ----

void SetSessionClock(SessionClock clock) {
    gSessionClock = clock;
}

void SetFileStoreStorage(CStorageInterface* storage) {
    gStorage = storage;
}

CStorageInterface& FileStoreStorage() {
    CStorageInterface* storage = gStorage.load();
    return storage ? *storage : CStorageInterface::Instance();
}

void InitFileStoreTrace() {
    gDebug = DefineSysVarBool("FSDDebug", false);
}

bool FileStoreDebug() {
    uint8_t* value = gDebug.load();
    return value != nullptr && *value != 0;
}

void FileStoreTrace(const char* function, int line, const CString& name, const CString& target) {
    if (FileStoreDebug())
        FileStoreLog(0, "#23317 - Function: %s, Line: %d, Name: %s, Target: %s\n", function, line,
                     name.GetString(), target.GetString());
}

void FileStoreLog(int32_t level, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LogComponentMessage(level, "SourceCodeStorage", "SourceCodeStorage", "%s", text);
}

// ---- The queue ----

namespace FSD2Handler {

void StartFileQueue() {
    Queue().Start();
}

bool IsFileQueueRunning() {
    return Queue().Running();
}

void StopFileQueue() {
    Queue().Stop();
}

void EnqueueFileRequest(const FsdQueueEntry& request) {
    FsdQueueEntry copy = request;
    copy.attempts = 0;
    size_t length = Queue().Push(copy);
    WaitUntilQueueEmptyImpl(static_cast<uint32_t>(length * kPaceMsPerEntry), true);
}

bool WaitUntilQueueEmptyImpl(uint32_t timeoutMs, bool acceptTimeout) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (Queue().WaitEmpty(deadline))
        return true;
    if (acceptTimeout)
        return true;
    FileStoreLog(1, "FSD2Handler::WaitUntilQueueEmptyImpl - Wait timeout");
    return false;
}

bool WaitUntilQueueEmpty(uint32_t timeoutMs) {
    return WaitUntilQueueEmptyImpl(timeoutMs, false);
}

void FlushFileQueue() {
    if (!IsFileQueueRunning())
        return;
    FsdQueueEntry reconnect;
    reconnect.operation = kFsdReconnect;
    Queue().Push(reconnect);
    WaitUntilQueueEmpty(kFlushWaitMs);
}

// ---- The temporary folder ----

CString GetTempFolderName() {
    std::lock_guard<std::mutex> guard(TempName().lock);
    return TempName().name;
}

CString GetTempFolder() {
    return FileUtility::mergePaths(GetProjectFullDirectory(), GetTempFolderName());
}

void CreateTempFolder() {
    // Two sessions that start in one millisecond, in this process or in another on the same project,
    // get folders of their own: the name is taken only by the session that makes its folder.
    const CString project = GetProjectFullDirectory();
    FileUtility::createDirectoryPath(project);
    const CString stamp = CString(kTempFolder) + SessionStamp();
    CString name = stamp;
    for (int attempt = 2; attempt <= kMaxSessionFolderAttempts; ++attempt) {
        bool created = false;
        const CString folder = FileUtility::mergePaths(project, name);
        if (platform::os::CreateDirectories(platform::os::NativePath(folder.str()), &created) !=
                platform::os::kErrorSuccess ||
            created)
            break;
        name.Format("%s-%d", stamp.GetString(), attempt);
    }
    std::lock_guard<std::mutex> guard(TempName().lock);
    TempName().name = name;
}

void EndDownloadSession() {
    WaitUntilQueueEmpty(kFlushWaitMs);
    CString folder = GetTempFolder();
    if (FileUtility::exists(folder)) {
        if (FileUtility::isDirectoryEmpty(folder))
            FileUtility::deleteDirectory(folder);
        else
            FileStoreLog(
                2, "%s",
                (CString("Directory ") + GetTempFolderName() +
                 " was not empty at end of download session. Some files might not have been added to FSD.")
                    .GetString());
    }
    std::lock_guard<std::mutex> guard(TempName().lock);
    TempName().name = kTempFolder;
}

void ReportAddFileFailure(const CString& name, const CString& guidText, HRESULT hr, const char* function,
                          int line) {
    if (SUCCEEDED(hr))
        return;
    FileStoreLog(2, "Failed to add file %s {%s} to Vorl using FSD. (hr: 0x%x, function: %s, line: %d)",
                 name.GetString(), guidText.GetString(), static_cast<uint32_t>(hr), function ? function : "",
                 line);
    StorageMessageBox(FillResourceText(kIdsAddFailed, {name}), platform::ui::LoadResourceString(kIdsWarning),
                      platform::ui::kMbOk | platform::ui::kMbIconWarning);
}

// ---- Removes and the listing ----

HRESULT RemoveFSDFileImpl(const GUID& object, const CString& name, bool asynchronous) {
    if (asynchronous) {
        StartFileQueue();
        FsdQueueEntry entry;
        entry.object = object;
        entry.name = name;
        entry.operation = kFsdRemove;
        EnqueueFileRequest(entry);
        return S_OK;
    }
    FileStoreTrace("FSD2Handler::RemoveFSDFileImpl", __LINE__, name, CString());
    FileStoreConnection stores;
    HRESULT hr = stores.Connect(FileStoreStorage());
    if (FAILED(hr)) {
        FileStoreLog(2, "Failed to connect to Quor for FSD: 0x%x", static_cast<uint32_t>(hr));
        return hr;
    }
    FileStoreTrace("FSD2Handler::RemoveFSDFileImpl", __LINE__, name, CString());
    hr = stores.Remove(object, name);
    FileStoreTrace("FSD2Handler::RemoveFSDFileImpl", __LINE__, name, CString());
    if (FAILED(hr))
        FileStoreLog(2, "Failed to synchronously remove file from FSD (hr: 0x%x File: %s ObjectId: %s)",
                     static_cast<uint32_t>(hr), name.GetString(),
                     XMLUtility::GuidToUpperString(object).GetString());
    return hr;
}

HRESULT RemoveFileFromQuor(const GUID& object, const CString& path, bool asynchronous) {
    CString folder, name, extension;
    FileUtility::splitPath(path, folder, name, extension);
    if (!extension.IsEmpty())
        name += (extension[0] == '.' ? CString() : CString(".")) + extension;
    FileStoreTrace("FSD2Handler::RemoveFileFromQuor", __LINE__, name, folder);
    HRESULT hr = RemoveFSDFileImpl(object, name, asynchronous);
    FileStoreTrace("FSD2Handler::RemoveFileFromQuor", __LINE__, name, folder);
    return hr;
}

HRESULT RemoveFileFromVorl(const GUID& object, const CString& name, bool asynchronous) {
    FileStoreTrace("FSD2Handler::RemoveFileFromVorl", __LINE__, name, CString());
    HRESULT hr = RemoveFSDFileImpl(object, name, asynchronous);
    FileStoreTrace("FSD2Handler::RemoveFileFromVorl", __LINE__, name, CString());
    return hr;
}

HRESULT ListFilesOfObject(const GUID& object, const CString& pattern, std::vector<CString>& names) {
    FileStoreConnection stores;
    HRESULT hr = stores.Connect(FileStoreStorage());
    if (FAILED(hr)) {
        FileStoreLog(2, "Failed to connect to Quor for FSD: 0x%x", static_cast<uint32_t>(hr));
        return hr;
    }
    return stores.List(object, pattern, names);
}

} // namespace FSD2Handler
