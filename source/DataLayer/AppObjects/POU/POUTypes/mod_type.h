#pragma once
// The base of control-module and diagram types.

#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

class ModType : public POUType {
public:
    ~ModType() override;

    bool IsModType() const override { return true; }
    bool IsInstantiable() const override { return !nonInstantiable_; }
    bool IsNonInstantiable() const override { return nonInstantiable_; }
    void SetNonInstantiable(bool on) override { nonInstantiable_ = on; }
    void VisitMemberLists(IPOUVisitor& visitor) override;
    ObjTypeCompilerData* CreateCompilerData() override;

    // A control-module instance of the type by identifier (IdentEqual), or by a text turned into an
    // identifier first; null when none.
    CMInst* FindSubModule(const char* ident) const;
    CMInst* FindSubModuleByText(const CString& text) const;

    // The module's object, a heap object the type owns (copied and deleted through the object
    // operations).
    void* GetModuleObject() const { return moduleObject_; }
    void SetModuleObject(void* object) { moduleObject_ = object; }

protected:
    ModType(const char* ident, uint32_t lists);
    // The module object and the instances, parameters and variables copied; not the system-generated
    // variables, SFC references or further list; instantiable.
    ModType(const ModType& other);

private:
    bool nonInstantiable_ = false;
    void* moduleObject_ = nullptr;
};
