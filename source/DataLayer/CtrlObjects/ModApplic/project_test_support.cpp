#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include "platform/security/user_security.h"
#include "runtime/base/list.h"
#include "runtime/system/host/permission_manager.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_model_module.h"

#include <algorithm>
#include <utility>

namespace project_test {

namespace {

// The model's modules, the compilers' scanners that read the model's value texts, then the project
// model's, as the program sets them up.
class Environment : public pou_test::ModelEnvironment {
public:
    void SetUp() override {
        ModelEnvironment::SetUp();
        RegisterScannersWithModel();
        InitProjectModel();
    }
};

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

class RefusingSecurity final : public IUserSecurity {
public:
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = this;
        return S_OK;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT HasPermission(int32_t operation, GUID object, int32_t* allowed) override {
        const bool refusedOperation = std::find(refusedOperations.begin(), refusedOperations.end(),
                                                std::make_pair(object, operation)) != refusedOperations.end();
        *allowed =
            refusedOperation || std::find(refused.begin(), refused.end(), object) != refused.end() ? 0 : 1;
        return S_OK;
    }
    HRESULT GetUserInfo(std::u16string* user, std::u16string* display, std::u16string* account) override {
        *user = u"engineer";
        *display = u"Engineer";
        *account = u"plant\\engineer";
        return S_OK;
    }
    HRESULT IsPermissionCheckingAvailable(int32_t* available) override {
        *available = 1;
        return S_OK;
    }
    HRESULT IsAuthorized(const std::u16string&, int32_t* authorized) override {
        *authorized = 1;
        return S_OK;
    }
    HRESULT LogOverDialog(const std::u16string&, const std::u16string&, const std::u16string&,
                          std::u16string*, int32_t* success) override {
        *success = 0;
        return S_OK;
    }
    std::vector<GUID> refused;
    std::vector<std::pair<GUID, int32_t>> refusedOperations;
};

RefusingSecurity gSecurity;

} // namespace

CCO_ControllerConfig* FakeControllerServices::CreateControllerConfig(ControlSystem&, const CString&,
                                                                     const CString&) {
    ++configs;
    return reinterpret_cast<CCO_ControllerConfig*>(&configs);
}

void FakeControllerServices::DeleteControllerConfig(CCO_ControllerConfig* config) {
    if (config != nullptr)
        --configs;
}

ProjectFixture::ProjectFixture() : project(new Project("Plant", "Plant")), previous_(CurrentProject) {
    CurrentProject = project;
}

ProjectFixture::~ProjectFixture() {
    delete project;
    CurrentProject = previous_;
    AllowAllUnits();
}

namespace {

template <class Unit> Unit* Loaded(Unit* unit, const CVersion& version) {
    unit->SetVersion(version);
    unit->SetLoadState(1);
    return unit;
}

} // namespace

ApplicationUnit* ProjectFixture::AddApplication(const char* name, CVersion version) {
    auto* application = Loaded(new ApplicationUnit(name, "Apps"), version);
    application->CreateContents();
    project->InsertApplication(application);
    return application;
}

LibraryUnit* ProjectFixture::AddLibrary(const char* name, CVersion version) {
    auto* library = Loaded(new LibraryUnit(name, "Libs"), version);
    library->CreateContents();
    project->InsertLibrary(library);
    return library;
}

HWLibraryUnit* ProjectFixture::AddHWLibrary(const char* name, CVersion version) {
    auto* library = Loaded(new HWLibraryUnit(name, "HW"), version);
    project->InsertHWLibrary(library);
    return library;
}

ControlSystem* ProjectFixture::AddController(const char* name, CVersion version) {
    auto* controller = Loaded(new ControlSystem(name, "Ctrl"), version);
    project->InsertControlSystem(controller);
    return controller;
}

std::vector<std::string> NamedVersions(const void* list) {
    std::vector<std::string> names;
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        names.push_back(static_cast<FileOrganizationUnit*>(e)->GetNamedVersion().str());
    return names;
}

namespace {

// The refusing security answers from now on, with no answer cached from before.
void UseRefusingSecurity() {
    platform::security::SetUserSecuritySource([](IUserSecurity** out) {
        *out = &gSecurity;
        return S_OK;
    });
    ShutdownPermissionManager(3);
}

} // namespace

void RefuseUnits(const std::set<const FileOrganizationUnit*>& units) {
    gSecurity.refused.clear();
    for (const FileOrganizationUnit* unit : units)
        gSecurity.refused.push_back(unit->GetIdentityGUID());
    UseRefusingSecurity();
}

void RefuseOperation(const FileOrganizationUnit& unit, int32_t operation) {
    // The platform numbers the operations from 1.
    gSecurity.refusedOperations.emplace_back(unit.GetIdentityGUID(), operation + 1);
    UseRefusingSecurity();
}

void AllowAllUnits() {
    gSecurity.refused.clear();
    gSecurity.refusedOperations.clear();
    platform::security::SetUserSecuritySource(nullptr);
    ShutdownPermissionManager(3);
}

} // namespace project_test
