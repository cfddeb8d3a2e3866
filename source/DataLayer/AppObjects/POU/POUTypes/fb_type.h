#pragma once
// Function-block types, and the base of the program types.

#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

class FBType : public POUType {
public:
    MODEL_HEAP_ALLOCATION(vFBType)
    explicit FBType(const char* ident);
    ~FBType() override;

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    void VisitMemberLists(IPOUVisitor& visitor) override;
    bool IsFBType() const override { return true; }
    int32_t GetIdClass() const override { return kIdClassFB; }
    const char* GetKindAbbreviation() const override;
    bool HasExtensibleParameters() const override;
    ObjTypeCompilerData* CreateCompilerData() override;

protected:
    // The instances, parameters and variables copied; not the system-generated variables, the SFC
    // references or the further list.
    FBType(const FBType& other);
    FBType(const char* ident, uint32_t extraLists);
};
