#pragma once
// Data types: the simple (elementary) types, structures and arrays. Their objects are allocated under
// their own element types; DataType itself is never allocated alone.

#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

class StructComponent;

class DataType : public ObjType {
public:
    explicit DataType(const char* ident) : ObjType(ident) {}

    bool IsDataType() const override { return true; }
    int32_t GetIdClass() const override { return kIdClassData; }
    // Base types 1 to 8 (bool to string), 15 (duration) and 16 (time).
    bool IsElementary() const override;
    const char* GetKindAbbreviation() const override;
    int32_t GetTypeCode() const override { return typeCode_; }
    void VisitMemberLists(IPOUVisitor&) override {}
    void BuildMemberIndex() override;
    int32_t ReplaceRecursiveTypes() override;
    ObjTypeCompilerData* CreateCompilerData() override;

    // A type whose value is held by its one component; no data type is.
    virtual bool IsIndirect() const { return false; }
    virtual StructComponent* GetIndirectComponent() const;
    // Neither built in nor indirect.
    virtual bool IsUserDefined() const;
    virtual StructComponent* FirstComponent() const { return nullptr; }
    virtual StructComponent* LastComponent() const { return nullptr; }
    // More than one component: true for every data type but a structure of one (or none).
    virtual bool IsNotSingletonStruct() const { return true; }

    void SetTypeCode(int32_t code) { typeCode_ = code; }
    bool HasForcedComponent() const { return hasForcedComponent_; }
    void SetHasForcedComponent(bool on) { hasForcedComponent_ = on; }
    bool HasSignalParComponent() const { return hasSignalParComponent_; }
    void SetHasSignalParComponent(bool on) { hasSignalParComponent_ = on; }

protected:
    // The copy takes the type code and both flags.
    DataType(const DataType& other);
    // The components' list head; only structures have one.
    virtual const void* ComponentListHead() const { return nullptr; }

private:
    int32_t typeCode_ = 0;
    bool hasForcedComponent_ = false;
    bool hasSignalParComponent_ = false;
};

class SimpleType final : public DataType {
public:
    MODEL_HEAP_ALLOCATION(vSimpleType)

    explicit SimpleType(const char* ident) : DataType(ident) {}

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsSimpleType() const override { return true; }
    ObjTypeCompilerData* CreateCompilerData() override;

private:
    SimpleType(const SimpleType& other) = default;
};
