#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/insert_read_visitor.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/obj_type_source_code_reader.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

namespace TavSourceCodeStorage {

InsertReadVisitor::InsertReadVisitor(Project* current, const CString& sourceLocation)
    : ReadSourceCodeVisitor(current), m_sourceLocation(sourceLocation) {}

InsertReadVisitor::~InsertReadVisitor() = default;

std::unique_ptr<ObjTypeSourceCodeReader> InsertReadVisitor::CreateObjTypeReader(ObjType* type) {
    return std::make_unique<InsertObjTypeSourceCodeReader>(type, m_sourceLocation);
}

// A type whose read raised keeps its identity: the exception leaves before the new GUID.

void* InsertReadVisitor::VisitReusableModType(ReusableModType* type) {
    ReadSourceCodeVisitor::VisitReusableModType(type);
    type->NewGUID();
    return nullptr;
}

void* InsertReadVisitor::VisitSingleModType(SingleModType* type) {
    ReadSourceCodeVisitor::VisitSingleModType(type);
    type->NewGUID();
    return nullptr;
}

void* InsertReadVisitor::VisitReusableDiagramType(ReusableDiagramType* type) {
    ReadSourceCodeVisitor::VisitReusableDiagramType(type);
    type->NewGUID();
    return nullptr;
}

void* InsertReadVisitor::VisitSingleDiagramType(SingleDiagramType* type) {
    ReadSourceCodeVisitor::VisitSingleDiagramType(type);
    type->NewGUID();
    return nullptr;
}

void* InsertReadVisitor::VisitFBType(FBType* type) {
    ReadSourceCodeVisitor::VisitFBType(type);
    type->NewGUID();
    return nullptr;
}

void* InsertReadVisitor::VisitSingleProgType(SingleProgType* type) {
    ReadSourceCodeVisitor::VisitSingleProgType(type);
    type->NewGUID();
    return nullptr;
}

void* InsertReadVisitor::VisitStructType(StructType* type) {
    ReadSourceCodeVisitor::VisitStructType(type);
    type->NewGUID();
    return nullptr;
}

} // namespace TavSourceCodeStorage
