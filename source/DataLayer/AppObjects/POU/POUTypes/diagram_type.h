#pragma once
// Diagram types: reusable ones in a unit's type container, and the single diagram type of one
// diagram instance. A new diagram type starts with its function-diagram code block "Code".

#include "source/DataLayer/AppObjects/POU/POUTypes/mod_type.h"

class DiagramType : public ModType {
public:
    ~DiagramType() override;

    bool IsDiagramType() const override { return true; }
    int32_t GetIdClass() const override { return kIdClassDiagram; }
    void VisitMemberLists(IPOUVisitor& visitor) override;

protected:
    DiagramType(const char* ident, uint32_t extraLists);
    DiagramType(const DiagramType& other);
};

class ReusableDiagramType final : public DiagramType {
public:
    MODEL_HEAP_ALLOCATION(vReusableDiagramType)
    explicit ReusableDiagramType(const char* ident) : DiagramType(ident, 0) {}

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    void VisitMemberLists(IPOUVisitor& visitor) override;
    bool IsReusableDiagramType() const override { return true; }
    const char* GetKindAbbreviation() const override;

private:
    ReusableDiagramType(const ReusableDiagramType& other) = default;
};

class SingleDiagramType final : public DiagramType {
public:
    MODEL_HEAP_ALLOCATION(vSingleDiagramType)
    explicit SingleDiagramType(const char* ident);
    ~SingleDiagramType() override;

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    void VisitMemberLists(IPOUVisitor& visitor) override;
    bool IsSingleDiagramType() const override { return true; }
    bool IsReusable() const override { return false; }
    const char* GetKindAbbreviation() const override;
    void SetProtected(bool) override {}

    void* GetCommunicationVariableList() { return ListHead(MemberList::CommunicationVariables); }
    void* GetSignalList() { return ListHead(MemberList::Signals); }

private:
    SingleDiagramType(const SingleDiagramType& other);
};
