#pragma once
// The insert visitor: reads a POU or data type that the user inserts from another place of the storage
// and gives the inserted type an identity of its own, so that inserting the same type twice gives two
// types.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_source_code_visitor.h"

namespace TavSourceCodeStorage {

class InsertReadVisitor : public ReadSourceCodeVisitor {
public:
    // sourceLocation: the storage location of the unit the type is read from.
    InsertReadVisitor(Project* current, const CString& sourceLocation);
    ~InsertReadVisitor() override;

    void* VisitReusableModType(ReusableModType* type) override;
    void* VisitSingleModType(SingleModType* type) override;
    void* VisitReusableDiagramType(ReusableDiagramType* type) override;
    void* VisitSingleDiagramType(SingleDiagramType* type) override;
    void* VisitFBType(FBType* type) override;
    void* VisitSingleProgType(SingleProgType* type) override;
    void* VisitStructType(StructType* type) override;

protected:
    std::unique_ptr<ObjTypeSourceCodeReader> CreateObjTypeReader(ObjType* type) override;

private:
    CString m_sourceLocation;
};

} // namespace TavSourceCodeStorage
