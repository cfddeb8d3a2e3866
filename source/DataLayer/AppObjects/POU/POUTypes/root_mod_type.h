#pragma once
// The single control-module type at the top of an application: its member lists hold the
// application's programs, diagrams and global variables.

#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"

class RootModType final : public SingleModType {
public:
    MODEL_HEAP_ALLOCATION(vRootModType)
    explicit RootModType(const char* ident);
    ~RootModType() override;

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    void VisitMemberLists(IPOUVisitor& visitor) override;
    bool IsRootModType() const override { return true; }
    // The application's file name.
    CString GetStorageBaseName() const override;
    const char* GetKindAbbreviation() const override;
    Reservable* GetReservationOwner() override;
    // Reports for itself, then a revision change on the types of its programs, diagrams and modules.
    void ReportChange(bool structural) override;
    ObjTypeCompilerData* CreateCompilerData() override;
    void* GetCommunicationVariableList() override { return nullptr; }

    uint16_t GetRootWordValue() const { return static_cast<uint16_t>(rootWord_); }
    void SetRootWordValue(uint32_t value) { rootWord_ = value & 0xFFFF; }

private:
    RootModType(const RootModType& other);

    uint32_t rootWord_ = 0;
};
