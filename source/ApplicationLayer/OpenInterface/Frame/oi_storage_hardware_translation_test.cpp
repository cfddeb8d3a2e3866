// The storage stores hardware types, hardware units, tasks and access variables through the writers it
// finds registered, and reads them back through the registered readers: what it stores reads back
// into the model so that the next write stores the same document.

#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_hardware_translation.h"

#include "platform/xml/xml.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/guid.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_access_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_translation.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using TavSourceCodeStorage::GetRefreshModelServices;
using TavSourceCodeStorage::GetWriteModelServices;
using TavSourceCodeStorage::WriteTranslationOptions;

// Tasks by name with the values the documents carry.
class ValueTasks final : public OITaskModel {
public:
    std::map<std::string, OITaskValues> tasks;

    std::vector<Task*> GetTasks(ControlSystem*) override { return {}; }
    Task* FindTaskByName(ControlSystem*, const CString& name) override {
        auto found = tasks.find(name.str());
        // Only the name is followed back: the pointer is the map's key.
        return found != tasks.end() ? reinterpret_cast<Task*>(const_cast<std::string*>(&found->first))
                                    : nullptr;
    }
    CString GetTaskName(Task* task) override { return reinterpret_cast<std::string*>(task)->c_str(); }
    OITaskValues GetTaskValues(Task* task) override { return tasks[*reinterpret_cast<std::string*>(task)]; }
    bool CreateTask(ControlSystem*, const CString&) override { return false; }
    void DeleteTask(ControlSystem*, const CString&) override {}
    bool SetTaskAttributes(ControlSystem*, const CString& name, const OITaskValues& values,
                           const CString& guid, bool saveDates, bool) override {
        auto found = tasks.find(name.str());
        if (found == tasks.end())
            return false;
        OITaskValues& stored = found->second;
        const OITaskValues before = stored;
        stored = values;
        GUID parsed{};
        stored.guid = GuidFromString(guid.GetString(), &parsed) ? parsed : before.guid;
        if (!saveDates) {
            stored.saveDate = before.saveDate;
            stored.changeTime = before.changeTime;
        }
        return true;
    }
    void RenameTask(ControlSystem*, Task*, const CString&) override {}
    void SetTaskSourceCodeStatus(Task*, int32_t) override {}
};

// A task of a controller; while it lives, the task services answer for it (the task is its own
// handle).
class StoredTask final : public IControllerTaskServices {
public:
    StoredTask(ControlSystem* controller, const char* name) : controller_(controller), name_(name) {
        SetControllerTaskServices(this);
    }
    ~StoredTask() override { SetControllerTaskServices(nullptr); }
    CString GetTaskName(void* task) override { return static_cast<StoredTask*>(task)->name_; }
    ControlSystem* GetTaskController(void* task) override {
        return static_cast<StoredTask*>(task)->controller_;
    }
    int32_t GetTaskSourceCodeStatus(void*) override { return 1; }

private:
    ControlSystem* controller_;
    CString name_;
};

class OIStorageHardwareTranslationTest : public oihw::OIHardwareTest {
protected:
    void SetUp() override {
        OIHardwareTest::SetUp();
        oitest::RegisterLaxSourceCodeSchema();
        RegisterOIStorageTranslation();
        SetOITaskModel(&taskModel);
        controller = NamedController("C1");
    }
    void TearDown() override {
        FreeAccessVariableData("C1");
        SetOITaskModel(nullptr);
        TavSourceCodeStorage::SetWriteModelServices(nullptr);
        TavSourceCodeStorage::SetObjectXmlServices(nullptr);
        TavSourceCodeStorage::SetRefreshModelServices(nullptr);
        OIHardwareTest::TearDown();
    }

    // The storage's framing: a started document into which the registered writer writes.
    template <class Write> static std::string Stored(Write&& write) {
        XMLTextWriter text;
        text.SetIndent(true);
        text.StartDocument();
        WriteTranslationOptions options;
        options.typeGuids = true;
        CString error;
        EXPECT_EQ(write(options, text, error), S_OK) << error.GetString();
        return text.GetText();
    }

    ValueTasks taskModel;
    ControlSystem* controller = nullptr;
};

TEST_F(OIStorageHardwareTranslationTest, HardwareTypeIsStoredAndReadBack) {
    auto library = std::make_unique<HWLibraryUnit>("HwLib", "HW");
    auto* type = new HWType("AI810", "16");
    HWLibraryContents::InsertHWType(*library, type);
    GUID guid{};
    ASSERT_TRUE(GuidFromString("0a0b0c0d-1111-2222-3333-444455556666", &guid));
    type->SetGuidValue(guid);
    type->SetTreeDisplayMode(2);
    type->SetRestrictInstantiation(true);
    auto write = [&](const WriteTranslationOptions& options, XMLTextWriter& text, CString& error) {
        return GetWriteModelServices().GetHWType(*type, options, text, error);
    };
    const std::string stored = Stored(write);
    EXPECT_NE(stored.find("<HardwareType xmlns=\"TavSourceCodeSchema3_0\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("0A0B0C0D-1111-2222-3333-444455556666"), std::string::npos) << stored;

    type->SetGuidValue(GUID{});
    type->SetTreeDisplayMode(0);
    type->SetRestrictInstantiation(false);
    CString error;
    ASSERT_EQ(GetRefreshModelServices().SetHWType(*type, AnsiToUtf16(stored), false, error), S_OK)
        << error.GetString();
    EXPECT_EQ(type->GetGuidValue(), guid);
    EXPECT_EQ(Stored(write), stored);
}

TEST_F(OIStorageHardwareTranslationTest, HardwareUnitIsStoredAndReadBack) {
    hw_model_testing::TypeSpec top;
    top.code = 0x0F100000;
    top.subUnits = {{0x0A000001}};
    hw_model_testing::TypeSpec module;
    module.code = 0x0A000001;
    module.description = "Module";
    CCO_HWConfiguration* configuration = Configuration(Type(top), controller);
    CC_Objects::IHWUnit* topUnit = configuration->GetTopHWUnit();
    ASSERT_TRUE(topUnit->AddHWUnit(2, Type(module), 2));
    auto* unit = CCO_HWUnit::From(topUnit->FindChildAtPosition(2));
    GUID guid{};
    ASSERT_TRUE(GuidFromString("1a0b0c0d-1111-2222-3333-444455556666", &guid));
    unit->SetHWUnitGuid(guid);
    unit->SetInstanceName("Pump1");
    auto write = [&](const WriteTranslationOptions& options, XMLTextWriter& text, CString& error) {
        return GetWriteModelServices().GetHardwareUnit(*unit, *controller, options, text, error);
    };
    const std::string stored = Stored(write);
    EXPECT_NE(stored.find("xmlns=\"TavSourceCodeSchema3_0\" Position=\"2\""), std::string::npos) << stored;

    unit->SetInstanceName("");
    unit->SetHWUnitGuid(GUID{});
    platform::xml::Document document;
    ASSERT_TRUE(document.LoadXml(stored));
    CString error;
    ASSERT_EQ(GetRefreshModelServices().SetHardwareUnit(*unit, document.DocumentElement(), false, error),
              S_OK)
        << error.GetString();
    EXPECT_EQ(unit->GetInstanceName(), "Pump1");
    EXPECT_EQ(Stored(write), stored);
}

TEST_F(OIStorageHardwareTranslationTest, TaskIsStoredAndReadBack) {
    OITaskValues fast;
    fast.intervalTime = 250;
    fast.priority = 2;
    fast.offset = 50;
    fast.latencySupervision = true;
    fast.latencyPercentage = 40;
    fast.type = 1;
    ASSERT_TRUE(GuidFromString("2a0b0c0d-1111-2222-3333-444455556666", &fast.guid));
    taskModel.tasks["Fast"] = fast;
    StoredTask task(controller, "Fast");
    auto write = [&](const WriteTranslationOptions& options, XMLTextWriter& text, CString& error) {
        return GetWriteModelServices().GetTask(&task, *controller, options, text, error);
    };
    const std::string stored = Stored(write);
    EXPECT_NE(stored.find("<Task xmlns=\"TavSourceCodeSchema3_0\" Name=\"Fast\" IntervalTime=\"250\""),
              std::string::npos)
        << stored;

    taskModel.tasks["Fast"] = OITaskValues{};
    CString error;
    ASSERT_EQ(GetRefreshModelServices().SetTask(&task, *controller, AnsiToUtf16(stored), false, error), S_OK)
        << error.GetString();
    EXPECT_EQ(taskModel.tasks["Fast"].intervalTime, 250);
    EXPECT_EQ(Stored(write), stored);

    // A document the reader refuses leaves its text with the storage and the task as it was.
    error.Empty();
    EXPECT_LT(GetRefreshModelServices().SetTask(&task, *controller, u"<Tsk/>", false, error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(taskModel.tasks["Fast"].intervalTime, 250);
}

TEST_F(OIStorageHardwareTranslationTest, AccessVariablesAreStoredAndReadBack) {
    OpenIF client(false);
    std::u16string messages;
    const char* content =
        R"(<Varaccess xmlns="TavOpenIFSchema3_0">)"
        R"(<VANamedProtocol Name="MMS"><VANamedVariable Name="Speed" Path="App1.Pump.Speed" Attribute="ReadOnly" Row="3"/></VANamedProtocol>)"
        R"(<VANamedProtocol Name="BrenBus"/>)"
        R"(<VAAddressedProtocol Name="Address"><VAAddressedVariable Name="40001" Path="App1.Tank.Level" Row="1"/></VAAddressedProtocol>)"
        R"(</Varaccess>)";
    ASSERT_EQ(SetAccessVariables(&client, controller, content, &messages), S_OK) << client.GetMessage();
    auto write = [&](const WriteTranslationOptions& options, XMLTextWriter& text, CString& error) {
        return GetWriteModelServices().GetAccessVariables(*controller, options, text, error);
    };
    const std::string stored = Stored(write);
    EXPECT_NE(stored.find("Name=\"Speed\""), std::string::npos) << stored;

    FreeAccessVariableData("C1");
    CString error;
    ASSERT_EQ(GetRefreshModelServices().SetAccessVariables(*controller, AnsiToUtf16(stored), false, error),
              S_OK)
        << error.GetString();
    EXPECT_EQ(Stored(write), stored);
}

} // namespace
