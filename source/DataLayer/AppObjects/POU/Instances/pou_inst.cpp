#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"

#include "platform/os/guid_source.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/objects/invalidation.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

namespace {

char* DuplicateIdentElement(const char* ident) {
    return ident != nullptr ? NewIdent(ident) : nullptr;
}

} // namespace

ObjInst* POUInst::FindInListByName(const char* ident) const {
    if (ident == nullptr)
        return nullptr;
    const bool quoted = ident[0] == '\'';
    for (void* e = FirstInstMember(); e != nullptr; e = SuccElem(e)) {
        auto* member = static_cast<ObjInst*>(e);
        if (IdentsEqual(member->OwnIdent(), ident, quoted))
            return member;
    }
    return nullptr;
}

POUInst::POUInst(const char* ident) : ObjInst(ident), guid_(platform::os::NewGuid()) {}

POUInst::POUInst(const POUInst& other)
    : ObjInst(other), taskQualifier_(DuplicateIdentElement(other.taskQualifier_)),
      taskName_(DuplicateIdentElement(other.taskName_)), word_(other.word_) {
    for (int i = 0; i < 3; ++i)
        flags_[i] = other.flags_[i];
}

POUInst::~POUInst() {
    InvalidationObj::NotifyProgUnitDeleted(this);
    DeleteHeapObject(taskQualifier_);
    DeleteHeapObject(taskName_);
}

void POUInst::SetWithTask(const char* qualifier, const char* name) {
    DeleteHeapObject(taskQualifier_);
    DeleteHeapObject(taskName_);
    taskQualifier_ = DuplicateIdentElement(qualifier);
    taskName_ = DuplicateIdentElement(name);
}

void POUInst::NewGUID() {
    guid_ = platform::os::NewGuid();
}

bool POUInst::IsOfInstantiableType() const {
    return GetType() != nullptr && GetType()->IsInstantiable();
}

bool POUInst::IsOfNonInstantiableType() const {
    return GetType() != nullptr && GetType()->IsPOUType() &&
           static_cast<const POUType*>(GetType())->IsNonInstantiable();
}

void POUInst::AdjustToType(ObjType* type) {
    if (flags_[1] != 0 && type->IsPOUType()) {
        flags_[0] = (static_cast<POUType*>(type)->GetPOUFlags() & 0x2) != 0 ? 1 : 0;
        flags_[1] = 0;
    }
}

void POUInst::ResetAllocation() {
    static_cast<POUInstCompilerData*>(GetCompilerData())->placement = -1;
}

ObjInstCompilerData* POUInst::CreateCompilerData() {
    return new POUInstCompilerData();
}

AliasHolder::AliasHolder(const AliasHolder& other)
    : instMembers_(CopyObjectList(other.instMembers_)), parAliases_(CopyObjectList(other.parAliases_)) {}

AliasHolder::~AliasHolder() {
    DeleteObjectList(&instMembers_);
    DeleteObjectList(&parAliases_);
}

void AliasHolder::AppendParAlias(void* alias) {
    if (alias != nullptr)
        AppendToList(&parAliases_, alias);
}

void AliasHolder::AppendInstMember(void* member) {
    if (member != nullptr)
        AppendToList(&instMembers_, member);
}

ObjInst* FBInst::Clone() const {
    return new FBInst(*this);
}

void* FBInst::Accept(IPOUVisitor& visitor) {
    return visitor.VisitFBInst(this);
}

void* FBInst::FirstParAlias() const {
    return First(ParAliasList());
}

void* FBInst::FirstInstMember() const {
    return First(InstMemberList());
}

ObjInstCompilerData* FBInst::CreateCompilerData() {
    return new FBInstCompilerData();
}

ObjInst* ProgInst::Clone() const {
    return new ProgInst(*this);
}

void* ProgInst::Accept(IPOUVisitor& visitor) {
    return visitor.VisitProgInst(this);
}

ObjInstCompilerData* ProgInst::CreateCompilerData() {
    return new ProgInstCompilerData();
}

void* ModInst::FirstParAlias() const {
    return First(ParAliasList());
}

void* ModInst::FirstInstMember() const {
    return First(InstMemberList());
}

ObjInstCompilerData* ModInst::CreateCompilerData() {
    return new ModInstCompilerData();
}

CMInst::CMInst(const CMInst& other) : ModInst(other), picture_(CopyHeapObject(other.picture_)) {
    if (picture_ != nullptr)
        ModelPictureServices().AttachPicture(picture_, this);
}

CMInst::~CMInst() {
    DeleteHeapObject(picture_);
    picture_ = nullptr;
}

ObjInst* CMInst::Clone() const {
    return new CMInst(*this);
}

void* CMInst::Accept(IPOUVisitor& visitor) {
    return visitor.VisitCMInst(this);
}

ObjInst* DiagramInst::Clone() const {
    return new DiagramInst(*this);
}

void* DiagramInst::Accept(IPOUVisitor& visitor) {
    return visitor.VisitDiagramInst(this);
}

int32_t DiagramInst::GetTypeSubKind() const {
    return GetType() != nullptr ? GetType()->GetSubKind() : 0;
}

void DiagramInst::SetTypeSubKind(int32_t subKind) {
    if (GetType() != nullptr && GetType()->IsPOUType())
        static_cast<POUType*>(GetType())->SetSubKind(subKind);
}
