#pragma once
// The small model the tests of object operations, references and paths share: an application with a
// root module instance, and stand-ins for the picture editor, the online layer and the project model's
// unit context that record what the model asks of them.

#include "runtime/base/heap.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace model_fixture {

// Pictures are heap elements whose handler records each code with the picture's tag; 4 as a picture's
// answer stops a walk.
struct PictureRecord {
    int32_t tag;
    uint32_t answer;
};
void* NewPicture(int32_t tag, uint32_t answer = 0);
// The codes pictures received, as "tag:code" texts in order.
std::vector<std::string>& PictureLog();
void RegisterPictureHandler();

class RecordingPictureEditor : public IModulePictureOperations {
public:
    RecordingPictureEditor() { SetModulePictureOperations(this); }
    ~RecordingPictureEditor() override { SetModulePictureOperations(nullptr); }
    void SecondPicturePass(void* picture, int32_t code, void*, uint32_t*) override;
    void TypePictureOperation(CMType& type, int32_t code, void* argument, uint32_t* result) override;
    void* DefaultObject() override { return defaultObject; }
    void MarkPictureTouched(void*) override { ++touched; }
    bool GetPictureExtent(CMInst&, int32_t frameMode, PictureExtent& out) override {
        lastFrameMode = frameMode;
        out = extent;
        return true;
    }
    void SaveGraphicsState() override { ++saves; }
    void RestoreGraphicsState() override { ++restores; }
    bool IsForwarding() override { return forwarding; }

    void* defaultObject = nullptr;
    int touched = 0;
    int saves = 0;
    int restores = 0;
    int32_t lastFrameMode = -1;
    bool forwarding = false;
    PictureExtent extent;
};

class FakeOnline : public IOnlineHandleServices {
public:
    FakeOnline() { SetOnlineHandleServices(this); }
    ~FakeOnline() override { SetOnlineHandleServices(nullptr); }
    bool IsOnline() override { return online; }
    uint16_t GetCurrentInstanceHandle() override { return current; }
    void SetCurrentInstanceHandle(uint16_t handle, const char* source, int32_t) override {
        current = handle;
        sources.emplace_back(source);
    }
    uint16_t GetBaseHandle(ObjInst& instance) override { return Lookup(baseHandles, &instance); }
    uint16_t GetInstanceHandle(ObjInst& instance) override { return Lookup(handles, &instance); }
    int32_t GetHandleCount(ObjType& type) override { return Lookup(counts, &type); }
    int32_t GetLayoutWord(ObjInst& instance, int32_t index) override {
        return Lookup(layoutWords, std::make_pair(static_cast<void*>(&instance), index));
    }
    void RequestOnlineRefresh(SourceCodeUnit*) override { ++refreshes; }

    template <class Map, class Key> static typename Map::mapped_type Lookup(const Map& map, const Key& key) {
        auto it = map.find(key);
        return it != map.end() ? it->second : typename Map::mapped_type{};
    }

    bool online = false;
    uint16_t current = 0;
    std::vector<std::string> sources;
    std::map<void*, uint16_t> baseHandles;
    std::map<void*, uint16_t> handles;
    std::map<void*, int32_t> counts;
    std::map<std::pair<void*, int32_t>, int32_t> layoutWords;
    int refreshes = 0;
};

// Units are pou_test::FakeUnit; an application has a root module instance.
class FakeUnitContext : public IModelUnitContext {
public:
    FakeUnitContext() { SetModelUnitContext(this); }
    ~FakeUnitContext() override { SetModelUnitContext(nullptr); }
    SourceCodeUnit* GetActiveProgramUnit() override { return active; }
    void SetActiveProgramUnit(SourceCodeUnit* unit) override { active = unit; }
    void SetActiveApplication(SourceCodeUnit* unit) override {
        active = unit;
        ++applicationActivations;
    }
    ProgInst* GetActiveProgramInstance() override { return program; }
    void SetActiveProgramInstance(ProgInst* instance) override { program = instance; }
    bool IsApplication(const SourceCodeUnit* unit) override { return roots.count(unit) != 0; }
    CMInst* GetRootModule(const SourceCodeUnit* unit) override {
        auto it = roots.find(unit);
        return it != roots.end() ? it->second : nullptr;
    }
    SourceCodeUnit* FindUnitByName(const char* name) override {
        for (auto& [text, unit] : byName)
            if (text == name)
                return unit;
        return nullptr;
    }
    SourceCodeUnit* GetSystemLibrary() override { return nullptr; }
    void AddTypeToApplication(SourceCodeUnit*, ObjType* type) override { added.push_back(type); }
    void RebuildObjectStructWithUsers(SourceCodeUnit*) override { ++rebuilds; }
    bool IsProtectedAndNotOverridden(const ObjType& type) override { return type.IsProtected(); }

    SourceCodeUnit* active = nullptr;
    ProgInst* program = nullptr;
    int applicationActivations = 0;
    std::map<const SourceCodeUnit*, CMInst*> roots;
    std::map<std::string, SourceCodeUnit*> byName;
    std::vector<ObjType*> added;
    int rebuilds = 0;
};

// An application "App" with its root module instance and root module type, known to the unit context.
struct SmallApplication {
    explicit SmallApplication(FakeUnitContext& context);
    ~SmallApplication();
    SmallApplication(const SmallApplication&) = delete;
    SmallApplication& operator=(const SmallApplication&) = delete;

    // A control-module instance with a single module type of its own in the holder.
    CMInst* AddModule(ObjType* holder, const char* name);

    pou_test::FakeUnit unit;
    RootModType* rootType;
    CMInst* root;
};

} // namespace model_fixture
