#pragma once
// The fixture of the open-interface tests: the English texts, a project model and a storage of
// plain records behind the interfaces the frame asks them through, and the carried schema with a few
// test elements, registered under both namespaces.

#include "runtime/base/cstring.h"
#include "runtime/base/ident.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class RootModType;

namespace oitest {

// A 32-character identifier from a text.
struct Id {
    explicit Id(const char* text) { TextToIdent(chars, text); }
    operator const char*() const { return chars; }
    char chars[kIdentLength];
};

// A unit of the fake project: any unit for the checks, an application or library for the look-ups.
// Every live fake unit is known by its address, so that the fake storage can tell a fake unit from
// any other reservable object it is handed (a type can be its own reservation owner).
struct FakeUnit {
    explicit FakeUnit(const char* unitName = "") : name(unitName) { Register(); }
    FakeUnit(const FakeUnit& other);
    FakeUnit& operator=(const FakeUnit& other) = default;
    ~FakeUnit();

    CString name;
    bool open = true;
    bool protectionLocked = false;
    CString protectionText;
    bool application = true;
    OIReservationState state = OIReservationState::NotReserved;
    CString holder;
    // What the storage does when asked to reserve the unit.
    bool reservable = true;
    // The reusable types of an application or library, and an application's root module.
    std::vector<ObjType*> types;
    ObjType* rootType = nullptr;
    ObjInst* rootMod = nullptr;
    // Where new data types of the unit go.
    TypeDefs* typeDefs = nullptr;

private:
    void Register();
};

inline FileOrganizationUnit* Unit(FakeUnit& unit) {
    return reinterpret_cast<FileOrganizationUnit*>(&unit);
}
inline FakeUnit* Fake(FileOrganizationUnit* unit) {
    return reinterpret_cast<FakeUnit*>(unit);
}
// The fake unit behind a reservable object; null for any other object, which is never read.
FakeUnit* FindFake(Reservable* owner);

class FakeProjectModel : public OIProjectModel {
public:
    FakeUnit project{"Project"};
    bool accessControl = false;
    bool userAllowed = true;
    int32_t environmentType = 0;
    bool readOnlyIfNotReserved = false;
    bool automationCallActive = false;
    bool systemOperationError = false;
    // Set while an automation call is active, to stand for a failing system operation.
    bool failSystemOperation = false;
    std::map<std::string, FakeUnit*> units;
    std::map<std::string, ControlSystem*> controllers;
    std::set<ObjType*> protectedTypes;

    FileOrganizationUnit* GetProject() override { return Unit(project); }
    bool HasAccessControl() override { return accessControl; }
    bool UserAllowed(FileOrganizationUnit*, int32_t) override { return userAllowed; }
    int32_t GetEnvironmentType() override { return environmentType; }
    bool IsReadOnlyIfNotReserved() override { return readOnlyIfNotReserved; }
    void SetAutomationCallActive(bool active) override;
    void ClearSystemOperationError() override { systemOperationError = false; }
    bool HasSystemOperationError() override { return systemOperationError; }
    bool IsOpen(FileOrganizationUnit* unit) override { return Fake(unit)->open; }
    bool IsProtectionLocked(FileOrganizationUnit* unit) override { return Fake(unit)->protectionLocked; }
    CString GetProtectionText(SourceCodeUnit* unit) override;
    FileOrganizationUnit* AsFileOrganizationUnit(SourceCodeUnit* unit) override;
    bool IsProtectedAndNotOverridden(ObjType* type) override { return protectedTypes.count(type) != 0; }
    Reservable* GetReservable(FileOrganizationUnit* unit) override {
        return reinterpret_cast<Reservable*>(unit);
    }
    SourceCodeUnit* FindSourceCodeUnitByName(const CString& name) override;
    SourceCodeUnit* FindApplicationByName(const CString& name) override;
    ControlSystem* FindControllerByName(const CString& name) override;
    bool IsApplication(SourceCodeUnit* unit) override;
    ObjType* GetRootModType(SourceCodeUnit* unit) override;
    ObjInst* GetRootMod(SourceCodeUnit* unit) override;
    ObjInst* FindProgram(SourceCodeUnit* unit, const char* ident) override;
    ObjInst* FindDiagram(SourceCodeUnit* unit, const char* ident) override;
    ObjType* FindObjTypeLocal(SourceCodeUnit* unit, const char* ident, int32_t kind) override;
    TypeDefs* GetTypeDefs(SourceCodeUnit* unit) override {
        return reinterpret_cast<FakeUnit*>(unit)->typeDefs;
    }
    // The first item a type of the unit or a control module of the root, the others control modules.
    ObjType* FindObjTypeByPath(SourceCodeUnit* unit, const CString& path) override;
    // As the type path, for what the look-ups hand over.
    ObjType* ResolveObjectPath(const CString& path, SourceCodeUnit* unit, CString& message,
                               HRESULT& code) override;
    // The unit's name and the type's full name, or the unit's name alone for its root module type.
    CString GetFullTypePath(const ObjType* type) override;

    // What was bound again, as "unit:request" with the request's padding dropped ("+users" when the
    // library's users were asked too), and the users a library is given.
    std::vector<std::string> rebuilds;
    std::map<SourceCodeUnit*, std::vector<SourceCodeUnit*>> libraryUsers;
    std::vector<SourceCodeUnit*> GetLibraryUsers(SourceCodeUnit* library) override {
        return libraryUsers[library];
    }
    void RebuildObjectStruct(SourceCodeUnit* unit, const char* request) override;
    void RebuildObjectStructWithUsers(SourceCodeUnit* unit, const char* request) override;
};

class FakeStorage : public OIStorageServices {
public:
    bool environmentOk = true;
    HRESULT createResult = S_OK;
    HRESULT commitResult = S_OK;
    CString errorText = "Failed to commit transaction";
    int transactionsCreated = 0;
    int commits = 0;
    bool operationActive = false;
    int operationActiveChanges = 0;
    int refreshes = 0;
    std::vector<size_t> batchRefreshes;
    int reserveRequests = 0;

    bool CheckStorageEnvironment() override { return environmentOk; }
    void SetOpenIFOperationActive(bool active) override;
    HRESULT CreateTransaction() override;
    HRESULT CommitStorageTransaction() override;
    CString GetStorageErrorText() override { return errorText; }
    void RefreshReservationState(FileOrganizationUnit*) override { ++refreshes; }
    void RefreshReservationStates(const std::vector<FileOrganizationUnit*>& units) override {
        batchRefreshes.push_back(units.size());
    }
    void ReserveUnit(FileOrganizationUnit* unit) override;
    // A reservable object that is no fake unit is held by nobody.
    OIReservationState GetReservationState(Reservable* owner) override;
    CString GetReservationHolder(Reservable* owner) override;
};

// Makes the unit an application of the model under its lower-cased name, with a root module (its
// instance in unit.rootMod, which the test deletes) whose type belongs to the unit.
RootModType* AddApplicationWithRoot(FakeProjectModel& model, FakeUnit& unit);

// The heap, strings and model objects set up once, and the English texts made the resources.
void UseRuntimeAndEnglishTexts();

// A file of the tests' testdata folder, byte for byte.
std::string ReadTestData(const char* name);

// The text of a resource identifier, for comparing messages.
CString Text(uint32_t id);

// The carried open-interface schema with the test elements "Probe" and "Item" and the list holder
// "Declarations" added, in the namespace given (testdata/oi_test_elements.xsd holds the same for
// xmllint).
std::string TestSchema(const char* namespaceUri);
// Files the test schema under both namespaces with the schema handler.
void RegisterTestSchemas();
// Files a schema that takes "Task", "InitValues" and "CommVariables" with any attribute and content under the
// storage's namespace, as the storage's own schema does (RegisterTestSchemas restores the test schema).
void RegisterLaxSourceCodeSchema();

// The built-in answers of the project model, the storage and the hardware in place of whatever a test
// registered, the POU model's project services included.
void UseBuiltInModelAndStorage();

class OITest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    FakeProjectModel model;
    FakeStorage storage;
};

} // namespace oitest
