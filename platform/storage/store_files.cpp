// The files the platform keeps with stored objects: by name with any object, by kind with a project.

#include "platform/storage/document_store.h"

#include "platform/storage/store_internal.h"
#include "platform/storage/store_text.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::storage {

namespace {

// Callers may give folders in the system's own form, with backslashes.
std::string LocalPath(const std::u16string& folder, const std::u16string& name) {
    std::string path = ToUtf8(folder);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + ToUtf8(name);
}

bool ValidKind(int32_t kind) {
    return kind >= 0 && kind < 29;
}

// A name is one file in the folder: no folder parts, nothing that leaves it.
bool PlainName(const std::u16string& name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"/\\") == std::u16string::npos;
}

} // namespace

int ReadWholeFile(const std::string& path, std::string* bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    bytes->clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0)
            break;
        bytes->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
}

namespace {

int MakeFolders(const std::string& folder) {
    std::string path;
    for (size_t start = 0; start <= folder.size();) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        path = folder.substr(0, end);
        if (!path.empty() && ::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
            return errno;
        start = end + 1;
    }
    return 0;
}

// Written beside and renamed into place: a reader never sees half a file.
int WriteLocal(const std::string& path, const std::string& bytes) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        int error = MakeFolders(path.substr(0, slash));
        if (error != 0)
            return error;
    }
    std::string temporary = path + ".part";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const char* p = bytes.data();
    size_t left = bytes.size();
    int error = 0;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

} // namespace

HRESULT DocumentStore::AddLocalFile(const GUID& object, const std::u16string& storeName,
                                    const std::u16string& folder, const std::u16string& localName,
                                    int32_t kind) {
    if (!PlainName(storeName) || !PlainName(localName))
        return Fail(E_INVALIDARG, "'" + ToUtf8(storeName) + "' is no file name.");
    std::string path = LocalPath(folder, localName);
    std::string bytes;
    if (int error = ReadWholeFile(path, &bytes); error != 0)
        return Fail(error == ENOENT ? NY_E_FILENOTFOUND : NY_E_DATABASE,
                    "Cannot read the file '" + path + "': " + std::strerror(error));
    return Change([&] { return PutFile(StoredFile{object, storeName, kind}, bytes); });
}

HRESULT DocumentStore::ExtractStoredFile(const GUID& object, const std::u16string& storeName,
                                         const std::u16string& folder) {
    if (!PlainName(storeName))
        return Fail(E_INVALIDARG, "'" + ToUtf8(storeName) + "' is no file name.");
    std::string bytes;
    bool found = false;
    HRESULT hr = FetchFile(object, storeName, &bytes, &found);
    if (FAILED(hr))
        return hr;
    if (!found)
        return Fail(NY_E_NOTFOUND, GuidLabel(object) + " keeps no file '" + ToUtf8(storeName) + "'.");
    std::string path = LocalPath(folder, storeName);
    if (int error = WriteLocal(path, bytes); error != 0)
        return Fail(NY_E_DATABASE, "Cannot write the file '" + path + "': " + std::strerror(error));
    return S_OK;
}

HRESULT DocumentStore::AddFile(const GUID& object, const std::u16string& name, const std::u16string& folder) {
    STORE_USABLE();
    return AddLocalFile(object, name, folder, name, 29);
}

HRESULT DocumentStore::ExtractFile(const GUID& object, const std::u16string& name,
                                   const std::u16string& folder) {
    STORE_USABLE();
    return ExtractStoredFile(object, name, folder);
}

HRESULT DocumentStore::AddTypedFile(const GUID& object, const std::u16string& name,
                                    const std::u16string& folder, int32_t kind) {
    STORE_USABLE();
    if (!ValidKind(kind))
        return Fail(E_INVALIDARG, "There is no file kind " + std::to_string(kind) + ".");
    std::u16string local = NyFileNameHasExtension(name) ? name : NyFileKindName(name, u"", kind);
    return AddLocalFile(object, local, folder, local, kind);
}

HRESULT DocumentStore::ExtractTypedFile(const GUID& object, const std::u16string& name,
                                        const std::u16string& folder, int32_t kind) {
    STORE_USABLE();
    if (!ValidKind(kind))
        return Fail(E_INVALIDARG, "There is no file kind " + std::to_string(kind) + ".");
    return ExtractStoredFile(object, NyFileKindName(name, u"", kind), folder);
}

HRESULT DocumentStore::ExtractTypedFileWithExtension(const GUID& object, const std::u16string& name,
                                                     const std::u16string& folder, int32_t kind,
                                                     const std::u16string& extension) {
    STORE_USABLE();
    if (!ValidKind(kind))
        return Fail(E_INVALIDARG, "There is no file kind " + std::to_string(kind) + ".");
    return ExtractStoredFile(object, NyFileKindName(name, extension, kind), folder);
}

HRESULT DocumentStore::RemoveFile(const GUID& object, const std::u16string& name) {
    STORE_USABLE();
    return Change([&]() -> HRESULT {
        bool found = false;
        HRESULT hr = RemoveStoredFile(object, name, &found);
        if (SUCCEEDED(hr) && !found)
            return Fail(NY_E_NOTFOUND, GuidLabel(object) + " keeps no file '" + ToUtf8(name) + "'.");
        return hr;
    });
}

HRESULT DocumentStore::ListFiles(const GUID& object, const std::u16string& pattern,
                                 std::vector<std::u16string>* names) {
    if (names == nullptr)
        return Fail(E_POINTER, "ListFiles needs a place for the names.");
    STORE_USABLE();
    names->clear();
    std::vector<StoredFile> files;
    HRESULT hr = ListStoredFiles(object, &files);
    if (FAILED(hr))
        return hr;
    std::string wanted = ToUtf8(pattern);
    for (StoredFile& file : files) {
        if (wanted.empty() || ::fnmatch(wanted.c_str(), ToUtf8(file.name).c_str(), 0) == 0)
            names->push_back(std::move(file.name));
    }
    std::sort(names->begin(), names->end());
    return S_OK;
}

} // namespace platform::storage
