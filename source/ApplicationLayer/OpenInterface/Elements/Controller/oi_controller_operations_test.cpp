// New and renamed controllers through the open interface, over real hardware types with their type
// information and a storage that records what it is asked to make: the controller type text, the
// basic library of each kind, the processor named or taken by default, the copy mode, and every
// refusal with its code before anything is stored.

#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller_operations.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_adapter.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hw_model_testing::TypeSpec;

constexpr uint32_t kStandard = 0x0F400000;
constexpr uint32_t kHighIntegrity = 0x0F500000;
constexpr uint32_t kLoopCheck = 0x0F800000;
constexpr uint32_t kProcessor = 0x0240330A;
constexpr uint32_t kOtherProcessor = 0x02202701;
constexpr char kGuid[] = "3c4d5e6f-7081-4b3f-9e2a-6c1d0b3f7e2a";

TEST(OIControllerTypeText, TheTextNamesTheTypeAndTheProcessorAndTheKindTheBasicLibrary) {
    const struct {
        const char* text;
        const char* type;
        const char* processor;
        const char* basic;
    } cases[] = {
        {"VX 400", "VX 400", "", "BasicHwLib"},
        {"VX 400.CP 466", "VX 400", "CP 466", "BasicHwLib"},
        {"VX 400.", "VX 400", "", "BasicHwLib"},
        {"VX 400 HI.CP 465.1", "VX 400 HI", "CP 465.1", "BasicHIHwLib"},
        {"AC HI 800", "AC HI 800", "", "BasicHwLib"},
        {"Loop Check Controller", "Loop Check Controller", "", "LoopCheckHwLib"},
        {"loop check controller", "loop check controller", "", "BasicHwLib"},
    };
    for (const auto& c : cases) {
        CString type, processor;
        SplitControllerTypeText(c.text, type, processor);
        EXPECT_EQ(type, CString(c.type)) << c.text;
        EXPECT_EQ(processor, CString(c.processor)) << c.text;
        EXPECT_EQ(BasicHWLibraryForType(type), CString(c.basic)) << c.text;
    }
}

class OINewControllerTest : public oihw::OIHardwareTest {
protected:
    void SetUp() override {
        OIHardwareTest::SetUp();
        SetOIUnitStorage(&units);
        previous = CurrentProject;
        project = new Project("Plant", "Plant");
        CurrentProject = project;
        basic = AddHWLibrary("BasicHwLib");
        standardType = AddType(basic, "VX 400", "1000", kStandard, {kProcessor});
        AddType(basic, "CP 466", "37761802", kProcessor, {});
        AddType(basic, "CP 460", "35661569", kOtherProcessor, {});
        HWLibraryUnit* hi = AddHWLibrary("BasicHIHwLib");
        AddType(hi, "VX 400 HI", "256901120", kHighIntegrity, {kProcessor});
        AddType(hi, "CP 466", "37761802", kProcessor, {});
        HWLibraryUnit* loop = AddHWLibrary("LoopCheckHwLib");
        AddType(loop, "Loop Check Controller", "260046848", kLoopCheck, {});
        existing = NamedController("C1");
    }
    void TearDown() override {
        // The type information belongs to the hardware model's test, not to the types.
        for (FileOrganizationUnit* unit = project->FirstHWLibrary(); unit != nullptr;
             unit = unit->NextInList())
            for (void* e = First(static_cast<HWLibraryUnit*>(unit)->HWTypeList()); e != nullptr;
                 e = SuccElem(e))
                static_cast<HWType*>(e)->SetHWTypeInfo(nullptr);
        SetOIUnitStorage(nullptr);
        OIHardwareTest::TearDown();
        CurrentProject = previous;
        delete project;
    }

    HWLibraryUnit* AddHWLibrary(const char* name) {
        auto* library = new HWLibraryUnit(name, "HWLibs");
        project->InsertHWLibrary(library);
        return library;
    }
    HWType* AddType(HWLibraryUnit* library, const char* name, const char* identity, uint32_t code,
                    const std::vector<uint32_t>& children) {
        TypeSpec spec;
        spec.code = code;
        for (uint32_t child : children)
            spec.subUnits.push_back({child});
        auto* type = new HWType(name, identity);
        IHWTypeInfo* info = Type(spec);
        info->SetHWType(type);
        type->SetHWTypeInfo(info);
        HWLibraryContents::InsertHWType(*library, type);
        return type;
    }

    HRESULT New(const char* name, const char* type, const char* templateName = "") {
        units.writes.clear();
        return NewController(&scope, name, type, "/elsewhere", kGuid, templateName);
    }

    OpenIF scope{false};
    oiunits::RecordingUnitStorage units;
    Project* project = nullptr;
    Project* previous = nullptr;
    HWLibraryUnit* basic = nullptr;
    HWType* standardType = nullptr;
    ControlSystem* existing = nullptr;
};

TEST_F(OINewControllerTest, TheStorageMakesTheControllerOfTheTypeAndItsProcessor) {
    const struct {
        const char* name;
        const char* type;
        const char* made;
    } cases[] = {
        {"Ctrl 1.0-0", "VX 400.CP 466", "new Ctrl in Plant VX 400/CP 466 "},
        {"C2", "VX 400", "new C2 in Plant VX 400/- "},
        {"C3", "VX 400.", "new C3 in Plant VX 400/- "},
        // The processor by the controller type's identity; a standard type takes none.
        {"H1", "VX 400 HI", "new H1 in Plant VX 400 HI/CP 466 "},
        {"L1", "Loop Check Controller", "new L1 in Plant Loop Check Controller/- "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(New(c.name, c.type), S_OK) << c.name << ": " << scope.GetMessage().str();
        EXPECT_EQ(units.writes, std::vector<std::string>{c.made + std::string(kGuid)}) << c.name;
    }
    // The central storage's copy is pasted, with the controller type alone.
    scope.SetCopyMode(true);
    EXPECT_EQ(New("P1", "VX 400.CP 466"), S_OK);
    EXPECT_EQ(units.writes, std::vector<std::string>{"paste P1 VX 400 " + std::string(kGuid)});
}

TEST_F(OINewControllerTest, RefusalsComeWithTheirCodesAndStoreNothing) {
    TypeSpec loopType;
    loopType.code = kLoopCheck;
    // A loop-check controller made under another library still counts.
    auto* loopCheck = new ControlSystem("Elsewhere", "Plant");
    project->InsertControlSystem(loopCheck);
    Configuration(Type(loopType), loopCheck)->SetControllerTypeId(kLoopCheck);
    const struct {
        const char* what;
        const char* name;
        const char* type;
        const char* templateName;
        HRESULT code;
    } cases[] = {
        {"name taken, other case", "c1", "VX 400", "", OI_E_ALREADYEXIST},
        {"name too long", "C123456789012345678901", "VX 400", "", OI_E_NAME},
        {"type not in the library", "C9", "AC 900", "", OI_E_TYPE},
        {"processor not in the library", "C9", "VX 400.CP 999", "", OI_E_TYPE},
        {"processor not allowed under the type", "C9", "VX 400.CP 460", "", OI_E_TYPE},
        {"type not in the named library", "C9", "VX 400", "BasicHIHwLib", OI_E_TYPE},
        {"second loop-check controller", "C9", "Loop Check Controller", "", OI_E_MAXNOEXCEEDED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(New(c.name, c.type, c.templateName), c.code) << c.what;
        EXPECT_TRUE(units.writes.empty()) << c.what;
    }
    // The project itself must be changeable.
    model.environmentType = 1;
    EXPECT_EQ(New("C9", "VX 400"), OI_E_RESERVATION);
    model.environmentType = 0;
    CurrentProject->SetName("");
    EXPECT_EQ(New("C9", "VX 400"), E_POINTER);
    CurrentProject->SetName("Plant");
    // A basic library the project lacks and cannot insert.
    for (FileOrganizationUnit* unit = project->FirstHWLibrary(); unit != nullptr; unit = unit->NextInList())
        unit->SetName(unit->GetName() + "Old");
    EXPECT_EQ(New("C9", "VX 400"), OI_E_OPEN);
    EXPECT_TRUE(units.writes.empty());
}

TEST_F(OINewControllerTest, ARenameChecksTheNewNameThenRenamesModelAndDocuments) {
    NamedController("C2");
    struct Case {
        const char* from;
        const char* to;
        HRESULT code;
        std::vector<std::string> writes;
    };
    const std::vector<Case> cases = {
        {"C9", "C10", OI_E_DOESNTEXIST, {}},
        {"C1", "1st", OI_E_NAME, {}},
        {"C1", "c2", OI_E_SAVE, {}},
        {"C1", "c1", S_OK, {"rename C1 to c1"}},
        {"c1", "Boiler", S_OK, {"rename c1 to Boiler"}},
    };
    for (const Case& c : cases) {
        units.writes.clear();
        EXPECT_EQ(RenameController(&scope, c.from, c.to), c.code) << c.from << ">" << c.to;
        EXPECT_EQ(units.writes, c.writes) << c.from << ">" << c.to;
    }
    EXPECT_EQ(existing->GetName(), CString("Boiler"));
}

// The storage's paste: a controller on a configuration of its type, connected to the type's library,
// added to the project; a taken name or a type without library changes nothing.
TEST_F(OINewControllerTest, APastedControllerStandsOnItsTypeAndItsLibrary) {
    project->InsertControlSystem(new ControlSystem("Taken", "Plant"));
    HWType* plain = new HWType("Bare", "1");
    HWLibraryContents::InsertHWType(*basic, plain);
    HWType* standard = standardType;
    OIUnitStorage& storage = TavSourceCodeStorage::UnitStorageForOpenInterface();
    GUID given{};
    ASSERT_TRUE(GuidFromString(kGuid, &given));
    const struct {
        const char* name;
        HWType* type;
        GUID guid;
        HRESULT code;
    } cases[] = {
        {"taken", standard, GUID{}, static_cast<HRESULT>(0x8004C3D7)},
        {"P1", plain, GUID{}, static_cast<HRESULT>(0x8004C3D8)},
        {"P2", standard, GUID{}, S_OK},
        {"P3", standard, given, S_OK},
    };
    for (const auto& c : cases) {
        CString error;
        size_t before = 0;
        for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
             unit = unit->NextInList())
            ++before;
        EXPECT_EQ(storage.PasteController(c.name, c.guid, c.type, error), c.code) << c.name;
        ControlSystem* made = project->GetControlSystem(c.name);
        if (FAILED(c.code)) {
            size_t after = 0;
            for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
                 unit = unit->NextInList())
                ++after;
            EXPECT_EQ(after, before) << c.name;
            continue;
        }
        ASSERT_NE(made, nullptr) << c.name << ": " << error.str();
        EXPECT_EQ(made->GetName(), CString(c.name));
        if (c.guid == GUID{})
            EXPECT_NE(made->GetIdentityGUID(), GUID{}) << c.name;
        else
            EXPECT_EQ(made->GetIdentityGUID(), given) << c.name;
        ASSERT_NE(made->FirstHWLibraryRef(), nullptr);
        EXPECT_EQ(made->FirstHWLibraryRef()->GetName(), CString("BasicHwLib"));
        ASSERT_NE(made->GetHWConfiguration(), nullptr);
        EXPECT_EQ(made->GetHWConfiguration()->GetControllerTypeId(), kStandard);
    }
}

} // namespace
