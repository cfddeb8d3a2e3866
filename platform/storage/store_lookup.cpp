// The store's answers to identity and name questions. It keeps one system and one environment and no
// paths, so an identity is either stored (at its path, as far as the store can tell) or not, and a
// name is taken when any stored document of the kind carries it.

#include "platform/storage/document_store.h"
#include "platform/storage/store_internal.h"

#include <cwctype>

namespace platform::storage {

namespace {

bool SameNameAnyCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

// A library's listing name without its version: the text before the first blank.
std::u16string WithoutVersion(const std::u16string& name) {
    return name.substr(0, name.find(u' '));
}

} // namespace

HRESULT DocumentStore::CheckGuidAndPath(const GUID& guid, const std::u16string&, int32_t* result,
                                        GUID* storedGuid, std::u16string* storedPath) {
    if (result == nullptr)
        return Fail(E_POINTER, "CheckGuidAndPath needs a place for its answer.");
    std::u16string saveDate;
    HRESULT hr = GetSaveDate(GUID{}, guid, &saveDate);
    if (FAILED(hr))
        return hr;
    *result = hr == NY_S_NOTSTORED ? NY_CHECK_NOT_FOUND : NY_CHECK_FOUND;
    if (storedGuid != nullptr)
        *storedGuid = guid;
    if (storedPath != nullptr)
        storedPath->clear();
    return S_OK;
}

HRESULT DocumentStore::ProjectNameExists(const std::u16string& name, int16_t* exists) {
    if (exists == nullptr)
        return Fail(E_POINTER, "ProjectNameExists needs a place for its answer.");
    std::vector<NyNamedEntry> projects;
    HRESULT hr = NamedOfKind(kNyKindProject, &projects);
    *exists = 0;
    for (const NyNamedEntry& project : projects)
        if (SameNameAnyCase(project.name, name))
            *exists = -1;
    return hr;
}

HRESULT DocumentStore::LibraryNameExists(const std::u16string& name, int16_t* exists) {
    if (exists == nullptr)
        return Fail(E_POINTER, "LibraryNameExists needs a place for its answer.");
    std::vector<NyNamedEntry> libraries;
    HRESULT hr = NamedOfKind(kNyKindLibrary, &libraries);
    *exists = 0;
    for (const NyNamedEntry& library : libraries)
        if (SameNameAnyCase(WithoutVersion(library.name), name))
            *exists = -1;
    return hr;
}

HRESULT DocumentStore::LibraryVersionNameExists(const std::u16string& nameAndVersion, int16_t* exists) {
    if (exists == nullptr)
        return Fail(E_POINTER, "LibraryVersionNameExists needs a place for its answer.");
    std::vector<NyNamedEntry> libraries;
    HRESULT hr = NamedOfKind(kNyKindLibrary, &libraries);
    *exists = 0;
    for (const NyNamedEntry& library : libraries)
        if (SameNameAnyCase(library.name, nameAndVersion))
            *exists = -1;
    return hr;
}

} // namespace platform::storage
