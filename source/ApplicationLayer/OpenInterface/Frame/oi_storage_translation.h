#pragma once
// The object XML translation as the storage meets it: the writers of the type documents it stores,
// registered with the storage's write visitors and object XML services, and their readers, which the
// storage's read visitors hand a stored document.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class ObjType;
class XMLTextWriter;

namespace TavSourceCodeStorage {
struct WriteTranslationOptions;
}

// The type's own stored document in a storage scope (source-code form), by the type's kind: data
// type, function-block type, control-module type, single control module, diagram type, program or
// diagram. A failure leaves the scope's text in errorText.
HRESULT WriteOITypeDocument(ObjType& type, const TavSourceCodeStorage::WriteTranslationOptions& options,
                            XMLTextWriter& writer, CString& errorText);

// The type's stored document read into it by the reader of the type's kind, in a storage scope that
// neither checks, rebinds nor redraws. A failure leaves the scope's text in errorText.
HRESULT SetOITypeFromDocument(ObjType& type, const std::u16string& text, CString& errorText);

// Registers the writers and readers with the storage.
void RegisterOIStorageTranslation();
