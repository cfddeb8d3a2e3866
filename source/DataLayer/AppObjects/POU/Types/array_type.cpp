#include "source/DataLayer/AppObjects/POU/Types/array_type.h"

#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"

#include <cstring>

ArrayType::ArrayType(const char* ident) : DataType(ident) {
    char blank[kIdentLength];
    std::memset(blank, ' ', kIdentLength);
    element_ = new ArrayComponent(blank);
}

ArrayType::ArrayType(const ArrayType& other) : DataType(other) {
    values_[0] = other.values_[0];
    values_[1] = other.values_[1];
    if (other.element_ != nullptr) {
        element_ = static_cast<ArrayComponent*>(other.element_->Clone());
        if (element_ != nullptr)
            element_->SetHoldingType(this);
    }
}

ArrayType::~ArrayType() {
    delete element_;
}

ObjType* ArrayType::Clone() const {
    return new ArrayType(*this);
}

void* ArrayType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitArrayType(this);
}

void ArrayType::SetElementDescriptor(ArrayComponent* element) {
    if (element == element_)
        return;
    delete element_;
    element_ = element;
    if (element_ != nullptr)
        element_->SetHoldingType(this);
}
