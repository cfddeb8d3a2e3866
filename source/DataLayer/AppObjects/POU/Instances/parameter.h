#pragma once
// A parameter of a function, function block, program, module or diagram type: its direction and how
// it is passed decide which of the passing tests it answers.

#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"

enum ParameterDirection : int32_t {
    kParIn = 0,
    kParOut = 1,
    kParInOut = 2,
    kParNone = 3,
};

enum ParameterPassing : int32_t {
    kPassByReference = 0,
    kPassModuleKind = 1,
    kPassValueKind = 2,
};

class Parameter final : public DataInst {
public:
    MODEL_HEAP_ALLOCATION(vParameter)
    // In-out of the module kind, with the I/O attribute bit set.
    explicit Parameter(const char* ident);

    ObjInst* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsParameter() const override { return true; }
    int32_t GetDataSize() const override;
    ObjInstCompilerData* CreateCompilerData() override;

    bool IsValueKind() const override { return passing_ == kPassValueKind; }
    bool IsInput() const override { return direction_ == kParIn && passing_ != kPassModuleKind; }
    bool IsOutput() const override { return direction_ == kParOut && passing_ != kPassModuleKind; }
    bool IsInOutByReference() const override {
        return direction_ == kParInOut && passing_ == kPassByReference;
    }
    bool IsPlainModuleVariable() const override {
        return direction_ == kParNone && passing_ == kPassModuleKind;
    }
    bool IsModuleInput() const override { return direction_ == kParIn && passing_ == kPassModuleKind; }
    bool IsModuleOutput() const override { return direction_ == kParOut && passing_ == kPassModuleKind; }
    bool IsModuleInOut() const override {
        return direction_ == kParInOut && passing_ == kPassModuleKind && !variant_;
    }
    bool IsModuleInOutVariant() const override {
        return direction_ == kParInOut && passing_ == kPassModuleKind && variant_;
    }
    bool IsByReference() const override { return passing_ == kPassByReference; }
    bool IsModuleKind() const override { return passing_ == kPassModuleKind; }

    int32_t GetDirection() const { return direction_; }
    void SetDirection(int32_t direction) { direction_ = direction; }
    int32_t GetPassing() const { return passing_; }
    void SetPassing(int32_t passing) { passing_ = passing; }
    bool IsVariant() const { return variant_; }
    void SetVariant(bool on) { variant_ = on; }
    // 0 to 5, from the parameter-class column of the declaration.
    int32_t GetParameterClass() const { return parameterClass_; }
    void SetParameterClass(int32_t value) { parameterClass_ = value; }
    int32_t GetParValue(int index) const { return values_[index & 1]; }
    void SetParValue(int index, int32_t value) { values_[index & 1] = value; }

private:
    Parameter(const Parameter& other) = default;

    int32_t direction_ = kParInOut;
    int32_t values_[2] = {0, 0};
    int32_t passing_ = kPassModuleKind;
    bool variant_ = false;
    int32_t parameterClass_ = 0;
};
