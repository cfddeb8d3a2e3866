#include "source/DataLayer/AppObjects/POU/Types/data_type.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Types/member_index.h"

DataType::DataType(const DataType& other)
    : ObjType(other), typeCode_(other.typeCode_), hasForcedComponent_(other.hasForcedComponent_),
      hasSignalParComponent_(other.hasSignalParComponent_) {}

bool DataType::IsElementary() const {
    return (typeCode_ >= 1 && typeCode_ <= 8) || typeCode_ == 15 || typeCode_ == 16;
}

const char* DataType::GetKindAbbreviation() const {
    return "dt";
}

StructComponent* DataType::GetIndirectComponent() const {
    return IsIndirect() ? FirstComponent() : nullptr;
}

bool DataType::IsUserDefined() const {
    return !IsBuiltInType() && !IsIndirect();
}

void DataType::BuildMemberIndex() {
    const int32_t minimum = SymTableMinLimit();
    if (minimum == 0)
        return;
    const void* components = ComponentListHead();
    if (static_cast<int64_t>(Cardinality(components)) < minimum) {
        ClearCache();
        return;
    }
    EnsureMemberIndex();
    IndexList(components, 0);
}

int32_t DataType::ReplaceRecursiveTypes() {
    return ReplaceRecursiveInList(ComponentListHead());
}

ObjTypeCompilerData* DataType::CreateCompilerData() {
    return new DataTypeCompilerData();
}

ObjType* SimpleType::Clone() const {
    return new SimpleType(*this);
}

void* SimpleType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitSimpleType(this);
}

ObjTypeCompilerData* SimpleType::CreateCompilerData() {
    return new SimpleTypeCompilerData();
}
