// The store's answers to identity and name questions. It keeps one system and one environment and no
// paths, so an identity is either stored (at its path, as far as the store can tell) or not, and a
// name is taken when any stored document of the kind carries it.

#include "platform/storage/document_store.h"
#include "platform/storage/store_internal.h"
#include "platform/storage/store_text.h"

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

// VARIANT_TRUE when a stored document of the kind answers to the name.
HRESULT DocumentStore::NameOfKindExists(const char16_t* kind, const std::u16string& name, bool withoutVersion,
                                        int16_t* exists) {
    if (exists == nullptr)
        return Fail(E_POINTER, "A name look-up needs a place for its answer.");
    std::vector<NyNamedEntry> entries;
    HRESULT hr = NamedOfKind(kind, &entries);
    *exists = 0;
    for (const NyNamedEntry& entry : entries)
        if (SameNameAnyCase(withoutVersion ? WithoutVersion(entry.name) : entry.name, name))
            *exists = -1;
    return hr;
}

HRESULT DocumentStore::ProjectNameExists(const std::u16string& name, int16_t* exists) {
    return NameOfKindExists(kNyKindProject, name, false, exists);
}

HRESULT DocumentStore::LibraryNameExists(const std::u16string& name, int16_t* exists) {
    return NameOfKindExists(kNyKindLibrary, name, true, exists);
}

HRESULT DocumentStore::LibraryVersionNameExists(const std::u16string& nameAndVersion, int16_t* exists) {
    return NameOfKindExists(kNyKindLibrary, nameAndVersion, false, exists);
}

HRESULT DocumentStore::GetProjectGuid(const std::u16string& name, GUID* guid) {
    if (guid == nullptr)
        return Fail(E_POINTER, "A project look-up needs a place for its answer.");
    *guid = GUID{};
    std::vector<NyNamedEntry> entries;
    HRESULT hr = NamedOfKind(kNyKindProject, &entries);
    if (FAILED(hr))
        return hr;
    for (const NyNamedEntry& entry : entries)
        if (SameNameAnyCase(entry.name, name) && GuidFromLabel(ToUtf8(entry.guid), guid))
            return S_OK;
    return Fail(NY_E_NOTFOUND, "No project of the name " + ToUtf8(name) + " is stored.");
}

} // namespace platform::storage
