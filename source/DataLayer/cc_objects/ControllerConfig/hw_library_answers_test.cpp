#include "source/DataLayer/cc_objects/ControllerConfig/hw_library_answers.h"

#include "platform/access/component.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/host/protocol_handler_facade.h"
#include "runtime/system/host/protocol_handler_interfaces.h"
#include "runtime/system/host/protocol_handler_unit.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_unit_message.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/ControllerConfig/hw_controller_services.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_store.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_type_info_model.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/hw_unit_facade_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hw_library_answers_testing {
namespace {

using namespace hw_model_testing;
using CC_Objects::IHWUnit;

constexpr uint32_t kTopCode = 0x0F100000;
constexpr uint32_t kInterfaceCode = 0x0A000601;
constexpr uint32_t kModuleCode = 0x0A000501;
constexpr uint32_t kMissingCode = 0x0A000777;
constexpr uint32_t kQCGInterfaceType = 24;
constexpr CLSID kHandlerClass{0x0FA4E100, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x11}};

class NoFileStore final : public IHWFileStore {
public:
    HRESULT ExtractFile(const GUID&, const CString&, const CString&) override { return E_FAIL; }
    HRESULT AddFile(const GUID&, const CString&, const CString&) override { return S_OK; }
    HRESULT RemoveFile(const GUID&, const CString&) override { return S_OK; }
};

// What the test's protocol handler answers and what it was asked, by unit.
struct HandlerScript {
    uint32_t data = 0;
    uint32_t errWord = 0;
    std::vector<std::pair<void*, uint32_t>> dataQueries;
    std::vector<std::pair<void*, uint32_t>> settingsUpdates;
};
HandlerScript* gScript = nullptr;

class TestHandler final : public IPhCommonTav, public IPhConfigTav, public IPhExternalConfigTav1 {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override {
        *out = nullptr;
        if (iid == IID_IPhCommonTav)
            *out = static_cast<IPhCommonTav*>(this);
        else if (iid == IID_IPhConfigTav)
            *out = static_cast<IPhConfigTav*>(this);
        else if (iid == IID_IPhExternalConfigTav1)
            *out = static_cast<IPhExternalConfigTav1*>(this);
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        const uint32_t n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }
    HRESULT GetProductInfo(char* vendor, char* name, char* version, uint32_t size) override {
        std::snprintf(vendor, size, "Test");
        std::snprintf(name, size, "Test handler");
        std::snprintf(version, size, "1.0");
        return S_OK;
    }
    HRESULT Initialize(ICommonCallback*) override { return S_OK; }
    HRESULT Compile(void*, void*, uint32_t*) override { return S_OK; }
    HRESULT CompileSecondStep(void*, void*, uint32_t*) override { return S_OK; }
    HRESULT Terminate(uint32_t*) override { return S_OK; }
    // The value word carries the address the data goes to.
    HRESULT GetExtConfigData(void* unit, uint32_t value, uint32_t* err) override {
        gScript->dataQueries.emplace_back(unit, value);
        *err = gScript->errWord;
        if (gScript->errWord == 0)
            *reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(value)) = gScript->data;
        return S_OK;
    }
    HRESULT UpdateSettings(void* unit, uint32_t value, uint32_t* err) override {
        gScript->settingsUpdates.emplace_back(unit, value);
        *err = gScript->errWord;
        return S_OK;
    }
    HRESULT Request5(void*, uint32_t, uint16_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Request6(void*, uint16_t, uint32_t, uint32_t, uint32_t*) override { return E_NOTIMPL; }

private:
    ~TestHandler() = default;
    uint32_t refs_ = 0;
};

class TestHandlerFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** out) override {
        IUnknown* handler = static_cast<IPhCommonTav*>(new TestHandler);
        handler->AddRef();
        const HRESULT hr = handler->QueryInterface(iid, out);
        handler->Release();
        return hr;
    }
    HRESULT LockServer(int32_t) override { return S_OK; }
};

// Every unit is served by the test handler.
class TestHandlerUnits final : public IPhUnitServices {
public:
    bool GetPhClassId(void*, CLSID* out) override {
        *out = kHandlerClass;
        return true;
    }
    std::string GetTypeName(void*) override { return "Test"; }
    std::string GetPhLibraryPath(void*) override { return ""; }
    std::string GetAddressText(void*) override { return ""; }
    bool GetUnitIdentity(void*, GUID*) override { return false; }
};

// The facades of the test handler, as the hardware interface makes them for an interface unit.
uint32_t MakeTestHandlerFacades(CCO_HWUnit& unit, CPhConfigTav_Facade*& configuration,
                                CPhIOAccessTav_Facade*& ioAccess,
                                CPhExternalConfigTav_Facade*& externalConfig) {
    configuration = new CPhConfigTav_Facade;
    if (configuration->Initialize(static_cast<void*>(&unit),
                                  new CCommon_CallbackFacade(CFrameworkCommon::Create())) != 0) {
        configuration->Release();
        configuration = nullptr;
        return 1000;
    }
    ioAccess = new CPhIOAccessTav_Facade();
    externalConfig = new CPhExternalConfigTav_Facade;
    EXPECT_EQ(externalConfig->Connect(configuration->CommonFacade()), 0);
    return 0;
}

class HWLibraryAnswersTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        previous_ = &HardwareServices();
        RegisterControllerConfigServices();
        RegisterHWControllerServices();
        SetHWFileStore(&store_);
        library_ = new HWLibraryUnit("IO", "HW");
        gScript = &script_;
        ASSERT_EQ(RegisterComponentClass(kHandlerClass, nullptr, CLSCTX_INPROC_SERVER, &factory_), S_OK);
        SetPhUnitServices(&handlerUnits_);
        SetHWUnitFacadeCreator(MakeTestHandlerFacades);
    }
    void TearDown() override {
        SetHWUnitFacadeCreator(nullptr);
        SetPhUnitServices(nullptr);
        RevokeComponentClass(kHandlerClass);
        gScript = nullptr;
        for (HWType* type : linked_)
            type->SetHWTypeInfo(nullptr); // the fixture deletes the information
        controllers_.clear();
        delete library_;
        SetHWFileStore(nullptr);
        SetControllerServices(nullptr);
        SetHardwareServices(previous_);
        HWModelTest::TearDown();
    }

    // A controller of the project model whose configuration object holds a configuration with a top
    // unit of the type (none when the type is null).
    static std::unique_ptr<ControlSystem> NewController(const char* name, IHWTypeInfo* topType) {
        auto controller = std::make_unique<ControlSystem>(name, "");
        if (topType != nullptr)
            controller->GetControllerConfig()->SetHWConfiguration(
                CCO_HWConfiguration::CreateHWConfiguration(topType, controller.get()));
        return controller;
    }
    ControlSystem* MakeController(const char* name, IHWTypeInfo* topType) {
        controllers_.push_back(NewController(name, topType));
        return controllers_.back().get();
    }
    static IHWUnit* Top(ControlSystem& controller) {
        return controller.GetControllerConfig()->GetHWConfiguration()->GetTopHWUnit();
    }
    HWType* LinkedType(const char* name, IHWTypeInfo* info) {
        HWType* type = HWLibraryContents::AddHWType(*library_, name, "");
        type->SetHWTypeInfo(info);
        linked_.push_back(type);
        return type;
    }
    static void* Element(IHWUnit* unit) { return static_cast<void*>(CCO_HWUnit::From(unit)); }

    // A unit that is no interface unit gets facades of its own all the same.
    static void GiveFacades(IHWUnit* unit) {
        auto* configuration = new CPhConfigTav_Facade;
        ASSERT_EQ(
            configuration->Initialize(Element(unit), new CCommon_CallbackFacade(CFrameworkCommon::Create())),
            0);
        auto* external = new CPhExternalConfigTav_Facade;
        ASSERT_EQ(external->Connect(configuration->CommonFacade()), 0);
        unit->SetConfigurationFacade(configuration);
        unit->SetExternalConfigFacade(external);
    }

    static TypeSpec TopSpec() {
        TypeSpec top;
        top.code = kTopCode;
        top.subUnits = {SubUnitSpec(kInterfaceCode, {1, 2, 3}), SubUnitSpec(kModuleCode, {1, 2, 3}),
                        SubUnitSpec(kMissingCode, {1, 2, 3})};
        return top;
    }
    // A type with the external-configuration flags (at download, on demand); an interface type when
    // the interface GUID is set.
    IHWTypeInfo* ExtConfigType(uint32_t code, bool atDownload, const GUID& interfaceGuid = GUID{}) {
        TypeSpec spec;
        spec.code = code;
        spec.subUnits = {SubUnitSpec(kInterfaceCode, {1}), SubUnitSpec(kModuleCode, {1})};
        if (interfaceGuid != GUID{}) {
            spec.interfaceType = kQCGInterfaceType;
            spec.interfaceGuid = interfaceGuid;
            spec.controllerClassGuid = interfaceGuid;
        }
        spec.extend = [atDownload](HWUnitInfo* record) {
            record->puHWExtConfigInfo = NewHWExtConfigInfo(atDownload ? 1 : 0, 1, 0, 0);
        };
        return Type(spec);
    }

    static std::vector<std::string> Messages(ControlSystem& controller) {
        std::vector<std::string> texts;
        MessageBucket& bucket = controller.GetMessages(0);
        for (MessageBase* message = bucket.First(); message != nullptr; message = bucket.Next()) {
            CString text;
            message->GetText(text);
            texts.push_back(std::to_string(message->GetKind()) + " " + text.str());
        }
        bucket.Clear();
        return texts;
    }

    HWLibraryUnit* library_ = nullptr;
    HandlerScript script_;

private:
    IHardwareServices* previous_ = nullptr;
    NoFileStore store_;
    TestHandlerFactory factory_;
    TestHandlerUnits handlerUnits_;
    std::vector<HWType*> linked_;
    std::vector<std::unique_ptr<ControlSystem>> controllers_;
};

TEST_F(HWLibraryAnswersTest, LibraryElementsAnswerTheirGuidAndNameByKind) {
    HWType* type = HWLibraryContents::AddHWType(*library_, "Rack/8", "");
    DIWImportFile* import = HWLibraryContents::AddDIWImportFile(*library_, "Devices", "xml");
    HWIconFile* icon = HWLibraryContents::AddHWIconFile(*library_, "Rack8");
    ASSERT_NE(type->GetGuidValue(), GUID{});
    struct Case {
        const char* what;
        const void* element;
        GUID guid;
        const char* name;
    };
    const Case cases[] = {
        {"type", type, type->GetGuidValue(), "Rack-8"},
        {"device-import file", import, GUID{}, "Devices"},
        {"icon file", icon, GUID{}, "Rack8"},
        {"library unit", library_, GUID{}, ""},
        {"null", nullptr, GUID{}, ""},
    };
    IHardwareServices& hardware = HardwareServices();
    for (const Case& c : cases) {
        EXPECT_EQ(hardware.GetHWTypeGUID(c.element), c.guid) << c.what;
        EXPECT_EQ(hardware.GetElementName(c.element), CString(c.name)) << c.what;
    }

    // The project model's look-ups find each element in its own list only.
    EXPECT_EQ(FindHWTypeByName(*library_, "rack-8"), type);
    EXPECT_EQ(FindHWTypeByBinaryGUID(*library_, type->GetGuidValue()), type);
    EXPECT_EQ(FindHWTypeByGUID(*library_, ("{" + GuidToString(type->GetGuidValue()) + "}").c_str()), type);
    EXPECT_EQ(FindDeviceImportFile(*library_, "DEVICES"), import);
    EXPECT_EQ(FindIconFile(*library_, "rack8"), icon);
    EXPECT_EQ(FindIconFile(*library_, "Devices"), nullptr);
    EXPECT_EQ(FindHWTypeByBinaryGUID(*library_, TestGuid(0x99)), nullptr);
}

TEST_F(HWLibraryAnswersTest, ATypeIsUsedOnlyInConfigurationsWithAUnitOfIt) {
    IHWTypeInfo* topInfo = Type(TopSpec());
    TypeSpec moduleSpec;
    moduleSpec.code = kModuleCode;
    IHWTypeInfo* moduleInfo = Type(moduleSpec);
    HWType* module = LinkedType("Module", moduleInfo);
    HWType* top = LinkedType("Top", topInfo);
    HWType* unlinked = HWLibraryContents::AddHWType(*library_, "Unlinked", "");
    HWIconFile* icon = HWLibraryContents::AddHWIconFile(*library_, "Module");

    ControlSystem* with = MakeController("K_With", topInfo);
    ASSERT_TRUE(Top(*with)->AddHWUnit(2, moduleInfo, 2));
    ControlSystem* without = MakeController("K_Without", topInfo);
    void* withConfiguration = with->GetControllerConfig()->GetHWConfiguration();
    void* withoutConfiguration = without->GetControllerConfig()->GetHWConfiguration();
    struct Case {
        const char* what;
        const void* element;
        void* configuration;
        bool used;
    };
    const Case cases[] = {
        {"module type, unit there", module, withConfiguration, true},
        {"module type, no unit", module, withoutConfiguration, false},
        {"top type", top, withoutConfiguration, true},
        {"type without information", unlinked, withConfiguration, false},
        {"icon of the same name", icon, withConfiguration, false},
        {"no configuration", module, nullptr, false},
        {"a unit is no configuration", module, Element(Top(*with)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HardwareServices().IsHWTypeUsedIn(c.element, c.configuration), c.used) << c.what;
}

TEST_F(HWLibraryAnswersTest, ConnectingALibraryBindsTheUndefinedUnitsItsTypesName) {
    TypeSpec moduleSpec;
    moduleSpec.code = kModuleCode;
    IHWTypeInfo* moduleInfo = Type(moduleSpec);
    HWType* standInType = moduleInfo->GetHWType();
    ControlSystem* controller = MakeController("K_Connect", Type(TopSpec()));
    IHWUnit* top = Top(*controller);
    IHWUnit* named = IHWUnit_Creator::CreateUndefHWUnit(kModuleCode, TestGuid(0x501));
    IHWUnit* missing = IHWUnit_Creator::CreateUndefHWUnit(kMissingCode, TestGuid(0x777));
    ASSERT_EQ(named->PasteHWUnit(top, 1, true), 0u);
    ASSERT_EQ(missing->PasteHWUnit(top, 2, true), 0u);
    ControlSystem* bare = MakeController("K_Bare", nullptr);

    // The library's type carries the loaded definition, linked both ways as the parser links them.
    HWLibraryTypeInfoModel libraryModel(HWTypeInfoModel());
    IHWTypeInfoModel& standIn = HWTypeInfoModel();
    SetHWTypeInfoModel(&libraryModel);
    HWType* module = libraryModel.GetOrCreateHWType(library_, std::to_string(kModuleCode).c_str(), "Module");
    libraryModel.SetHWTypeInfo(module, moduleInfo);
    moduleInfo->SetHWType(module);

    std::vector<void*> connected;
    EXPECT_TRUE(controller->ConnectHWLibrary(*library_, false, &connected));
    EXPECT_EQ(connected, std::vector<void*>{Element(named)});
    EXPECT_EQ(named->GetHWTypeInfo(), moduleInfo);
    EXPECT_TRUE(missing->HasUndefinedType());
    EXPECT_TRUE(
        HardwareServices().IsHWTypeUsedIn(module, controller->GetControllerConfig()->GetHWConfiguration()));

    // A controller without configuration connects the library with nothing to bind.
    connected.clear();
    EXPECT_TRUE(bare->ConnectHWLibrary(*library_, true, &connected));
    EXPECT_TRUE(connected.empty());

    controller->DeleteHWLibraryRef(library_);
    bare->DeleteHWLibraryRef(library_);
    moduleInfo->SetHWType(standInType);
    SetHWTypeInfoModel(&standIn);
    module->SetHWTypeInfo(nullptr);
}

TEST_F(HWLibraryAnswersTest, TheChecksumWalkCollectsTheDataOfUnitsThatAskForIt) {
    const GUID handler = TestGuid(0x4A11);
    struct Case {
        const char* what;
        bool atDownload;
        bool facades;
        bool sameTypeAsParent; // the unit sits below a unit of its own type
        uint32_t errWord;
        bool passes;
        bool queried;
    };
    const Case cases[] = {
        {"asks, served", true, true, false, 0, true, true},
        {"asks, handler refuses", true, true, false, 7, false, true},
        {"asks, no facade serves it", true, false, false, 0, false, false},
        {"does not ask", false, true, false, 0, true, false},
        {"same type as its parent", true, true, true, 0, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        script_ = HandlerScript{};
        script_.data = 0xC0DE0000u + static_cast<uint32_t>(n);
        script_.errWord = c.errWord;
        // Below a parent of its own type number the parent does not ask itself.
        IHWTypeInfo* interfaceType =
            ExtConfigType(kInterfaceCode, c.atDownload && !c.sameTypeAsParent, handler);
        const std::string name = "K_Sum" + std::to_string(n++);
        ControlSystem* controller = MakeController(name.c_str(), Type(TopSpec()));
        ASSERT_TRUE(Top(*controller)->AddHWUnit(1, interfaceType, 1)) << c.what;
        IHWUnit* unit = Top(*controller)->FindChildAtPosition(1);
        if (c.sameTypeAsParent) {
            // Another definition under the same type number.
            ASSERT_TRUE(unit->AddHWUnit(1, ExtConfigType(kInterfaceCode, c.atDownload, handler), 1))
                << c.what;
            unit = unit->FindChildAtPosition(1);
        }
        if (!c.facades)
            CCO_HWUnit::From(unit)->DeleteAllFacades();
        // A plain module beside it never asks.
        TypeSpec moduleSpec;
        moduleSpec.code = kModuleCode;
        ASSERT_TRUE(Top(*controller)->AddHWUnit(2, Type(moduleSpec), 2)) << c.what;

        EXPECT_EQ(CollectExtConfigDataCRC(*controller, controller->GetMessages(0)), c.passes) << c.what;
        ASSERT_EQ(script_.dataQueries.size(), c.queried ? 1u : 0u) << c.what;
        if (c.queried) {
            EXPECT_EQ(script_.dataQueries[0].first, Element(unit)) << c.what;
        }
        const bool stored = c.passes && c.queried;
        EXPECT_EQ(unit->GetStorageValue(), stored ? script_.data : 0u) << c.what;
        EXPECT_EQ(Top(*controller)->FindChildAtPosition(2)->GetStorageValue(), 0u) << c.what;
        if (c.passes) {
            CRC_CCITT expected;
            expected.Reset();
            if (stored)
                expected.AddUInt32(script_.data);
            EXPECT_EQ(controller->GetExtConfigCRC(), static_cast<uint16_t>(expected.GetCRC())) << c.what;
            EXPECT_TRUE(Messages(*controller).empty()) << c.what;
        } else {
            CString address = HardwareServices().GetUnitAddressText(Element(unit));
            EXPECT_EQ(address, CString("1")) << c.what;
            EXPECT_EQ(Messages(*controller),
                      std::vector<std::string>{std::to_string(kMessageExtConfigDataFailure) + " 1"})
                << c.what;
        }
    }
}

TEST_F(HWLibraryAnswersTest, AUnitOfTheUndefinedTypeFailsTheChecksumWalk) {
    ControlSystem* controller = MakeController("K_Undefined", Type(TopSpec()));
    IHWUnit* lost = IHWUnit_Creator::CreateUndefHWUnit(kMissingCode, TestGuid(0x777));
    ASSERT_EQ(lost->PasteHWUnit(Top(*controller), 3, true), 0u);
    EXPECT_FALSE(HardwareServices().PassesConfigurationTest(Element(lost)));
    EXPECT_TRUE(HardwareServices().PassesConfigurationTest(Element(Top(*controller))));
    EXPECT_FALSE(CollectExtConfigDataCRC(*controller, controller->GetMessages(0)));
    EXPECT_EQ(Messages(*controller),
              std::vector<std::string>{std::to_string(kMessageExtConfigDataFailure) + " 3"});
}

TEST_F(HWLibraryAnswersTest, OnlyUnitsHoldingTheirOwnFacadeUpdateTheHandlersSettings) {
    const GUID handler = TestGuid(0x4A12);
    const GUID otherHandler = TestGuid(0x4A13);
    struct Case {
        const char* what;
        GUID interfaceGuid; // none: a plain module
        uint32_t errWord;
        int32_t result;
        bool asked;
    };
    const Case cases[] = {
        {"interface unit", handler, 0, 0, true},
        {"interface unit, handler refuses", handler, 5, 2, true},
        {"plain module", GUID{}, 0, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        script_ = HandlerScript{};
        script_.errWord = c.errWord;
        const std::string name = "K_Update" + std::to_string(n++);
        ControlSystem* controller = MakeController(name.c_str(), Type(TopSpec()));
        IHWTypeInfo* type = ExtConfigType(kInterfaceCode, false, c.interfaceGuid);
        ASSERT_TRUE(Top(*controller)->AddHWUnit(1, type, 1)) << c.what;
        IHWUnit* unit = Top(*controller)->FindChildAtPosition(1);
        if (c.interfaceGuid == GUID{})
            GiveFacades(unit);
        GiveFacades(Top(*controller)); // the top unit is never asked
        EXPECT_EQ(HardwareServices().MarksForSettingsUpdate(Element(unit)), c.interfaceGuid != GUID{})
            << c.what;

        EXPECT_EQ(controller->UpdateProtocolHandlerSettings(controller->GetMessages(0)), c.result) << c.what;
        const std::vector<std::pair<void*, uint32_t>> expected =
            c.asked ? std::vector<std::pair<void*, uint32_t>>{{Element(unit), 2u}}
                    : std::vector<std::pair<void*, uint32_t>>{};
        EXPECT_EQ(script_.settingsUpdates, expected) << c.what;
        EXPECT_EQ(Messages(*controller).size(), c.result != 0 ? 1u : 0u) << c.what;
    }

    // An interface unit below one of the same handler shares its parent's facade and is not asked; one
    // of another handler below it is.
    script_ = HandlerScript{};
    ControlSystem* controller = MakeController("K_Shared", Type(TopSpec()));
    ASSERT_TRUE(Top(*controller)->AddHWUnit(1, ExtConfigType(kInterfaceCode, false, handler), 1));
    IHWUnit* parent = Top(*controller)->FindChildAtPosition(1);
    ASSERT_TRUE(parent->AddHWUnit(1, ExtConfigType(kInterfaceCode, false, handler), 1));
    IHWUnit* sharing = parent->FindChildAtPosition(1);
    EXPECT_NE(sharing->GetExternalConfigFacade(), nullptr);
    EXPECT_EQ(HardwareServices().UpdateHandlerSettings(Element(sharing)), 0);
    EXPECT_TRUE(script_.settingsUpdates.empty());
    EXPECT_EQ(controller->UpdateProtocolHandlerSettings(controller->GetMessages(0)), 0);
    EXPECT_EQ(script_.settingsUpdates, (std::vector<std::pair<void*, uint32_t>>{{Element(parent), 2u}}));

    ControlSystem* mixed = MakeController("K_Mixed", Type(TopSpec()));
    ASSERT_TRUE(Top(*mixed)->AddHWUnit(1, ExtConfigType(kInterfaceCode, false, handler), 1));
    IHWUnit* outer = Top(*mixed)->FindChildAtPosition(1);
    ASSERT_TRUE(outer->AddHWUnit(1, ExtConfigType(kInterfaceCode, false, otherHandler), 1));
    IHWUnit* inner = outer->FindChildAtPosition(1);
    script_ = HandlerScript{};
    EXPECT_EQ(mixed->UpdateProtocolHandlerSettings(mixed->GetMessages(0)), 0);
    EXPECT_EQ(script_.settingsUpdates,
              (std::vector<std::pair<void*, uint32_t>>{{Element(inner), 2u}, {Element(outer), 2u}}))
        << "children first";
}

} // namespace
} // namespace hw_library_answers_testing
