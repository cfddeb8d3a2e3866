#pragma once
// Variables: those the user declares and the kinds the system generates (for compiled expressions,
// sequences, graphical connections, defaults, literals, project constants, batch code and function
// diagrams). The generated kinds are made again by the compiler and refuse to be copied.

#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"

enum VariableKind : int32_t {
    kVarUserDefined = 0,
    kVarCompGen = 2,
    kVarSeqGen = 3,
    kVarGraphGen = 4,
    kVarDefGen = 5,
    kVarLitGen = 6,
    kVarProjGen = 7,
    kVarSTBatchGen = 8,
};

class Variable : public DataInst {
public:
    bool IsVariable() const override { return true; }
    ObjInstCompilerData* CreateCompilerData() override;
    int32_t GetVariableKind() const { return kind_; }

protected:
    Variable(const char* ident, int32_t kind) : DataInst(ident), kind_(kind) {}
    Variable(const Variable& other) = default;

private:
    int32_t kind_;
};

class UserDefVar final : public Variable {
public:
    MODEL_HEAP_ALLOCATION(vUserDefVar)
    explicit UserDefVar(const char* ident) : Variable(ident, kVarUserDefined) {}

    ObjInst* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsUserDefVar() const override { return true; }
    ObjInstCompilerData* CreateCompilerData() override;

private:
    UserDefVar(const UserDefVar& other) = default;
};

// The generated kinds: a copy is an internal error ("Should not be copied").
class SysGenVar : public Variable {
public:
    ObjInst* Clone() const override;
    bool IsSysGenVar() const override { return true; }
    ObjInstCompilerData* CreateCompilerData() override;

protected:
    SysGenVar(const char* ident, int32_t kind) : Variable(ident, kind) {}
};

class CompGenVar final : public SysGenVar {
public:
    MODEL_HEAP_ALLOCATION(vCompGenVar)
    explicit CompGenVar(const char* ident) : SysGenVar(ident, kVarCompGen) {}
    void* Accept(IPOUVisitor& visitor) override;
    bool IsCompGenVar() const override { return true; }
};

class SeqGenVar final : public SysGenVar {
public:
    MODEL_HEAP_ALLOCATION(vSeqGenVar)
    explicit SeqGenVar(const char* ident) : SysGenVar(ident, kVarSeqGen) {}
    void* Accept(IPOUVisitor& visitor) override;
    bool IsSeqGenVar() const override { return true; }
    int32_t GetValue() const { return value_; }
    void SetValue(int32_t value) { value_ = value; }

private:
    int32_t value_ = 0;
};

// The generated kinds name themselves by a fixed identifier ("<GraphConn>" ...) and show what they
// stand for as their display name.
class GraphGenVar final : public SysGenVar {
public:
    MODEL_HEAP_ALLOCATION(vGraphGenVar)
    explicit GraphGenVar(const char* ident);
    void* Accept(IPOUVisitor& visitor) override;
    bool IsGraphGenVar() const override { return true; }
    void GetIdent(char* ident) const override;
    // "<" a "." b "-" c "." d ">" of its four texts: the two ends of the graphical connection.
    void GetNameString(pString text) const override;
    int32_t GetValue(int index) const { return values_[index % 6]; }
    void SetValue(int index, int32_t value) { values_[index % 6] = value; }
    // The identifiers of the connection's four end objects.
    const char* GetEndIdent(int index) const { return ends_[index & 3]; }
    void SetEndIdent(int index, const char* ident);

private:
    int32_t values_[6] = {0, 0, 0, 0, 0, 0};
    char ends_[4][kIdentLength];
};

class DefGenVar final : public SysGenVar {
public:
    MODEL_HEAP_ALLOCATION(vDefGenVar)
    explicit DefGenVar(const char* ident);
    void* Accept(IPOUVisitor& visitor) override;
    bool IsDefGenVar() const override { return true; }
    void GetIdent(char* ident) const override;
    // "<" instance "." parameter ">": the instance and the parameter whose default it stands for.
    void GetNameString(pString text) const override;
    // The parameter's position (1-based) in the parameter list of the instance's type.
    int32_t GetValue() const { return value_; }
    void SetValue(int32_t value) { value_ = value; }
    // The identifiers of the member instance and of its parameter.
    const char* GetInstanceIdent() const { return instance_; }
    void SetInstanceIdent(const char* ident);
    const char* GetParameterIdent() const { return parameter_; }
    void SetParameterIdent(const char* ident);

private:
    int32_t value_ = 0;
    char instance_[kIdentLength];
    char parameter_[kIdentLength];
};

class LitGenVar final : public SysGenVar {
public:
    MODEL_HEAP_ALLOCATION(vLitGenVar)
    explicit LitGenVar(const char* ident) : SysGenVar(ident, kVarLitGen) {}
    void* Accept(IPOUVisitor& visitor) override;
    bool IsLitGenVar() const override { return true; }
    void GetIdent(char* ident) const override;
    // "<" the literal's value text ">".
    void GetNameString(pString text) const override;
};

// A variable generated for a project constant that the holder's code uses. It needs storage only
// while it is referenced.
class ProjGenVar final : public SysGenVar {
public:
    MODEL_HEAP_ALLOCATION(vProjGenVar)
    explicit ProjGenVar(const char* ident);
    void* Accept(IPOUVisitor& visitor) override;
    bool IsProjGenVar() const override { return true; }
    void GetIdent(char* ident) const override;
    // The name of the project constant it stands for; empty when none is found.
    void GetNameString(pString text) const override;
    bool NeedsStorage() const override { return !unreferenced_; }
    void SetUsed(bool used) override { unreferenced_ = !used; }
    // The project constant's value and its kind; the variable owns a string it holds.
    ~ProjGenVar() override;
    int32_t GetValueKind() const { return valueKind_; }
    const TaggedValue& GetConstantValue() const { return constantValue_; }
    void SetConstantValue(int32_t kind, const TaggedValue& value); // taken over

protected:
    void AdjustToType(ObjType* type) override;

private:
    bool unreferenced_ = true;
    int32_t valueKind_ = 0;
    TaggedValue constantValue_{kValUndefined, {}};
};

// The project model names the constant a project-constant variable stands for (empty when none).
using ProjectConstantNameLookup = CString (*)(const ProjGenVar& variable);
void SetProjectConstantNameLookup(ProjectConstantNameLookup lookup);

class STBatchGenVar final : public SysGenVar {
public:
    MODEL_HEAP_ALLOCATION(vSTBatchGenVar)
    explicit STBatchGenVar(const char* ident) : SysGenVar(ident, kVarSTBatchGen) {}
    void* Accept(IPOUVisitor& visitor) override;
    bool IsSTBatchGenVar() const override { return true; }
    int32_t GetValue() const { return value_; }
    void SetValue(int32_t value) { value_ = value; }

private:
    int32_t value_ = 0;
};

// A variable of a function diagram's compiled code, named by a text that may be longer than an
// identifier. It has no element type of its own.
class FDCompGenVar final : public SysGenVar {
public:
    MODEL_HEAP_ALLOCATION(vSysGenVar)
    explicit FDCompGenVar(const char* text);
    void* Accept(IPOUVisitor& visitor) override;
    bool IsFDCompGenVar() const override { return true; }
    CString GetIndexName() const override { return textName_; }
    void SetNameFromText(const char* text) override;
    const CString& GetTextName() const { return textName_; }

private:
    CString textName_;
};
