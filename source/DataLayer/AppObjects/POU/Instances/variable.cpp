#include "source/DataLayer/AppObjects/POU/Instances/variable.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"

#include <algorithm>
#include <cstring>

ObjInstCompilerData* Variable::CreateCompilerData() {
    return new VariableCompilerData();
}

ObjInst* UserDefVar::Clone() const {
    return new UserDefVar(*this);
}

void* UserDefVar::Accept(IPOUVisitor& visitor) {
    return visitor.VisitUserDefVar(this);
}

ObjInstCompilerData* UserDefVar::CreateCompilerData() {
    return new UserDefVarCompilerData();
}

// The compiler makes these variables again from the code; a copy would be stale.
ObjInst* SysGenVar::Clone() const {
    Assertion(false, "Should not be copied");
    return nullptr;
}

ObjInstCompilerData* SysGenVar::CreateCompilerData() {
    return new SysGenVarCompilerData();
}

void* CompGenVar::Accept(IPOUVisitor& visitor) {
    return visitor.VisitCompGenVar(this);
}

void* SeqGenVar::Accept(IPOUVisitor& visitor) {
    return visitor.VisitSeqGenVar(this);
}

namespace {

ProjectConstantNameLookup gConstantNames = nullptr;

void FixedIdent(const char* text, char* ident) {
    TextToIdent(ident, text);
}

// The display name in the caller's string, cut at its maximum.
void SetDisplayText(const CString& name, pString text) {
    ClearString(text);
    BufferToString(name.GetString(), std::min<int32_t>(name.GetLength(), StringMaxLength(text)), text);
}

CString IdentPart(const char* ident) {
    CString text;
    IdentToCString(ident, text);
    return text;
}

} // namespace

void SetProjectConstantNameLookup(ProjectConstantNameLookup lookup) {
    NoteHookSlot("SetProjectConstantNameLookup", lookup != nullptr);
    gConstantNames = lookup;
}

GraphGenVar::GraphGenVar(const char* ident) : SysGenVar(ident, kVarGraphGen) {
    std::memset(ends_, ' ', sizeof ends_);
}

void GraphGenVar::GetIdent(char* ident) const {
    FixedIdent("<GraphConn>", ident);
}

void GraphGenVar::GetNameString(pString text) const {
    SetDisplayText("<" + IdentPart(ends_[0]) + "." + IdentPart(ends_[1]) + "-" + IdentPart(ends_[2]) + "." +
                       IdentPart(ends_[3]) + ">",
                   text);
}

DefGenVar::DefGenVar(const char* ident) : SysGenVar(ident, kVarDefGen) {
    std::memset(instance_, ' ', sizeof instance_);
    std::memset(parameter_, ' ', sizeof parameter_);
}

void DefGenVar::GetIdent(char* ident) const {
    FixedIdent("<Default>", ident);
}

void DefGenVar::GetNameString(pString text) const {
    SetDisplayText("<" + IdentPart(instance_) + "." + IdentPart(parameter_) + ">", text);
}

void LitGenVar::GetIdent(char* ident) const {
    FixedIdent("<Literal>", ident);
}

void LitGenVar::GetNameString(pString text) const {
    const CountedString* value = GetValueText();
    const CString literal = value != nullptr ? CString(StringTextPtr(value), StringLength(value)) : CString();
    SetDisplayText("<" + literal + ">", text);
}

void ProjGenVar::GetIdent(char* ident) const {
    FixedIdent("<ProjectConst>", ident);
}

void ProjGenVar::GetNameString(pString text) const {
    SetDisplayText(gConstantNames != nullptr ? gConstantNames(*this) : CString(), text);
}

void* GraphGenVar::Accept(IPOUVisitor& visitor) {
    return visitor.VisitGraphGenVar(this);
}

void* DefGenVar::Accept(IPOUVisitor& visitor) {
    return visitor.VisitDefGenVar(this);
}

void* LitGenVar::Accept(IPOUVisitor& visitor) {
    return visitor.VisitLitGenVar(this);
}

ProjGenVar::ProjGenVar(const char* ident) : SysGenVar(ident, kVarProjGen) {
    SetAttributes(GetAttributes() | kAttrConstant);
}

ProjGenVar::~ProjGenVar() {
    FreeTaggedValue(constantValue_);
}

void ProjGenVar::SetConstantValue(int32_t kind, const TaggedValue& value) {
    FreeTaggedValue(constantValue_);
    valueKind_ = kind;
    constantValue_ = value;
}

void GraphGenVar::SetEndIdent(int index, const char* ident) {
    CopyIdent(ident, ends_[index & 3]);
}

void DefGenVar::SetInstanceIdent(const char* ident) {
    CopyIdent(ident, instance_);
}

void DefGenVar::SetParameterIdent(const char* ident) {
    CopyIdent(ident, parameter_);
}

void ProjGenVar::AdjustToType(ObjType* type) {
    if (IsIOType(type))
        SetAttributes(GetAttributes() | kAttrIO);
}

void* ProjGenVar::Accept(IPOUVisitor& visitor) {
    return visitor.VisitProjGenVar(this);
}

void* STBatchGenVar::Accept(IPOUVisitor& visitor) {
    return visitor.VisitSTBatchGenVar(this);
}

FDCompGenVar::FDCompGenVar(const char* text) : SysGenVar("                                ", kVarCompGen) {
    SetNameFromText(text);
}

void FDCompGenVar::SetNameFromText(const char* text) {
    textName_ = text != nullptr ? text : "";
    SysGenVar::SetNameFromText(textName_);
}

void* FDCompGenVar::Accept(IPOUVisitor& visitor) {
    return visitor.VisitFDCompGenVar(this);
}
