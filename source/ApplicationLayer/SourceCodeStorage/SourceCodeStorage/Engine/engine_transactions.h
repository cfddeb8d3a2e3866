#pragma once
// The transactions of the engine's writes: every write of several documents runs in one transaction
// of the central storage (nested ones count; only the outermost commit reaches it). A refused commit
// or a transaction that cannot be opened is a SourceStorageError (23000, or the operation's own message)
// under the operation's method name; an error of the visit cancels the transaction and passes on.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <functional>

class FileOrganizationUnit;

namespace TavSourceCodeStorage {

void OpenTransactionOrThrow(const char* method, int line, const CString& subject);
void CommitOrThrow(const char* method, int line, const CString& subject, uint32_t messageId = 23000);
void RunInTransaction(const std::function<void()>& visit, const char* method, int line,
                      const CString& subject, uint32_t messageId = 23000);
// The unit's document, with withUnits also the documents inside it; in a transaction when withUnits
// or alwaysInTransaction is set.
void WriteContainerDocuments(const char* method, FileOrganizationUnit* unit, bool withUnits,
                             bool alwaysInTransaction, const CString& subject);

} // namespace TavSourceCodeStorage
