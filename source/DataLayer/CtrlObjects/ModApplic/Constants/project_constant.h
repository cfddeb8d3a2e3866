#pragma once
// Project constants: named values that applications use in their code. Libraries supply defaults,
// the project may override them or define constants of its own. The project holds one tree, rooted
// in a ProjectConstantRoot, into which every library's defaults and the project's overrides are
// merged, each library value remembering its library. A group is a constant that has children.

#include "runtime/base/clock_values.h"
#include "runtime/base/ident.h"
#include "runtime/system/objects/value_type.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include <mutex>

class CString;
class LibraryUnit;
class ObjType;
class ProjConstLibraryRef;
struct CountedString;

inline constexpr int32_t kProjectConstantOverrideMax = 140;

class IProjectConstant : public HeapObj {
public:
    ~IProjectConstant() override = default;
    virtual ProjConstLibraryRef* FindLibraryValue(const LibraryUnit* library) const = 0;
    virtual ProjConstLibraryRef* FirstLibraryValue() const = 0;
    virtual bool HasDifferentDefaultValues() const = 0;
    virtual bool HasDifferentTypes(bool includeOverride) const = 0;
    virtual void CopyLibraryValue(const LibraryUnit* fromLibrary, LibraryUnit* toLibrary) = 0;
    virtual IProjectConstant* FirstChild() const = 0;
    virtual IProjectConstant* FindByPath(const CountedString* path) const = 0;
    virtual IProjectConstant* FindChild(const char* name) const = 0;
    virtual void AddChild(IProjectConstant* constant) = 0;
    virtual void GetNameText(CString& text) const = 0;
    virtual void GetName(char* name) const = 0;
    virtual void SetNameText(const CString& text) = 0;
    virtual void SetName(const char* name) = 0;
    virtual void GetFullNameText(CString& text) const = 0;
    virtual void GetFullName(pString path) const = 0;
    virtual void GetValue(TaggedValue& value) = 0;
    virtual void SetValue(TaggedValue& value) = 0;
    virtual void SetValueCopy(const TaggedValue& value) = 0;
    virtual const CountedString* GetOverrideValue() const = 0;
    virtual void SetOverrideValue(CountedString* text) = 0;
    virtual void SetLibraryValue(LibraryUnit* library, const CountedString* text, const char* type) = 0;
    virtual int32_t GetLibraryValueCount() const = 0;
    virtual void RemoveLibraryValue(const LibraryUnit* library) = 0;
    virtual const CountedString* GetLibraryValueText(const LibraryUnit* library) const = 0;
    virtual void SetType(const char* type, LibraryUnit* library) = 0;
    virtual void GetType(char* type, const LibraryUnit* library) = 0;
    virtual void SetChangeTime(const TimeValue& time, LibraryUnit* library) = 0;
    virtual TimeValue GetChangeTime(const LibraryUnit* library) = 0;
    virtual IProjectConstant* GetParent() const = 0;
    virtual bool IsGroup() const = 0;
    virtual IProjectConstant* FindFirstWithLibraryValue(const LibraryUnit* library) const = 0;
    virtual bool HasNoLibraryValues() const = 0;
    virtual IProjectConstant* FindFirstOverridden() const = 0;
    virtual void RemoveLibraryValuesInTree(const LibraryUnit* library) = 0;
    virtual void PurgeConstantsWithoutLibraryValues() = 0;
    virtual void RemoveLibrary(const LibraryUnit* library) = 0;
    virtual void ResetValues(const LibraryUnit* library) = 0;
    virtual void ClearOverrides(const LibraryUnit* library) = 0;
    virtual void ClearAllOverrides() = 0;
    virtual ObjType* GetTypeObject() const = 0;
    virtual void SetTypeObject(ObjType* object) = 0;
    virtual void TouchChangeTimes(bool touchOverrides, const LibraryUnit* library, bool& overrideTouched,
                                  bool& libraryTouched) = 0;
    virtual void DropTypeObjects() = 0;
    virtual void MergeLibraryValues(IProjectConstant* source, LibraryUnit* library) = 0;
    virtual void MergeOverrides(IProjectConstant* source) = 0;
    virtual void Printout() = 0;
    virtual IProjectConstant* FindByTypeObject(const ObjType* object) const = 0;
    virtual IProjectConstant* CreateChild(const CString& name) = 0;
    virtual void DeleteChild(IProjectConstant*& child) = 0;
};

class ProjectConstant : public IProjectConstant {
public:
    MODEL_HEAP_ALLOCATION(vProjectConstant)
    explicit ProjectConstant(const char* name);
    ~ProjectConstant() override;
    ProjectConstant(const ProjectConstant&) = delete;
    ProjectConstant& operator=(const ProjectConstant&) = delete;

    ProjConstLibraryRef* FindLibraryValue(const LibraryUnit* library) const override;
    ProjConstLibraryRef* FirstLibraryValue() const override;
    bool HasDifferentDefaultValues() const override;
    bool HasDifferentTypes(bool includeOverride) const override;
    void CopyLibraryValue(const LibraryUnit* fromLibrary, LibraryUnit* toLibrary) override;
    IProjectConstant* FirstChild() const override;
    // Names joined by full stops; null for an empty path or a missing component.
    IProjectConstant* FindByPath(const CountedString* path) const override;
    IProjectConstant* FindChild(const char* name) const override;
    // Takes the constant out of any list and inserts it in natural name order.
    void AddChild(IProjectConstant* constant) override;
    void GetNameText(CString& text) const override;
    void GetName(char* name) const override;
    void SetNameText(const CString& text) override;
    void SetName(const char* name) override;
    // The dotted path from below the project's root.
    void GetFullNameText(CString& text) const override;
    void GetFullName(pString path) const override;
    // The effective value; the record shares the cached payload.
    void GetValue(TaggedValue& value) override;
    // Takes the record over, payload included.
    void SetValue(TaggedValue& value) override;
    void SetValueCopy(const TaggedValue& value) override;
    const CountedString* GetOverrideValue() const override { return override_; }
    // Takes the text over; null removes the override.
    void SetOverrideValue(CountedString* text) override;
    void SetLibraryValue(LibraryUnit* library, const CountedString* text, const char* type) override;
    int32_t GetLibraryValueCount() const override;
    void RemoveLibraryValue(const LibraryUnit* library) override;
    const CountedString* GetLibraryValueText(const LibraryUnit* library) const override;
    void SetType(const char* type, LibraryUnit* library) override;
    void GetType(char* type, const LibraryUnit* library) override;
    void SetChangeTime(const TimeValue& time, LibraryUnit* library) override;
    TimeValue GetChangeTime(const LibraryUnit* library) override;
    IProjectConstant* GetParent() const override { return parent_; }
    bool IsGroup() const override { return children_ != nullptr; }
    IProjectConstant* FindFirstWithLibraryValue(const LibraryUnit* library) const override;
    bool HasNoLibraryValues() const override;
    IProjectConstant* FindFirstOverridden() const override;
    void RemoveLibraryValuesInTree(const LibraryUnit* library) override;
    void PurgeConstantsWithoutLibraryValues() override;
    void RemoveLibrary(const LibraryUnit* library) override;
    void ResetValues(const LibraryUnit* library) override;
    void ClearOverrides(const LibraryUnit* library) override;
    void ClearAllOverrides() override;
    ObjType* GetTypeObject() const override { return typeObject_; }
    void SetTypeObject(ObjType* object) override { typeObject_ = object; }
    void TouchChangeTimes(bool touchOverrides, const LibraryUnit* library, bool& overrideTouched,
                          bool& libraryTouched) override;
    void DropTypeObjects() override;
    void MergeLibraryValues(IProjectConstant* source, LibraryUnit* library) override;
    void MergeOverrides(IProjectConstant* source) override;
    void Printout() override;
    IProjectConstant* FindByTypeObject(const ObjType* object) const override;
    IProjectConstant* CreateChild(const CString& name) override;
    void DeleteChild(IProjectConstant*& child) override;

private:
    ProjConstLibraryRef* FindOrCreateLibraryValue(LibraryUnit* library);
    void DeleteTypeObject();
    void InvalidateValue();
    IProjectConstant* FindOrAddChild(const char* name, bool& existed);
    void DeleteChildren();

    char name_[kIdentLength];
    CountedString* override_ = nullptr;
    TaggedValue value_;
    char overrideType_[kIdentLength];
    TimeValue changeTime_{};
    IProjectConstant* parent_ = nullptr;
    void* children_ = nullptr;
    ObjType* typeObject_ = nullptr;
    void* libraryValues_ = nullptr;
};

// The project's one tree: reset and merges hold its mutex (a failed lock throws std::system_error).
class ProjectConstantRoot final : public ProjectConstant {
public:
    ProjectConstantRoot() : ProjectConstant("") {}
    ~ProjectConstantRoot() override = default;

    void ResetValues(const LibraryUnit* library) override;
    void MergeLibraryValues(IProjectConstant* source, LibraryUnit* library) override;
    void MergeOverrides(IProjectConstant* source) override;

private:
    std::mutex mutex_;
};
