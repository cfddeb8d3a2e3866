#pragma once
// The object XML translation as the storage meets it: the writers of the type documents it stores,
// registered with the storage's write visitors and object XML services.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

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

// Registers the writers with the storage, and the readers of the hardware documents.
void RegisterOIStorageTranslation();
