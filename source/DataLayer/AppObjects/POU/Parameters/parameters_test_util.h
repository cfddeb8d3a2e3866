#pragma once
// What the tests of parameters and commits share: a recorder of change codes and a type look-up for
// placement.

#include "runtime/base/cstring.h"
#include "runtime/base/ident.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Parameters/silent_check.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace parameters_test {

class ChangeCodes : public IChangeReportListener {
public:
    void TypeChanged(SourceCodeUnit*, ObjType* type, int32_t code) override {
        codes.push_back(code);
        types.push_back(type);
    }
    std::vector<int32_t> codes;
    std::vector<ObjType*> types;
};

// Types found by placement by name and id class, for the life of the object.
class TypeLookup {
public:
    TypeLookup() {
        Types().clear();
        SetInstanceTypeLookup(&Find);
    }
    ~TypeLookup() {
        SetInstanceTypeLookup(nullptr);
        Types().clear();
    }
    void Offer(ObjType* type) {
        CString name;
        IdentToCString(type->OwnIdent(), name);
        Types()[{name.str(), type->GetIdClass()}] = type;
    }

private:
    static std::map<std::pair<std::string, int32_t>, ObjType*>& Types() {
        static std::map<std::pair<std::string, int32_t>, ObjType*> types;
        return types;
    }
    static ObjType* Find(SourceCodeUnit*, const char* name, const char*, int32_t idClass) {
        CString text;
        IdentToCString(name, text);
        auto it = Types().find({text.str(), idClass});
        return it != Types().end() ? it->second : nullptr;
    }
};

// The check services as the compiler and the project view would see them.
class RecordingCheck : public IModelCheckServices {
public:
    RecordingCheck() { SetModelCheckServices(this); }
    ~RecordingCheck() override { SetModelCheckServices(nullptr); }
    void CompileForCheck(ObjType* type, const ModelCheckOptions& options) override {
        compiled.push_back(type);
        inProgressWhileCompiling = IsCheckInProgress();
        lastOptions = options;
    }
    void CompileForEditor(ObjType* type, bool messageFlag) override {
        editorCompiles.push_back(type);
        lastMessageFlag = messageFlag;
    }
    void ReportTypeChangedToProjectView(ObjType* type) override { reported.push_back(type); }
    void BroadcastWindowEvent(int32_t event) override { events.push_back(event); }
    void ResetResolveCounters() override { ++resets; }

    std::vector<ObjType*> compiled;
    std::vector<ObjType*> reported;
    std::vector<ObjType*> editorCompiles;
    bool lastMessageFlag = false;
    std::vector<int32_t> events;
    ModelCheckOptions lastOptions;
    bool inProgressWhileCompiling = false;
    int resets = 0;
};

// The project's units by name and its active program unit, as the project model answers them.
class UnitFinder : public IModelResolveServices {
public:
    UnitFinder() { SetModelResolveServices(this); }
    ~UnitFinder() override { SetModelResolveServices(nullptr); }
    ObjType* ResolveQualifiedTypeRef(SourceCodeUnit*, const char*, const char*, int32_t) override {
        return nullptr;
    }
    ObjType* FindObjType(SourceCodeUnit*, const char*, int32_t, bool*) override { return nullptr; }
    SourceCodeUnit* FindProjectUnit(const char*) override { return unit; }
    ObjType* FindObjTypeLocal(SourceCodeUnit*, const char*, int32_t) override { return nullptr; }
    SourceCodeUnit* ActiveProgramUnit() override { return active; }
    SourceCodeUnit* SetActiveProgramUnit(SourceCodeUnit* next) override {
        SourceCodeUnit* previous = active;
        active = next;
        return previous;
    }
    void IncResolveWarningCount() override {}
    void IncResolveErrorCount() override {}
    bool LookupProjectConstant(ObjType*, const char*, ObjType**, int32_t*, TaggedValue*) override {
        return false;
    }

    SourceCodeUnit* unit = nullptr;
    SourceCodeUnit* active = nullptr;
};

} // namespace parameters_test
