#pragma once
// An array data type. Its element descriptor, an array component that the type owns, carries the
// element's type and attributes.

#include "source/DataLayer/AppObjects/POU/Types/data_type.h"

class ArrayComponent;

class ArrayType final : public DataType {
public:
    MODEL_HEAP_ALLOCATION(vArrayType)

    explicit ArrayType(const char* ident);
    ~ArrayType() override;

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsArrayType() const override { return true; }
    bool GetLayoutFlag() override { return layoutFlag_; }

    ArrayComponent* GetElementDescriptor() const { return element_; }
    // Replaces (and deletes) the descriptor; the array becomes the new one's holding type.
    void SetElementDescriptor(ArrayComponent* element);
    // Two values that the storage sets and the copy keeps.
    int32_t GetArrayValue(int index) const { return values_[index & 1]; }
    void SetArrayValue(int index, int32_t value) { values_[index & 1] = value; }
    void SetLayoutFlag(bool on) { layoutFlag_ = on; }

private:
    ArrayType(const ArrayType& other);

    int32_t values_[2] = {0, 0};
    ArrayComponent* element_ = nullptr;
    bool layoutFlag_ = false;
};
