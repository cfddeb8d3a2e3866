#pragma once
// A structured data type: an ordered list of components, and the variables generated for the
// project constants used in the components' initial values.

#include "runtime/system/objects/value_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"

class StructType final : public DataType {
public:
    MODEL_HEAP_ALLOCATION(vStructType)

    explicit StructType(const char* ident) : DataType(ident) {}
    ~StructType() override;

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsStructType() const override { return true; }
    void VisitMemberLists(IPOUVisitor& visitor) override;
    StructComponent* FirstComponent() const override;
    StructComponent* LastComponent() const override;
    bool IsNotSingletonStruct() const override;
    ObjInst* FindMember(const char* ident) const override;
    ObjInst* FindMemberByText(const char* text) const override;
    ObjInst* FindMemberEx(const char* name, int32_t* kind) const override;
    bool UsesType(const ObjType* type) override;
    bool GetLayoutFlag() override;
    void DeleteProjGenVars() override;
    ObjTypeCompilerData* CreateCompilerData() override;

    int32_t CountComponents() const;
    // Links a component at the end, this type holding it.
    void AppendComponent(StructComponent* component);
    // A new component named name, of the type named typeName, with the value as initial value (the
    // value is copied). With resolve the component is bound to the data type of that name in the
    // active scope, or to the undefined data type when there is none.
    StructComponent* AddComponent(const char* name, const char* typeName, const TaggedValue& value,
                                  bool resolve);

    bool GetStructFlag() const { return structFlag_; }
    void SetStructFlag(bool on) { structFlag_ = on; }

protected:
    void** ListSlot(MemberList list) override;
    const void* ComponentListHead() const override { return components_; }

private:
    StructType(const StructType& other);

    void* components_ = nullptr;
    bool structFlag_ = true;
    void* projGenVars_ = nullptr;
};

// The same object seen as a structured type; the caller tests IsStructType first.
StructType* CastToStructType(ObjType* type);
