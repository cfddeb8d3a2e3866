#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Connections/ihw_control_sys_list.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/ControllerConfig/hw_controller_services.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace controller_hw_configuration_testing {
namespace {

using namespace TavSourceCodeStorage;

// Controllers with the hardware model's configuration objects, and a library type object of a
// controller type for the storage to make hardware configurations from.
class ControllerHWConfigurationTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        RegisterControllerConfigServices();
        RegisterHWControllerServices();
        hw_model_testing::TypeSpec spec;
        spec.code = 0x0F100000;
        info_ = Type(spec);
        type_ = std::make_unique<HWType>("Controller", "1");
        type_->SetHWTypeInfo(info_);
    }
    void TearDown() override {
        type_->SetHWTypeInfo(nullptr); // the fixture deletes the information
        type_.reset();
        SetControllerServices(nullptr);
        SetHardwareServices(nullptr);
        HWModelTest::TearDown();
    }
    static CC_Objects::IHWControlSysElement* ListElement(const char* controller) {
        return CC_Objects::IHWControlSysList::getInstance()->GetHWControlSysElement(controller);
    }

    IHWTypeInfo* info_ = nullptr;
    std::unique_ptr<HWType> type_;
};

// Each way a controller's hardware configuration ends frees its top unit and its control-system entry
// exactly once: a second delete is the sanitizer's to see, one missed leaves the type referenced.
TEST_F(ControllerHWConfigurationTest, AStoredHardwareConfigurationIsFreedOnceWithTheController) {
    enum class End { DeleteController, ReplaceThenDelete, DeleteHWFirst, CloseProject };
    const struct {
        const char* name;
        End end;
    } cases[] = {
        {"K_Delete", End::DeleteController},
        {"K_Replace", End::ReplaceThenDelete},
        {"K_HWFirst", End::DeleteHWFirst},
        {"K_Project", End::CloseProject},
    };
    ControllerModelServices& storage = GetControllerModelServices();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* project = new Project("Plant", "Plant");
        auto* controller = new ControlSystem(c.name, "");
        project->InsertControlSystem(controller);
        ASSERT_NE(controller->GetControllerConfig(), nullptr);

        ASSERT_TRUE(storage.CreateHWConfiguration(*controller, *type_));
        EXPECT_EQ(static_cast<CC_Objects::IHWConfiguration*>(controller->GetHWConfiguration()),
                  controller->GetControllerConfig()->GetHWConfiguration());
        EXPECT_EQ(info_->GetHWUnitReferences().size(), 1u);
        EXPECT_NE(ListElement(c.name), nullptr);

        if (c.end == End::ReplaceThenDelete) {
            ASSERT_TRUE(storage.CreateHWConfiguration(*controller, *type_));
            EXPECT_EQ(info_->GetHWUnitReferences().size(), 1u) << "the replaced configuration is gone";
        }
        if (c.end == End::DeleteHWFirst) {
            controller->DeleteHWConfiguration();
            EXPECT_EQ(controller->GetHWConfiguration(), nullptr);
            EXPECT_FALSE(info_->HasHWUnitReferences());
        }
        if (c.end != End::CloseProject) {
            EXPECT_GE(project->DeleteController(controller), 0);
            EXPECT_EQ(controller, nullptr);
        }
        delete project;
        EXPECT_FALSE(info_->HasHWUnitReferences());
        EXPECT_EQ(ListElement(c.name), nullptr);
    }
}

} // namespace
} // namespace controller_hw_configuration_testing
