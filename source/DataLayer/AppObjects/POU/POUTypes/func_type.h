#pragma once
// Function types, and external functions whose last parameter is a template that a call expands
// into as many numbered parameters as the call has arguments.

#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <deque>

// The argument list of a call, as the compiler hands it to an expansion: each argument has a name
// and may be bound to a parameter.
class ICallArguments {
public:
    virtual ~ICallArguments() = default;
    virtual int32_t Count() const = 0;
    // The argument's 32-character name.
    virtual const char* Name(int32_t index) const = 0;
    virtual void Bind(int32_t index, Parameter* parameter) = 0;
};

class FuncType : public POUType {
public:
    MODEL_HEAP_ALLOCATION(vFuncType)
    explicit FuncType(const char* ident);

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    void VisitMemberLists(IPOUVisitor& visitor) override;
    bool IsFuncType() const override { return true; }
    int32_t GetIdClass() const override { return kIdClassFunction; }
    bool IsInstantiable() const override { return false; }
    bool IsSeparatelyReservable() const override { return false; }
    const char* GetKindAbbreviation() const override;
    int32_t GetResultTypeCode() const override { return resultTypeCode_; }

    virtual void ExpandParameters(ICallArguments&, bool) {}
    virtual bool IsAddedParameter(const Parameter*) const { return false; }
    virtual int32_t GetAddedParameterCount() const { return 0; }

    const char* GetNameCopy() const { return nameCopy_; }
    void SetNameCopy(const char* ident) { CopyIdent(ident, nameCopy_); }
    int32_t GetFirmwareTypeNumber() const { return firmwareNumber_; }
    void SetFirmwareTypeNumber(int32_t number) { firmwareNumber_ = number; }
    void SetResultTypeCode(int32_t code) { resultTypeCode_ = code; }
    uint8_t GetFuncByte(int index) const { return bytes_[index % 3]; }
    void SetFuncByte(int index, uint8_t value) { bytes_[index % 3] = value; }

protected:
    // The name copy, result type code, bytes and parameters; the firmware number starts at 0.
    FuncType(const FuncType& other);

private:
    char nameCopy_[kIdentLength];
    int32_t firmwareNumber_ = 0;
    int32_t resultTypeCode_ = 0;
    uint8_t bytes_[3] = {0, 0, 0};
};

class ExFuncType final : public FuncType {
public:
    MODEL_HEAP_ALLOCATION(vExFuncType)
    explicit ExFuncType(const char* ident) : FuncType(ident) {}
    ~ExFuncType() override;

    ObjType* Clone() const override;
    bool IsExFuncType() const override { return true; }

    // Undoes the previous expansion, then takes the last parameter as the template and appends
    // numbered clones of it until the arguments are covered (plus one with extra), at most 27
    // parameters (26 for a duration or time template). Each argument named like a new parameter is
    // bound to it.
    void ExpandParameters(ICallArguments& arguments, bool extra) override;
    bool IsAddedParameter(const Parameter* parameter) const override;
    int32_t GetAddedParameterCount() const override { return added_; }
    const Parameter* GetTemplate() const { return template_; }

private:
    ExFuncType(const ExFuncType& other) : FuncType(other) {}
    void UndoExpansion();

    Parameter* template_ = nullptr;
    int32_t added_ = 0;
    std::deque<void*> history_; // the parameters taken back by earlier expansions, as lists
};
