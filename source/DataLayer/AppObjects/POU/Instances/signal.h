#pragma once
// A signal of a single program, module or diagram: a named path to one of its members. Not an
// instance, but held in a member list and deleted with its holder like one.

#include "runtime/base/cstring.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

class IPOUVisitor;
class ObjType;

class Signal final : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vSignal)
    Signal() = default;
    Signal& operator=(const Signal&) = delete;
    ~Signal() override;

    // A copy without holding type.
    virtual Signal* Clone() const;
    virtual void* Accept(IPOUVisitor& visitor);

    ObjType* GetHoldingType() const { return holdingType_; }
    void SetHoldingType(ObjType* type) { holdingType_ = type; }
    const CString& GetName() const { return name_; }
    void SetName(const CString& name) { name_ = name; }
    // The dotted path of the member, from the holding type.
    const CString& GetMemberPath() const { return memberPath_; }
    void SetMemberPath(const CString& path) { memberPath_ = path; }
    int32_t GetValue() const { return value_; }
    void SetValue(int32_t value) { value_ = value; }
    const CString& GetText() const { return text_; }
    void SetText(const CString& text) { text_ = text; }
    const void* GetDescription() const { return description_; }
    void SetDescription(void* text);

private:
    Signal(const Signal& other);

    ObjType* holdingType_ = nullptr;
    CString name_;
    CString memberPath_;
    int32_t value_ = 0;
    CString text_{"auto"};
    void* description_ = nullptr;
};
