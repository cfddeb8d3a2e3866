#pragma once
// The components of structured types and the element descriptor of array types.

#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"

class StructComponent final : public DataInst {
public:
    MODEL_HEAP_ALLOCATION(vStructComponent)
    explicit StructComponent(const char* ident) : DataInst(ident) {}
    ~StructComponent() override;

    ObjInst* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsStructComponent() const override { return true; }
    ObjInstCompilerData* CreateCompilerData() override;

    bool isForcedComponent = false;
    bool isValueComponent = false; // the value part of a hardware I/O structure
    bool isSignalParComponent = false;

    const TaggedValue& GetComponentValue() const { return componentValue_; }
    const CString& GetComponentText() const { return componentText_; }
    void SetComponentText(const CString& text) { componentText_ = text; }

private:
    StructComponent(const StructComponent& other);

    TaggedValue componentValue_{kValUndefined, {}};
    CString componentText_;
};

class ArrayComponent final : public DataInst {
public:
    MODEL_HEAP_ALLOCATION(vArrayComponent)
    explicit ArrayComponent(const char* ident) : DataInst(ident) {}

    ObjInst* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsArrayComponent() const override { return true; }

private:
    ArrayComponent(const ArrayComponent& other) = default;
};
