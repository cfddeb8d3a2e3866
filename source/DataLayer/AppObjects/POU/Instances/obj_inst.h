#pragma once
// The base of everything declared inside a type: variables, parameters, components, communication
// variables, system-generated variables and POU instances. An instance lies in one member list of its
// holding type and is bound to the type it is an instance of, whose chain of instances it joins. An
// instance of a single type also owns that type.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"

#include <cstdint>

class IPOUVisitor;
class ObjType;
class ObjInstCompilerData;

// Access levels and force levels of instances (indices of their texts).
inline constexpr int32_t kAccessReadOnly = 4;
inline constexpr int32_t kForceNone = 0;
inline constexpr int32_t kForceForce = 1;

class ObjInst : public HeapObj {
public:
    // From a 32-character identifier: unbound, without holding type, blank type name.
    explicit ObjInst(const char* ident);
    ObjInst& operator=(const ObjInst&) = delete;
    ~ObjInst() override;

    // An unbound copy without holding type; null when the class refuses to be copied.
    virtual ObjInst* Clone() const = 0;
    virtual void* Accept(IPOUVisitor& visitor) = 0;

    // Kind tests: true for the class and its bases' tests, except that a program instance is not a
    // function-block instance here.
    virtual bool IsPOUInst() const { return false; }
    virtual bool IsProgInst() const { return false; }
    virtual bool IsModInst() const { return false; }
    virtual bool IsCMInst() const { return false; }
    virtual bool IsDiagramInst() const { return false; }
    virtual bool IsFBInst() const { return false; }
    virtual bool IsDataInst() const { return false; }
    virtual bool IsExternalVar() const { return false; }
    virtual bool IsVariable() const { return false; }
    virtual bool IsUserDefVar() const { return false; }
    virtual bool IsSysGenVar() const { return false; }
    virtual bool IsCompGenVar() const { return false; }
    virtual bool IsSeqGenVar() const { return false; }
    virtual bool IsGraphGenVar() const { return false; }
    virtual bool IsDefGenVar() const { return false; }
    virtual bool IsLitGenVar() const { return false; }
    virtual bool IsProjGenVar() const { return false; }
    virtual bool IsFDCompGenVar() const { return false; }
    virtual bool IsSTBatchGenVar() const { return false; }
    virtual bool IsCommunicationVariable() const { return false; }
    virtual bool IsParameter() const { return false; }
    virtual bool IsStructComponent() const { return false; }
    virtual bool IsArrayComponent() const { return false; }
    virtual bool IsAliasComponent() const { return false; }

    // 0 data instances, 1 control-module, 2 diagram, 3 function-block, 4 program instances.
    virtual int32_t GetIdClass() const = 0;
    virtual bool IsOfInstantiableType() const { return false; }
    // Without type, or of a type whose sub-kind is 0, 1 or 2.
    bool HasPlainSubKind() const;
    virtual void GetNameString(pString text) const;
    virtual void GetIdent(char* ident) const;
    // Marks the instance's place in its holder as not yet allocated.
    virtual void ResetAllocation() = 0;
    // The data words the instance occupies.
    virtual int32_t GetDataSize() const;
    virtual bool NeedsStorage() const { return true; }
    virtual ObjInstCompilerData* CreateCompilerData() = 0;
    // The declared string length; 40 when none is declared.
    virtual int32_t GetStringLength() const { return 40; }
    virtual bool HasStringLength() const { return false; }

    // The type the instance is bound to, and the move from one type's chain to another's (null
    // unbinds).
    ObjType* GetType() const { return type_; }
    void SetType(ObjType* type);
    // Binds by object: blanks the type name, makes the type the directly bound one, records its GUID.
    void BindType(ObjType* type);
    // A new type reference by name (or a new qualifying unit), resolved again at the next placement:
    // a directly bound reusable type is forgotten.
    void SetTypeName(const char* ident);
    void SetTypeUnitName(const char* ident);
    // The type whose member list holds the instance; the list operations set it. A new holding type
    // takes the instance out of the old one's member index.
    ObjType* GetHoldingType() const { return holdingType_; }
    void SetHoldingType(ObjType* type);
    ObjInst* NextInChain() const { return next_; }
    ObjInst* PrevInChain() const { return prev_; }

    // The single type that the instance owns (or the type it was bound to directly). Setting one binds
    // the instance to it: an owned single type always has its instance in its chain.
    ObjType* GetSingleType() const { return singleType_; }
    void SetSingleType(ObjType* type);

    // The own name; the root instance answers its application's name.
    CString GetName() const;
    // The holder type's qualified name, ".", the own name (the own name alone without holder).
    CString GetFullInstanceName() const;
    // The holder type's qualified full name, ".", the own name.
    CString GetQualifiedInstanceName() const;
    // The bound type's qualified full name; for an unbound instance or one bound to a placeholder
    // the stored type reference (GetTypeRefName).
    CString GetTypeName() const;
    // The stored type name, with the stored unit name and "." in front when there is one.
    CString GetTypeRefName() const;
    void GetTypeNames(CString* unitText, CString* name) const;
    // The bound type's identifier (a single type's: its single instance's), else the stored one.
    void GetTypeIdent(char* ident) const;
    CString GetTypeDisplayName() const;
    // The whole description, and its first part.
    CString CopyDescription() const;
    void GetDescriptionString(pString text) const;
    // The name under which the member index finds the instance.
    virtual CString GetIndexName() const { return GetName(); }
    const char* OwnIdent() const { return name_; }
    void SetIdent(const char* ident);

    const void* GetDescription() const { return description_; }
    void SetDescription(void* text);
    void* DuplicateDescription() const;

    // The type reference as declared: the type's name and the unit that qualifies it (blank for the
    // own unit).
    const char* GetTypeNameIdent() const { return typeName_; }
    void SetTypeNameIdent(const char* ident);
    const char* GetTypeQualifierIdent() const { return typeQualifier_; }
    void SetTypeQualifierIdent(const char* ident);
    const GUID& GetBoundTypeGUID() const { return boundTypeGuid_; }
    void SetBoundTypeGUID(const GUID& guid) { boundTypeGuid_ = guid; }

    int32_t GetAccessLevel() const { return accessLevel_; }
    void SetAccessLevel(int32_t level) { accessLevel_ = level; }
    int32_t GetForceLevel() const { return forceLevel_; }
    void SetForceLevel(int32_t level) { forceLevel_ = level; }
    uint8_t GetSpareFlag() const { return spareFlag_; }
    void SetSpareFlag(uint8_t value) { spareFlag_ = value; }

    // The cached compiler-data companion, created on first use.
    ObjInstCompilerData* GetCompilerData();
    ObjInstCompilerData* PeekCompilerData() const { return compilerData_; }

protected:
    // Name, type reference, levels and a duplicated description; unbound, except to the clone of an
    // owned single type.
    ObjInst(const ObjInst& other);
    // The kind-specific defaults an instance takes from a type it is being bound to.
    virtual void AdjustToType(ObjType*) {}
    // The bound type's instance size, 0 without type.
    int32_t TypeSize() const;

private:
    friend class ObjType;

    char name_[kIdentLength];
    void* description_ = nullptr;
    ObjType* type_ = nullptr;
    ObjType* holdingType_ = nullptr;
    uint8_t spareFlag_ = 0;
    char typeName_[kIdentLength];
    char typeQualifier_[kIdentLength];
    ObjType* singleType_ = nullptr;
    ObjInst* next_ = nullptr;
    ObjInst* prev_ = nullptr;
    GUID boundTypeGuid_;
    int32_t accessLevel_ = kAccessReadOnly;
    int32_t forceLevel_ = kForceNone;
    ObjInstCompilerData* compilerData_ = nullptr;
};
