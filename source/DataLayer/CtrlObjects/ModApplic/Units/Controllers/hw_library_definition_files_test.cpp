#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_definition_files.h"

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_interface.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using project_test::ProjectFixture;

class ScriptedHWDParser final : public IHWDParser {
public:
    HRESULT ParseHWDFile(const CString& fileName, HWLibraryUnit* library, uint8_t mode) override {
        calls.push_back(fileName.str() + " " + library->GetName().str() + " " + std::to_string(mode));
        return result;
    }
    HRESULT ParseAndUpdateHWDFile(const CString&, HWLibraryUnit*, MessageBucket*) override { return 0; }
    void Notify_HWDGroupParsingStart(bool) override {}
    void Notify_HWDGroupParsingStart() override {}
    void Notify_HWDGroupParsingEnd() override {}
    HRESULT result = 0;
    std::vector<std::string> calls;
};

class RecordingFileServices final : public IHWLibraryFileServices {
public:
    void AuditHWDFileOperation(FileOrganizationUnit& unit, const CString& file, int32_t state) override {
        events.push_back("audit " + unit.GetName().str() + " " + file.str() + " " + std::to_string(state));
    }
    CString GetResourceText(uint32_t id) override {
        return id == kHWDReadFailureTextId ? CString("Cannot read %1.hwd.") : CString("HW library");
    }
    void ShowExclamationBox(const CString& caption, const CString& text) override {
        events.push_back("box " + caption.str() + ": " + text.str());
    }
    CString GetFirmwareTableVersionText(const void* table) override {
        return static_cast<const char*>(table);
    }
    std::vector<std::string> events;
};

class HWLibraryDefinitionFiles : public ProjectFixture {
protected:
    HWLibraryDefinitionFiles() {
        SetHWDFileParser(&parser);
        SetHWLibraryFileServices(&services);
    }
    ~HWLibraryDefinitionFiles() override {
        SetHWDFileParser(nullptr);
        SetHWLibraryFileServices(nullptr);
        ClearAutomationCallActive();
    }
    ScriptedHWDParser parser;
    RecordingFileServices services;
};

// The audit brackets every read; only a failure outside an automation call is shown.
TEST_F(HWLibraryDefinitionFiles, AReadIsAuditedAndAFailureShownUnlessAutomated) {
    struct Case {
        HRESULT result;
        bool automation;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {0, false, {"audit IO Di16 0", "audit IO Di16 1"}},
        {static_cast<HRESULT>(0x80004005),
         false,
         {"audit IO Di16 0", "box HW library: Cannot read Di16.", "audit IO Di16 2"}},
        {static_cast<HRESULT>(0x80004005), true, {"audit IO Di16 0", "audit IO Di16 2"}},
    };
    HWLibraryUnit* library = AddHWLibrary("IO");
    for (const Case& c : cases) {
        services.events.clear();
        parser.result = c.result;
        if (c.automation)
            SetAutomationCallActive();
        EXPECT_EQ(library->ReadHWDFile("Di16", 2), c.result);
        ClearAutomationCallActive();
        EXPECT_EQ(services.events, c.events) << "result " << c.result << " automation " << c.automation;
    }
    EXPECT_EQ(parser.calls.size(), 3u);
    EXPECT_EQ(parser.calls.front(), "Di16 IO 2");
}

TEST_F(HWLibraryDefinitionFiles, TheSystemVersionIsTheFirmwareTablesBuildVersion) {
    HWLibraryUnit* library = AddHWLibrary("Basic");
    EXPECT_EQ(library->GetSystemVersionText(), CString()) << "no table";
    static char header[] = "6.1.1000.69";
    library->FirmwareFunctions() = header;
    EXPECT_EQ(library->GetSystemVersionText(), CString("6.1.1000.69"));
    library->FirmwareFunctions() = nullptr;
}

class ConnectingHardware final : public IHardwareServices {
public:
    ConnectingHardware() { SetHardwareServices(this); }
    ~ConnectingHardware() override { SetHardwareServices(nullptr); }
    void ConnectUnitsToHWTypes(ControlSystem&, HWLibraryUnit& library, bool flag,
                               std::vector<void*>* connected) override {
        calls.push_back(library.GetName().str() + (flag ? " flagged" : ""));
        if (connected != nullptr)
            connected->push_back(&library);
    }
    std::vector<std::string> calls;
};

TEST_F(HWLibraryDefinitionFiles, AControllerConnectsALibraryVersionOnce) {
    ConnectingHardware hardware;
    ControlSystem* controller = AddController("PLC");
    HWLibraryUnit* library = AddHWLibrary("IO");
    std::vector<void*> connected;
    EXPECT_TRUE(controller->ConnectHWLibrary(*library, true, &connected));
    EXPECT_EQ(connected, std::vector<void*>{library});
    HWLibraryRef* reference = controller->FindHWLibraryRef("IO", library->GetVersion());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->GetTarget(), library);
    EXPECT_TRUE(library->IsReferenced());

    EXPECT_FALSE(controller->ConnectHWLibrary(*library, false)) << "already referenced";
    EXPECT_EQ(hardware.calls, std::vector<std::string>{"IO flagged"});
    EXPECT_EQ(library->GetUseCount(), 1);
}

} // namespace
