#pragma once
// The fixture of the change-operation tests: a platform storage that records what it is asked to
// delete, write or rename and fails when told, and a small project of one library and one
// application.

#include "runtime/base/list.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <algorithm>
#include <string>
#include <vector>

namespace oitest {

// A platform storage that records what it was asked to delete or write, and fails when told.
class RecordingStoredUnits : public OIStoredUnits {
public:
    bool IsAttached() override { return true; }
    bool IsTypeInUse(ObjType* type) override { return std::count(inUse.begin(), inUse.end(), type) != 0; }
    HRESULT DeleteStoredType(ObjType* type, CString& text) override {
        deletedTypes.push_back(type->GetName().str());
        text = failText;
        return failure;
    }
    HRESULT DeleteStoredInstance(ObjInst* instance, int32_t, CString& text) override {
        deletedInstances.push_back(instance->GetName().str());
        text = failText;
        return failure;
    }
    HRESULT WriteStoredUnit(FileOrganizationUnit*, CString&) override {
        ++unitWrites;
        return S_OK;
    }
    HRESULT WriteDiagramOrder(FileOrganizationUnit*, CString&) override {
        ++orderWrites;
        return S_OK;
    }
    HRESULT IsTypeUsedElsewhere(ObjType* type, bool& used, CString&) override {
        used = std::count(usedElsewhere.begin(), usedElsewhere.end(), type) != 0;
        return S_OK;
    }
    HRESULT RenameStoredType(ObjType* type, const CString& oldName, CString& text) override {
        renames.push_back(oldName.str() + ">" + type->GetName().str());
        text = failText;
        return failure;
    }
    HRESULT WriteStoredType(ObjType* type, CString& text) override {
        typeWrites.push_back(type->GetName().str());
        text = failText;
        return failure;
    }
    // The type tracker's steps as "start", "finish" and "cancel"; a finish fails when told.
    void StartTypeTracking() override { tracker.push_back("start"); }
    HRESULT FinishTypeTracking(CString& text) override {
        tracker.push_back("finish");
        text = trackerText;
        return trackerFailure;
    }
    void CancelTypeTracking() override { tracker.push_back("cancel"); }
    HRESULT RefreshControllers(const std::vector<CString>& names, CString&) override {
        for (const CString& name : names)
            refreshed.push_back(name.str());
        return S_OK;
    }
    HRESULT WriteReferencedUnits(const std::vector<CString>& names, CString&) override {
        for (const CString& name : names)
            referencedWrites.push_back(name.str());
        return S_OK;
    }
    size_t Calls() const {
        return deletedTypes.size() + deletedInstances.size() + unitWrites + orderWrites + renames.size() +
               typeWrites.size() + tracker.size() + refreshed.size() + referencedWrites.size();
    }

    std::vector<ObjType*> inUse;
    std::vector<std::string> deletedTypes;
    std::vector<std::string> deletedInstances;
    int unitWrites = 0;
    int orderWrites = 0;
    std::vector<ObjType*> usedElsewhere;
    std::vector<std::string> renames;
    std::vector<std::string> typeWrites;
    HRESULT failure = S_OK;
    CString failText;
    std::vector<std::string> tracker;
    HRESULT trackerFailure = S_OK;
    CString trackerText;
    std::vector<std::string> refreshed;
    std::vector<std::string> referencedWrites;
};

// The unit's state, and one state for all types with a reservation of their own.
class UnitReservationStorage : public FakeStorage {
public:
    OIReservationState GetReservationState(Reservable* owner) override {
        return owner == reinterpret_cast<Reservable*>(unit) ? unit->state : typeState;
    }
    // The state of every type that holds its own reservation.
    OIReservationState typeState = OIReservationState::NotReserved;
    FakeUnit* unit = nullptr;
};

// A library "Lib" with a function-block type (parameters Gain and Limit) and a data type, and an
// application "App1" with a program "Main" and a single control module "Motor".
class OIOperationsTest : public OITest {
public:
    using OITest::model;

    void SetUp() override {
        OITest::SetUp();
        reservations.unit = &library;
        SetOIStorageServices(&reservations);
        SetOIStoredUnits(&stored);
        RegisterScannersWithModel();
        library.application = false;
        for (ObjType* type : {static_cast<ObjType*>(pid), static_cast<ObjType*>(record)}) {
            library.types.push_back(type);
            type->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
        }
        model.units["lib"] = &library;
        std::u16string messages;
        for (const char* name : {"Gain", "Limit"})
            ASSERT_EQ(NewParameter(&scope, OI_PARAMETER, name, "real", "Lib.PidLoop", "", &messages), S_OK);
        root = AddApplicationWithRoot(model, app);
        OIResult result;
        ASSERT_NE(OICreateApplicationProgram(root, "Main", result), nullptr);
        ASSERT_NE(OICreateApplicationControlModule(root, "Motor", result), nullptr);
    }
    void TearDown() override {
        for (ObjType* type : library.types)
            delete type;
        delete app.rootMod;
        SetOIStoredUnits(nullptr);
        OITest::TearDown();
    }

    // Deleted from the model: the fake project must not hand it out again.
    void Forget(ObjType* type) {
        library.types.erase(std::find(library.types.begin(), library.types.end(), type));
    }

    int32_t ParameterCount() const {
        int32_t count = 0;
        for (Parameter* p = pid->FirstParameter(); p != nullptr; p = static_cast<Parameter*>(SuccElem(p)))
            ++count;
        return count;
    }

    UnitReservationStorage reservations;
    RecordingStoredUnits stored;
    OpenIF scope{false};
    FakeUnit library{"Lib"};
    FakeUnit app{"App1"};
    RootModType* root = nullptr;
    FBType* pid = new FBType(Id("PidLoop"));
    StructType* record = new StructType(Id("Record"));
};

} // namespace oitest
