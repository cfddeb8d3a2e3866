#pragma once
// The two handlers of the files the platform keeps with stored objects besides their documents:
// FSDHandler keeps files with the project by file kind (domain files, cold-retain files ...),
// FSD2Handler keeps files with any object by name. Adding is normally asynchronous: the file is
// copied into the project's temporary folder and queued (file_queue.h); extracting is synchronous.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>

struct CountedString;

namespace FSD2Handler {

// True when the add succeeded or was queued.
bool AddFileToVorl(const GUID& object, const CString& name, const CString& folder, bool asynchronous);
// A full path: folder, and the name with its extension.
bool AddFileToVorl(const GUID& object, const CString& path, bool asynchronous);
bool AddFileToVorl(const GUID& object, const CountedString* path, bool asynchronous);
HRESULT AddFSDFileImpl(const GUID& object, const CString& name, const CString& folder, bool asynchronous);

// With log set, the outcome goes to the session log.
bool ExtractFileFromVorl(const GUID& object, const CString& name, const CString& folder, bool log);
bool ExtractFileFromVorl(const GUID& object, const CString& path, bool log);
HRESULT ExtractFSDFileImpl(const GUID& object, const CString& name, const CString& folder);

} // namespace FSD2Handler

namespace FSDHandler {

// kind: 0 to 28. An empty extension lets the kind's complete the name.
bool AddFileToQuor(const GUID& object, const CString& name, const CString& folder, int32_t kind,
                   const CString& extension);
// A path relative to the project folder, kept with the project.
bool AddFileToQuor(const CountedString* relativePath, int32_t kind);
HRESULT AddFSDFileImpl(const GUID& object, const CString& name, const CString& folder, int32_t kind,
                       const CString& extension);

bool ExtractFileFromQuor(const GUID& object, const CString& name, const CString& folder, int32_t kind,
                         const CString& extension, bool log);
// Kept with the project, named without extension.
bool ExtractFileFromQuor(const CString& name, const CString& folder, int32_t kind, bool log);
bool ExtractFileFromQuor(const CountedString* name, const CString& folder, int32_t kind, bool log);
// A path relative to the project folder: the file goes there.
bool ExtractFileFromQuor(const CString& relativePath, int32_t kind, bool log);
HRESULT ExtractFSDFileImpl(const GUID& object, const CString& name, const CString& folder, int32_t kind,
                           const CString& extension);

} // namespace FSDHandler

// The open project's identity, with which FSDHandler keeps its files; the project model tells it.
using FileStoreProjectQuery = GUID (*)();
void SetFileStoreProjectQuery(FileStoreProjectQuery query);
