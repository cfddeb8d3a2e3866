#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"

#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

constexpr int32_t kAnyTypeCode = 20;

} // namespace

Parameter::Parameter(const char* ident) : DataInst(ident) {
    SetAttributes(GetAttributes() | kAttrIO);
}

ObjInst* Parameter::Clone() const {
    return new Parameter(*this);
}

void* Parameter::Accept(IPOUVisitor& visitor) {
    return visitor.VisitParameter(this);
}

ObjInstCompilerData* Parameter::CreateCompilerData() {
    return new ParameterCompilerData();
}

// A parameter that holds its own data takes the type's words; one that refers to its data takes
// the words of the reference (more for the any-type, which also carries its type).
int32_t Parameter::GetDataSize() const {
    const bool anyType = GetType() != nullptr && GetType()->GetTypeCode() == kAnyTypeCode;
    switch (passing_) {
    case kPassValueKind:
        return DataInst::GetDataSize();
    case kPassModuleKind:
        return anyType ? 4 : 2;
    case kPassByReference:
        return anyType ? 3 : 1;
    default:
        return 0;
    }
}
