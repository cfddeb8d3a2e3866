#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

namespace TavSourceCodeStorage {

void CommitOrThrow(const char* method, int line, const CString& subject, uint32_t messageId) {
    CStorageInterface& storage = CStorageInterface::Instance();
    const HRESULT hr = storage.CommitTransaction();
    if (FAILED(hr)) {
        SourceStorageError error(hr, messageId, __FILE__, method, line, subject, storage.GetLastErrorText());
        error.Report();
        throw error;
    }
}

void OpenTransactionOrThrow(const char* method, int line, const CString& subject) {
    CStorageInterface& storage = CStorageInterface::Instance();
    const HRESULT hr = storage.CreateTransaction();
    if (FAILED(hr)) {
        SourceStorageError error(hr, kIdsSourceWrite, __FILE__, method, line, subject,
                                 storage.GetLastErrorText());
        error.Report();
        throw error;
    }
}

void RunInTransaction(const std::function<void()>& visit, const char* method, int line,
                      const CString& subject, uint32_t messageId) {
    OpenTransactionOrThrow(method, line, subject);
    try {
        visit();
    } catch (const SourceError&) {
        CStorageInterface::Instance().CancelTransaction();
        throw;
    }
    CommitOrThrow(method, line, subject, messageId);
}

void WriteContainerDocuments(const char* method, FileOrganizationUnit* unit, bool withUnits,
                             bool alwaysInTransaction, const CString& subject) {
    WriteSourceCodeVisitor visitor;
    visitor.SetIncludeUnits(withUnits);
    if (withUnits || alwaysInTransaction)
        RunInTransaction([&] { unit->Accept(visitor); }, method, __LINE__, subject);
    else
        unit->Accept(visitor);
}

} // namespace TavSourceCodeStorage
