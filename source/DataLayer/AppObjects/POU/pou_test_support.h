#pragma once
// What the model's tests share: the modules the model stands on set up once, identifiers from texts,
// and a stand-in for the project model's units.

#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CMInst;
class ObjInst;
class ObjType;
class POUType;
class Signal;
class SingleModType;

namespace pou_test {

// A 32-character identifier from a text.
struct Id {
    explicit Id(const char* text) { TextToIdent(chars, text); }
    operator const char*() const { return chars; }
    char chars[kIdentLength];
};

// Model objects deleted through their virtual destructors at the end of a test.
struct ModelDeleter {
    void operator()(ObjType* type) const;
    void operator()(ObjInst* instance) const;
    void operator()(Signal* signal) const;
};
template <class T> using Ptr = std::unique_ptr<T, ModelDeleter>;
template <class T> Ptr<T> Make(const char* name) {
    return Ptr<T>(new T(Id(name)));
}

// The names on the model's name stack, bottom first.
std::vector<std::string> NameStackNames();

// A control-module instance named name, with a single module type of its own, in the holder's
// control-module instances; returns the single type.
SingleModType* AddSubModule(POUType* holder, const char* name);

class ModelEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InitHeap();
        InitStrings();
        InitSuperStrings();
        InitPOUModelObjects();
    }
};

// The reservation part of a stand-in unit: it answers permissions from a table.
class FakeUnitReservable : public Reservable {
public:
    void GetReservationName(CString& name) const override { name = "unit"; }
    Reservable* GetReservationOwner() override { return this; }
    bool HasPermission(int32_t operation) override { return allowed.count(operation) != 0; }
    void GetGUID(GUID& guid) const override { guid = GUID{}; }
    bool IsReservable() const override { return true; }
    bool HasOwnReservation() const override { return true; }

    std::map<int32_t, bool> allowed;
};

// A stand-in for a library or application: the model sees it only as an opaque unit pointer.
struct FakeUnit {
    CString name = "App";
    bool systemLibrary = false;
    int changes = 0;
    FakeUnitReservable reservable;
    SourceCodeUnit* AsUnit() { return reinterpret_cast<SourceCodeUnit*>(this); }
};

inline FakeUnit* Fake(const SourceCodeUnit* unit) {
    return reinterpret_cast<FakeUnit*>(const_cast<SourceCodeUnit*>(unit));
}

// Unit services over FakeUnit; registered for the life of the object.
class FakeUnitServices : public IModelUnitServices {
public:
    FakeUnitServices() { SetModelUnitServices(this); }
    ~FakeUnitServices() override { SetModelUnitServices(nullptr); }

    CString GetName(const SourceCodeUnit* unit) override { return Fake(unit)->name; }
    CString GetSourceCodePath(const SourceCodeUnit* unit) override {
        return "Projects/A_" + Fake(unit)->name;
    }
    CString GetPrefixedFileName(const SourceCodeUnit* unit) override { return "A_" + Fake(unit)->name; }
    CString GetFileName(const SourceCodeUnit* unit) override { return Fake(unit)->name + "-1-0-0"; }
    CString GetQualifier(const SourceCodeUnit* unit) override { return Fake(unit)->name; }
    Reservable* GetReservable(SourceCodeUnit* unit) override { return &Fake(unit)->reservable; }
    bool IsSystemLibrary(const SourceCodeUnit* unit) override { return Fake(unit)->systemLibrary; }
    void MarkChanged(SourceCodeUnit* unit) override { ++Fake(unit)->changes; }
    const char* GetApplicationFileExtension() override { return "app"; }
    ObjType* FindDataTypeInScope(const char* ident) override {
        auto it = dataTypes.find(std::string(ident, kIdentLength));
        return it != dataTypes.end() ? it->second : nullptr;
    }

    std::map<std::string, ObjType*> dataTypes;
};

} // namespace pou_test
