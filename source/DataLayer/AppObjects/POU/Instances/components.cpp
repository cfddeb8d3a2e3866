#include "source/DataLayer/AppObjects/POU/Instances/components.h"

#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"

StructComponent::StructComponent(const StructComponent& other)
    : DataInst(other), isForcedComponent(other.isForcedComponent), isValueComponent(other.isValueComponent),
      isSignalParComponent(other.isSignalParComponent),
      componentValue_(DuplicateTaggedValue(other.componentValue_)), componentText_(other.componentText_) {}

StructComponent::~StructComponent() {
    FreeTaggedValue(componentValue_);
}

ObjInst* StructComponent::Clone() const {
    return new StructComponent(*this);
}

void* StructComponent::Accept(IPOUVisitor& visitor) {
    return visitor.VisitStructComponent(this);
}

ObjInstCompilerData* StructComponent::CreateCompilerData() {
    return new StructComponentCompilerData();
}

ObjInst* ArrayComponent::Clone() const {
    return new ArrayComponent(*this);
}

void* ArrayComponent::Accept(IPOUVisitor& visitor) {
    return visitor.VisitArrayComponent(this);
}
