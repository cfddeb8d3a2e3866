#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/download_parts.h"

#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using project_test::ProjectFixture;

// Parts are named texts; the services record owners, copies and releases, and count what lives.
class NamedParts final : public IDownloadPartServices {
public:
    NamedParts() { SetDownloadPartServices(this); }
    ~NamedParts() override { SetDownloadPartServices(nullptr); }

    void* Make(const std::string& name) {
        ++alive;
        return new std::string(name);
    }
    static std::string Name(const void* part) {
        return part != nullptr ? *static_cast<const std::string*>(part) : "";
    }

    void ReleaseFromHardwareLists(ControlSystem& c) override {
        events.push_back("unlist " + c.GetName().str());
    }
    void SetHardwareDataOwner(void* p, ControlSystem* c) override { owners[Name(p)] = c; }
    void SetFurtherPartOwner(void* p, ControlSystem* c) override { owners[Name(p)] = c; }
    void SetTaskConfigurationOwner(void* p, ControlSystem* c) override { owners[Name(p)] = c; }
    void SetCRCRecordOwner(void* p, ControlSystem* c) override { owners[Name(p)] = c; }
    void* DuplicateHardwareData(const void* p) override { return Make(Name(p) + "'"); }
    void* DuplicateVariableAccess(const void* p) override { return Make(Name(p) + "'"); }
    void* DuplicateFurtherPart(const void* p, ControlSystem& owner) override {
        void* copy = Make(Name(p) + "'");
        owners[Name(copy)] = &owner;
        return copy;
    }
    void* DuplicateTaskConfiguration(const void* p) override { return Make(Name(p) + "'"); }
    void* DuplicateCommonSettings(const void* p, ControlSystem& owner) override {
        void* copy = Make(Name(p) + "'");
        owners[Name(copy)] = &owner;
        return copy;
    }
    void ReleaseCRCRecord(void*& record) override { Release(record); }
    void ReleaseRuntimeCRCConfiguration(void*& record) override { Release(record); }
    void ReleaseParts(DownloadParts& parts) override {
        for (void** part : {&parts.configurationRecord, &parts.hardwareData, &parts.variableAccess,
                            &parts.furtherPart, &parts.taskConfiguration})
            if (*part != nullptr)
                Release(*part);
    }
    void Release(void*& part) {
        events.push_back("release " + Name(part));
        delete static_cast<std::string*>(part);
        part = nullptr;
        --alive;
    }

    int alive = 0;
    std::vector<std::string> events;
    std::map<std::string, ControlSystem*> owners;
};

class DistributedCopy : public ProjectFixture {
protected:
    UnpackedDownloadParts Unpacked(const std::string& tag) {
        UnpackedDownloadParts data;
        data.text = CString(("text" + tag).c_str());
        data.configurationRecord = parts.Make("config" + tag);
        data.hardwareData = parts.Make("hw" + tag);
        data.variableAccess = parts.Make("access" + tag);
        data.furtherPart = parts.Make("further" + tag);
        data.taskConfiguration = parts.Make("tasks" + tag);
        data.commonSettings = nullptr; // the common settings belong to the controller services
        data.crcRecord = parts.Make("crc" + tag);
        data.runtimeCRCConfiguration = parts.Make("rtcrc" + tag);
        return data;
    }
    NamedParts parts;
};

// A restore replaces the copy as a whole and takes the parts over; the runtime CRC configuration is
// released at once.
TEST_F(DistributedCopy, ARestoreTakesTheUnpackedPartsIntoANewCopy) {
    ControlSystem* controller = AddController("PLC");
    controller->SetSystemAddress("10.0.0.7");
    for (const std::string tag : {"1", "2"}) {
        UnpackedDownloadParts data = Unpacked(tag);
        controller->RestoreDistributedCopy(data);
        EXPECT_EQ(data.hardwareData, nullptr) << "given up";
        EXPECT_EQ(data.runtimeCRCConfiguration, nullptr);
    }
    ControlSystem* copy = controller->GetDistributedCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), CString("PLC"));
    EXPECT_EQ(copy->GetSystemIdentity(), CString("10.0.0.7"));
    const DownloadParts& kept = copy->GetDownloadParts();
    EXPECT_EQ(kept.text, CString("text2"));
    EXPECT_EQ(NamedParts::Name(kept.configurationRecord), "config2");
    EXPECT_EQ(NamedParts::Name(kept.variableAccess), "access2");
    EXPECT_EQ(NamedParts::Name(kept.crcRecord), "crc2");
    EXPECT_EQ(kept.runtimeCRCConfiguration, nullptr);
    for (const char* owned : {"hw2", "further2", "tasks2", "crc2"})
        EXPECT_EQ(parts.owners[owned], copy) << owned;
    EXPECT_EQ(parts.events,
              (std::vector<std::string>{"release rtcrc1", "unlist PLC", "release crc1", "release config1",
                                        "release hw1", "release access1", "release further1",
                                        "release tasks1", "release rtcrc2"}));
    EXPECT_EQ(parts.alive, 6);
}

TEST_F(DistributedCopy, ASaveCopiesWhatTheControllerRunsButNotItsRecords) {
    ControlSystem* controller = AddController("PLC");
    DownloadParts& own = controller->GetDownloadParts();
    own.text = "text";
    own.configurationRecord = parts.Make("config");
    own.hardwareData = parts.Make("hw");
    own.variableAccess = parts.Make("access");
    own.furtherPart = parts.Make("further");
    own.taskConfiguration = parts.Make("tasks");
    controller->PutCRCRecords(parts.Make("crc"), parts.Make("rtcrc"));
    EXPECT_EQ(parts.owners["crc"], controller);

    controller->SaveDistributedCopy();
    const DownloadParts& copied = controller->GetDistributedCopy()->GetDownloadParts();
    EXPECT_EQ(NamedParts::Name(copied.hardwareData), "hw'");
    EXPECT_EQ(NamedParts::Name(copied.variableAccess), "access'");
    EXPECT_EQ(NamedParts::Name(copied.furtherPart), "further'");
    EXPECT_EQ(NamedParts::Name(copied.taskConfiguration), "tasks'");
    EXPECT_TRUE(copied.text.IsEmpty());
    EXPECT_EQ(copied.configurationRecord, nullptr);
    EXPECT_EQ(copied.crcRecord, nullptr);
    EXPECT_EQ(copied.runtimeCRCConfiguration, nullptr);
    for (const char* owned : {"hw'", "further'", "tasks'"})
        EXPECT_EQ(parts.owners[owned], controller->GetDistributedCopy()) << owned;

    // New CRC records replace the old ones.
    parts.events.clear();
    controller->PutCRCRecords(parts.Make("crc+"), parts.Make("rtcrc+"));
    EXPECT_EQ(parts.events, (std::vector<std::string>{"release crc", "release rtcrc"}));
    EXPECT_EQ(NamedParts::Name(own.crcRecord), "crc+");
}

TEST_F(DistributedCopy, AControllerThatGoesReleasesItsPartsAndItsCopy) {
    {
        auto controller = std::make_unique<ControlSystem>("PLC", "");
        controller->GetDownloadParts().hardwareData = parts.Make("hw");
        controller->PutCRCRecords(parts.Make("crc"), parts.Make("rtcrc"));
        controller->SaveDistributedCopy();
        EXPECT_EQ(parts.alive, 4);
    }
    EXPECT_EQ(parts.alive, 0);
}

} // namespace
