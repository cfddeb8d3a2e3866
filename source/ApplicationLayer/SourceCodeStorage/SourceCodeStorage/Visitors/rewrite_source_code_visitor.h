#pragma once
// The rewrite visitor: writes a whole project again unit by unit, each unit in a transaction of its
// own, so that a large project is not stored in one transaction and a failure leaves the units
// written before it in place. Libraries come first, each after the libraries it references; libraries
// that reference each other in a cycle share one transaction after all others. The project document,
// its controllers and its constants share the last transaction.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"

#include <vector>

namespace TavSourceCodeStorage {

class ReWriteSourceCodeVisitor : public WriteSourceCodeVisitor {
public:
    ReWriteSourceCodeVisitor();
    ~ReWriteSourceCodeVisitor() override;

    void VisitProject(Project* project) override;
    void CollectLibraries(Project* project, std::vector<LibraryUnit*>& libraries) override;
    void CollectHWLibraries(Project* project, std::vector<HWLibraryUnit*>& libraries) override;

    virtual void BeginTransaction(const CString& unitText);
    virtual HRESULT CommitTransaction();
    virtual void CancelTransaction();

    // Every library and hardware library of the project, without the write visitor's filters.
    bool m_bAllLibraries = false;

    // The libraries in the order they are written: each after the collected libraries it references;
    // those left in a cycle go to cyclic, in the collected order.
    static void OrderLibraries(const std::vector<LibraryUnit*>& collected, std::vector<LibraryUnit*>& ordered,
                               std::vector<LibraryUnit*>& cyclic);

private:
    // One transaction around work; a failed commit raises with the source block and native message.
    template <class Work>
    void InTransaction(const CString& unitText, const CString& block, const CString& commitFailure,
                       Work work);
};

} // namespace TavSourceCodeStorage
