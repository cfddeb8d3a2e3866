#pragma once
// The fixture of the tests of operations on units: a real project in memory made the current
// project, the frame's interfaces answered from the real units, and a central storage of plain
// records that says what it was asked to write and can be made to fail.

#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/text/simple_name.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/instance_paths.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/model_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_model_module.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace oiunits {

class RealUnitsModel : public OIProjectModel {
public:
    bool userAllowed = true;
    bool readOnlyIfNotReserved = false;

    FileOrganizationUnit* GetProject() override { return CurrentProject; }
    bool HasAccessControl() override { return true; }
    bool UserAllowed(FileOrganizationUnit*, int32_t) override { return userAllowed; }
    int32_t GetEnvironmentType() override { return 0; }
    bool IsReadOnlyIfNotReserved() override { return readOnlyIfNotReserved; }
    void SetAutomationCallActive(bool) override {}
    void ClearSystemOperationError() override {}
    bool HasSystemOperationError() override { return false; }
    bool IsOpen(FileOrganizationUnit* unit) override { return unit->IsOpen(); }
    bool IsProtectionLocked(FileOrganizationUnit*) override { return false; }
    CString GetProtectionText(SourceCodeUnit*) override { return CString(); }
    FileOrganizationUnit* AsFileOrganizationUnit(SourceCodeUnit* unit) override;
    bool IsProtectedAndNotOverridden(ObjType*) override { return false; }
    Reservable* GetReservable(FileOrganizationUnit* unit) override { return unit; }
    SourceCodeUnit* FindSourceCodeUnitByName(const CString&) override { return nullptr; }
    SourceCodeUnit* FindApplicationByName(const CString&) override { return nullptr; }
    ControlSystem* FindControllerByName(const CString&) override { return nullptr; }
    bool IsApplication(SourceCodeUnit*) override { return false; }
    ObjType* GetRootModType(SourceCodeUnit*) override { return nullptr; }
    ObjInst* GetRootMod(SourceCodeUnit*) override { return nullptr; }
    ObjInst* FindProgram(SourceCodeUnit*, const char*) override { return nullptr; }
    ObjInst* FindDiagram(SourceCodeUnit*, const char*) override { return nullptr; }
    ObjType* FindObjTypeLocal(SourceCodeUnit*, const char*, int32_t) override { return nullptr; }
    TypeDefs* GetTypeDefs(SourceCodeUnit*) override { return nullptr; }
    ObjType* FindObjTypeByPath(SourceCodeUnit*, const CString&) override { return nullptr; }
    ObjType* ResolveObjectPath(const CString&, SourceCodeUnit*, CString&, HRESULT&) override {
        return nullptr;
    }
    CString GetFullTypePath(const ObjType* type) override { return SCUtility::GetFullTypePath(type, false); }
};

// The real project's units answer the look-ups: control modules by their dotted names below an
// application's root module.
class RealLookupsModel : public RealUnitsModel {
public:
    SourceCodeUnit* FindSourceCodeUnitByName(const CString& name) override {
        return ::FindSourceCodeUnitByName(name);
    }
    SourceCodeUnit* FindApplicationByName(const CString& name) override {
        return ::FindApplicationByName(name);
    }
    bool IsApplication(SourceCodeUnit* unit) override { return unit->IsApplicationUnit(); }
    ObjType* GetRootModType(SourceCodeUnit* unit) override {
        return unit->IsApplicationUnit() ? static_cast<ApplicationUnit*>(unit)->GetRootModType() : nullptr;
    }
    ObjInst* GetRootMod(SourceCodeUnit* unit) override {
        return unit->IsApplicationUnit() ? static_cast<ApplicationUnit*>(unit)->GetRootModule() : nullptr;
    }
    ObjInst* FindProgram(SourceCodeUnit* unit, const char* ident) override {
        return unit->IsApplicationUnit() ? static_cast<ApplicationUnit*>(unit)->FindProgram(ident) : nullptr;
    }
    ObjType* FindObjTypeLocal(SourceCodeUnit* unit, const char* ident, int32_t kind) override {
        return unit->FindObjTypeLocal(ident, kind);
    }
    ObjType* FindObjTypeByPath(SourceCodeUnit* unit, const CString& path) override {
        ObjType* type = GetRootModType(unit);
        CStringArray items;
        SplitPathItems(path, items);
        for (const CString& item : items) {
            ObjInst* member = type != nullptr ? type->FindMember(oitest::Id(item.str().c_str())) : nullptr;
            type = member != nullptr && member->IsCMInst() ? member->GetType() : nullptr;
        }
        return type;
    }
};

// Reservations by owner: nobody holds a unit until the test says so.
class RealUnitsStorage : public OIStorageServices {
public:
    std::map<Reservable*, OIReservationState> states;
    std::map<Reservable*, CString> holders;
    CString errorText;

    bool CheckStorageEnvironment() override { return true; }
    void SetOpenIFOperationActive(bool) override {}
    HRESULT CreateTransaction() override { return S_OK; }
    HRESULT CommitStorageTransaction() override { return S_OK; }
    CString GetStorageErrorText() override { return errorText; }
    void RefreshReservationState(FileOrganizationUnit*) override {}
    void RefreshReservationStates(const std::vector<FileOrganizationUnit*>&) override {}
    void ReserveUnit(FileOrganizationUnit* unit) override { states[unit] = OIReservationState::ReservedByMe; }
    OIReservationState GetReservationState(Reservable* owner) override {
        auto found = states.find(owner);
        return found != states.end() ? found->second : OIReservationState::NotReserved;
    }
    CString GetReservationHolder(Reservable* owner) override { return holders[owner]; }
};

// Records every write by unit name; a name in failWrites makes that write fail.
class RecordingUnitStorage : public OIUnitStorage {
public:
    std::vector<std::string> writes;
    std::map<std::string, HRESULT> failWrites;
    std::vector<std::string> storedLibraries; // "Name" of every library the central storage holds
    std::vector<OIStoredLibrary> listing;
    std::vector<OIStoredLibrary> hwListing;
    HRESULT listingResult = S_OK;
    bool withoutTransactions = true;

    HRESULT LibraryNameExists(const CString& name, bool& exists, CString&) override {
        exists = false;
        for (const std::string& stored : storedLibraries)
            exists = exists || CString(stored.c_str()).CompareNoCase(name) == 0;
        return S_OK;
    }
    HRESULT LibraryNameAndVersionExists(const CString& name, const CVersion& version, bool& exists,
                                        CString& error) override {
        return LibraryNameExists(name + " " + version.ToString(), exists, error);
    }
    HRESULT HasSeveralVersions(const CString&, bool, bool& several, CString&) override {
        several = false;
        return S_OK;
    }
    HRESULT TypesInUse(FileOrganizationUnit*, bool& inUse, CString&) override {
        inUse = false;
        return S_OK;
    }
    HRESULT ListLibraries(std::vector<OIStoredLibrary>& libraries, CString& error) override {
        libraries = listing;
        error = "The listing failed";
        return listingResult;
    }
    HRESULT ListHWLibraries(std::vector<OIStoredLibrary>& libraries, CString& error) override {
        libraries = hwListing;
        error = "The listing failed";
        return listingResult;
    }
    bool IsWithoutTransactions() override { return withoutTransactions; }
    HRESULT CreateLibrary(const CString& name, const CString&, const GUID&, const CVersion& version,
                          bool hardware, CString& error) override {
        return Record(std::string(hardware ? "create hw " : "create ") + name.str() + " " +
                          version.ToString().str(),
                      name, error);
    }
    HRESULT RenameUnitDocuments(FileOrganizationUnit* unit, const CString& oldName, const CVersion&,
                                CString& error) override {
        return Record("rename " + oldName.str() + " to " + unit->GetName().str(), unit->GetName(), error);
    }
    HRESULT WriteUnitState(FileOrganizationUnit* unit, CString& error) override {
        return Record("state " + unit->GetName().str(), unit->GetName(), error);
    }
    HRESULT WriteUnit(FileOrganizationUnit* unit, CString& error) override {
        return Record("write " + unit->GetName().str(), unit->GetName(), error);
    }
    HRESULT WriteRedefinedHWUnits(ControlSystem* controller, CString& error) override {
        return Record("write hw " + controller->GetName().str(), controller->GetName(), error);
    }
    HRESULT CreateController(const CString& name, const CString& directory, const GUID& guid, HWType* type,
                             HWType* processor, CString& error) override {
        return Record("new " + name.str() + " in " + directory.str() + " " + TypeName(type) + "/" +
                          TypeName(processor) + " " + GuidToString(guid),
                      name, error);
    }
    HRESULT PasteController(const CString& name, const GUID& guid, HWType* type, CString& error) override {
        return Record("paste " + name.str() + " " + TypeName(type) + " " + GuidToString(guid), name, error);
    }

private:
    static std::string TypeName(HWType* type) { return type != nullptr ? type->GetName().str() : "-"; }
    HRESULT Record(const std::string& what, const CString& name, CString& error) {
        auto failing = failWrites.find(name.str());
        if (failing != failWrites.end()) {
            error = "The storage refused " + CString(what.c_str());
            return failing->second;
        }
        writes.push_back(what);
        return S_OK;
    }
};

class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oitest::UseRuntimeAndEnglishTexts();
        static const bool projectModel = [] {
            InitProjectModel();
            return true;
        }();
        (void)projectModel;
        // Tests on fake units put the built-in ones back.
        RegisterProjectModelServices();
        config.AddSection("SIMPLENAMES", " bool\n word\n dword\n int\n dint\n uint\n real\n string\n time\n");
        LoadSimpleNames();
        previous = CurrentProject;
        project = new Project("Plant", "Plant");
        CurrentProject = project;
        SetOIProjectModel(&model);
        SetOIStorageServices(&storage);
        SetOIUnitStorage(&units);
        oitest::RegisterTestSchemas();
    }
    void TearDown() override {
        delete project;
        CurrentProject = previous;
        oitest::UseBuiltInModelAndStorage();
    }

    LibraryUnit* AddLibrary(const char* name, CVersion version = CVersion()) {
        auto* library = new LibraryUnit(name, "Libs");
        library->SetVersion(version);
        library->SetLoadState(1);
        library->CreateContents();
        project->InsertLibrary(library);
        return library;
    }
    ApplicationUnit* AddApplication(const char* name, CVersion version = CVersion()) {
        auto* application = new ApplicationUnit(name, "Apps");
        application->SetVersion(version);
        application->SetLoadState(1);
        application->CreateContents();
        project->InsertApplication(application);
        return application;
    }
    HWLibraryUnit* AddHWLibrary(const char* name, CVersion version = CVersion()) {
        auto* library = new HWLibraryUnit(name, "HW");
        library->SetVersion(version);
        library->SetLoadState(1);
        project->InsertHWLibrary(library);
        return library;
    }
    ControlSystem* AddController(const char* name) {
        auto* controller = new ControlSystem(name, "Ctrl");
        controller->SetLoadState(1);
        project->InsertControlSystem(controller);
        return controller;
    }
    static GUID Guid(const char* text) {
        GUID guid{};
        GuidFromString(text, &guid);
        return guid;
    }

    system_test::TestConfigFile config;
    RealUnitsModel model;
    RealUnitsStorage storage;
    RecordingUnitStorage units;
    Project* project = nullptr;
    Project* previous = nullptr;
};

inline FileOrganizationUnit* RealUnitsModel::AsFileOrganizationUnit(SourceCodeUnit* unit) {
    return unit;
}

} // namespace oiunits
