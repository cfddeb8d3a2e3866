#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"

#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

bool OwnsString(uint32_t tag) {
    return tag == kValString || tag == kValDuration || tag == kValTime;
}

} // namespace

bool IsIOType(const ObjType* type) {
    return type != nullptr && type->GetTypeId() >= kFirstIOTypeId && type->GetTypeId() <= kLastIOTypeId;
}

TaggedValue DuplicateTaggedValue(const TaggedValue& value) {
    TaggedValue copy = value;
    if (OwnsString(value.ValType))
        copy.Value.s = value.Value.s != nullptr ? DuplicateString(0, value.Value.s) : nullptr;
    return copy;
}

void FreeTaggedValue(TaggedValue& value) {
    if (OwnsString(value.ValType))
        DeleteString(&value.Value.s);
    value.ValType = kValUndefined;
    value.Value.u = 0;
}

DataInst::DataInst(const char* ident) : ObjInst(ident) {
    initialValue_.Value.u = 0;
}

DataInst::DataInst(const DataInst& other)
    : ObjInst(other), initialValue_(DuplicateTaggedValue(other.initialValue_)),
      attributes_(other.attributes_), authLevel_(other.authLevel_), batchFlag_(other.batchFlag_),
      displayValue_(other.displayValue_), readPermission_(other.readPermission_),
      writePermission_(other.writePermission_), stringLength_(other.stringLength_) {
    if (other.valueText_ != nullptr)
        valueText_ = DuplicateString(0, other.valueText_);
}

DataInst::~DataInst() {
    FreeTaggedValue(initialValue_);
    DeleteString(&valueText_);
}

void DataInst::SetInitialValue(const TaggedValue& value) {
    FreeTaggedValue(initialValue_);
    initialValue_ = DuplicateTaggedValue(value);
}

void DataInst::SetValueText(const char* text) {
    DeleteString(&valueText_);
    if (text != nullptr)
        valueText_ = __CreateString(0, text);
}

void DataInst::SetNameFromText(const char* text) {
    char ident[kIdentLength];
    TextToIdent(ident, text);
    SetIdent(ident);
}

void DataInst::ResetAllocation() {
    static_cast<DataInstCompilerData*>(GetCompilerData())->placement = -1;
}

int32_t DataInst::GetDataSize() const {
    const int32_t size = TypeSize();
    return (attributes_ & kAttrDoubleSize) != 0 ? 2 * size : size;
}

ObjInstCompilerData* DataInst::CreateCompilerData() {
    return new DataInstCompilerData();
}

CString DataInst::GetDirectionString() const {
    if (IsModuleInOutVariant())
        return "unspecified";
    if (IsInput() || IsModuleInput())
        return "in";
    if (IsOutput() || IsModuleOutput())
        return "out";
    if (IsInOutByReference() || IsModuleInOut())
        return "in_out";
    return CString();
}
