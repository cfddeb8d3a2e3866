#pragma once
// Program types: reusable ones in a unit's type container, and the single program type of one
// program instance of an application.

#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"

class ProgType : public FBType {
public:
    bool IsProgType() const override { return true; }
    int32_t GetIdClass() const override { return kIdClassProgram; }
    void VisitMemberLists(IPOUVisitor& visitor) override;
    bool IsSeparatelyReservable() const override { return false; }
    ObjTypeCompilerData* CreateCompilerData() override;

protected:
    ProgType(const char* ident, uint32_t extraLists);
    ProgType(const ProgType& other) = default;
};

class ReusableProgType final : public ProgType {
public:
    MODEL_HEAP_ALLOCATION(vReusableProgType)
    explicit ReusableProgType(const char* ident) : ProgType(ident, 0) {}

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsReusableProgType() const override { return true; }
    const char* GetKindAbbreviation() const override;

private:
    ReusableProgType(const ReusableProgType& other) = default;
};

class SingleProgType final : public ProgType {
public:
    MODEL_HEAP_ALLOCATION(vSingleProgType)
    explicit SingleProgType(const char* ident);
    ~SingleProgType() override;

    ObjType* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    void VisitMemberLists(IPOUVisitor& visitor) override;
    bool IsSingleProgType() const override { return true; }
    bool IsReusable() const override { return false; }
    const char* GetKindAbbreviation() const override;
    void SetProtected(bool) override {}
    ObjTypeCompilerData* CreateCompilerData() override;

    void* GetCommunicationVariableList() { return ListHead(MemberList::CommunicationVariables); }
    void* GetSignalList() { return ListHead(MemberList::Signals); }

private:
    SingleProgType(const SingleProgType& other);
};
