#pragma once
// The visitor over the model's types and instances: one visit operation per concrete class. Accept of
// each class calls the operation of its own class and hands back what the visitor answered. A visitor
// overrides the operations it cares about; the others answer null.

class ReusableModType;
class SingleModType;
class RootModType;
class ReusableDiagramType;
class SingleDiagramType;
class FBType;
class ReusableProgType;
class SingleProgType;
class FuncType;
class SimpleType;
class StructType;
class ArrayType;
class ObjType;
class ProgInst;
class CMInst;
class DiagramInst;
class FBInst;
class UserDefVar;
class CompGenVar;
class SeqGenVar;
class GraphGenVar;
class DefGenVar;
class LitGenVar;
class ProjGenVar;
class STBatchGenVar;
class FDCompGenVar;
class CommunicationVariable;
class Parameter;
class StructComponent;
class ArrayComponent;
class ObjInst;
class Signal;

class IPOUVisitor {
public:
    virtual ~IPOUVisitor() = default;

    virtual void* VisitReusableModType(ReusableModType*) { return nullptr; }
    virtual void* VisitSingleModType(SingleModType*) { return nullptr; }
    virtual void* VisitRootModType(RootModType*) { return nullptr; }
    virtual void* VisitReusableDiagramType(ReusableDiagramType*) { return nullptr; }
    virtual void* VisitSingleDiagramType(SingleDiagramType*) { return nullptr; }
    // Program types that are not one of the two below come here too.
    virtual void* VisitFBType(FBType*) { return nullptr; }
    virtual void* VisitReusableProgType(ReusableProgType*) { return nullptr; }
    virtual void* VisitSingleProgType(SingleProgType*) { return nullptr; }
    // External function types come here too.
    virtual void* VisitFuncType(FuncType*) { return nullptr; }
    virtual void* VisitSimpleType(SimpleType*) { return nullptr; }
    virtual void* VisitStructType(StructType*) { return nullptr; }
    virtual void* VisitArrayType(ArrayType*) { return nullptr; }
    // Kept for the alias types, which no class implements.
    virtual void* VisitAliasType(ObjType*) { return nullptr; }
    virtual void* VisitProgInst(ProgInst*) { return nullptr; }
    virtual void* VisitCMInst(CMInst*) { return nullptr; }
    virtual void* VisitDiagramInst(DiagramInst*) { return nullptr; }
    virtual void* VisitFBInst(FBInst*) { return nullptr; }
    virtual void* VisitUserDefVar(UserDefVar*) { return nullptr; }
    virtual void* VisitCompGenVar(CompGenVar*) { return nullptr; }
    virtual void* VisitSeqGenVar(SeqGenVar*) { return nullptr; }
    virtual void* VisitGraphGenVar(GraphGenVar*) { return nullptr; }
    virtual void* VisitDefGenVar(DefGenVar*) { return nullptr; }
    virtual void* VisitLitGenVar(LitGenVar*) { return nullptr; }
    virtual void* VisitProjGenVar(ProjGenVar*) { return nullptr; }
    virtual void* VisitSTBatchGenVar(STBatchGenVar*) { return nullptr; }
    virtual void* VisitFDCompGenVar(FDCompGenVar*) { return nullptr; }
    virtual void* VisitCommunicationVariable(CommunicationVariable*) { return nullptr; }
    virtual void* VisitParameter(Parameter*) { return nullptr; }
    virtual void* VisitStructComponent(StructComponent*) { return nullptr; }
    virtual void* VisitArrayComponent(ArrayComponent*) { return nullptr; }
    // Kept for the alias components, which no class implements.
    virtual void* VisitAliasComponent(ObjInst*) { return nullptr; }
    virtual void* VisitSignal(Signal*) { return nullptr; }
};
