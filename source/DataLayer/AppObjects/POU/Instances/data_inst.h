#pragma once
// Instances that hold data: variables, parameters, communication variables and the components of
// structures and arrays. Their initial value, value text and attributes come from the declaration.

#include "runtime/system/objects/value_type.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"

// Attribute bits of data instances.
inline constexpr uint32_t kAttrConstant = 0x002;      // also every variable generated for a project constant
inline constexpr uint32_t kAttrDoubleSize = 0x004;    // the "state" attribute: the data takes twice the words
inline constexpr uint32_t kAttrCommunication = 0x020; // every communication variable
inline constexpr uint32_t kAttrIO = 0x100;            // parameters and the instances of hardware I/O types
inline constexpr uint32_t kAttrReverse = 0x800;       // a reverse structure component

// Authentication levels.
inline constexpr int32_t kAuthNone = 0;
inline constexpr int32_t kAuthReauthenticate = 1;
inline constexpr int32_t kAuthDouble = 2;

// Whether a type is one of the hardware I/O types.
bool IsIOType(const ObjType* type);

class DataInst : public ObjInst {
public:
    explicit DataInst(const char* ident);
    ~DataInst() override;

    bool IsDataInst() const override { return true; }
    int32_t GetIdClass() const override { return 0; }
    void ResetAllocation() override;
    int32_t GetDataSize() const override;
    int32_t GetStringLength() const override { return stringLength_ >= 0 ? stringLength_ : 40; }
    bool HasStringLength() const override { return stringLength_ >= 0; }
    ObjInstCompilerData* CreateCompilerData() override;

    // The passing and direction tests of parameters; every other data instance answers false, and
    // holds its value itself.
    virtual bool IsValueKind() const { return true; }
    virtual bool IsInput() const { return false; }
    virtual bool IsOutput() const { return false; }
    virtual bool IsInOutByReference() const { return false; }
    virtual bool IsPlainModuleVariable() const { return false; }
    virtual bool IsModuleInput() const { return false; }
    virtual bool IsModuleOutput() const { return false; }
    virtual bool IsModuleInOut() const { return false; }
    virtual bool IsModuleInOutVariant() const { return false; }
    virtual bool IsByReference() const { return false; }
    virtual bool IsModuleKind() const { return false; }
    virtual void SetUsed(bool) {}
    // Stores a text as the name.
    virtual void SetNameFromText(const char* text);

    // "unspecified", "in", "out", "in_out" or an empty text, from the tests above.
    CString GetDirectionString() const;

    // The initial value; the instance owns a string it holds.
    const TaggedValue& GetInitialValue() const { return initialValue_; }
    void SetInitialValue(const TaggedValue& value); // copied
    const CountedString* GetValueText() const { return valueText_; }
    void SetValueText(const char* text); // null clears it
    uint32_t GetAttributes() const { return attributes_; }
    void SetAttributes(uint32_t bits) { attributes_ = bits; }
    int32_t GetAuthenticationLevel() const { return authLevel_; }
    void SetAuthenticationLevel(int32_t level) { authLevel_ = level; }
    int32_t GetBatchFlag() const { return batchFlag_; }
    void SetBatchFlag(int32_t flag) { batchFlag_ = flag; }
    bool GetDisplayValue() const { return displayValue_; }
    void SetDisplayValue(bool on) { displayValue_ = on; }
    const CString& GetReadPermission() const { return readPermission_; }
    void SetReadPermission(const CString& text) { readPermission_ = text; }
    const CString& GetWritePermission() const { return writePermission_; }
    void SetWritePermission(const CString& text) { writePermission_ = text; }
    void SetStringLength(int32_t length) { stringLength_ = length; }

    // Attribute setters (Instances/data_attributes.cpp): each stores its bit and answers the bit's new
    // state; every one, and the getter of the I/O mark, also marks an instance of an I/O type.
    bool SetHidden(bool on);
    bool SetConstant(bool on);
    bool SetState(bool on);
    bool SetRetain(bool on);
    bool SetNoSort(bool on);
    bool SetIOMark(bool on);
    void SetAttributeWord(uint32_t bits);
    bool GetIOMark();
    // Kinds 0, 1 and 3 are plain, 2 a state and 4 a constant declaration; the value becomes the
    // initial value and its text the value text.
    void SetDeclarationKind(int32_t kind, const TaggedValue& value);

protected:
    DataInst(const DataInst& other);

private:
    TaggedValue initialValue_{kValUndefined, {}};
    pString valueText_ = nullptr;
    uint32_t attributes_ = 0;
    int32_t authLevel_ = kAuthNone;
    int32_t batchFlag_ = 0;
    bool displayValue_ = false;
    CString readPermission_;
    CString writePermission_;
    int32_t stringLength_ = -1;
};

// A copy of a tagged value; a string, duration or time value gets its own counted string.
TaggedValue DuplicateTaggedValue(const TaggedValue& value);
// Frees the string a tagged value owns and leaves the empty value.
void FreeTaggedValue(TaggedValue& value);
