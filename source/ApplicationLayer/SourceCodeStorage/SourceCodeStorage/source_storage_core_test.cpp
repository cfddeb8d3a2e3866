#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/source_storage_core.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/engine_test_util.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Id;

// An engine of the test's own that records which operation a dispatch reached.
class RecordingCore final : public SourceStorageCore {
public:
    std::vector<std::string> calls;

    void New(ReusableModType*) override { calls.push_back("New(ReusableModType)"); }
    void New(SingleModType*) override { calls.push_back("New(SingleModType)"); }
    void Write(DataType*) override { calls.push_back("Write(DataType)"); }
    void Write(FBType*) override { calls.push_back("Write(FBType)"); }
    void Write(DiagramType*) override { calls.push_back("Write(DiagramType)"); }
    void Write(CMType*, bool whole) override {
        calls.push_back(whole ? "Write(CMType, whole)" : "Write(CMType)");
    }
    using SourceStorageCore::New;
    using SourceStorageCore::Write;
};

struct Deleter {
    void operator()(ObjType* type) const { delete type; }
};
using TypePtr = std::unique_ptr<ObjType, Deleter>;

class StorageCore : public ::testing::Test {
protected:
    void SetUp() override { engine_testing::InitEngineRuntime(); }
    RecordingCore core;
};

TEST_F(StorageCore, StartsIdleWithEverySwitchOff) {
    EXPECT_FALSE(core.IsForceRead());
    EXPECT_FALSE(core.IsSkipCheck());
    EXPECT_FALSE(core.IsWriteSuppressed());
    EXPECT_FALSE(core.IsStorageActive());
    EXPECT_FALSE(core.IsReadActive());
    EXPECT_TRUE(core.GetInconsistentHWUnits().empty());
    core.SetForceRead(true);
    core.SetSkipCheck(true);
    EXPECT_TRUE(core.IsForceRead());
    EXPECT_TRUE(core.IsSkipCheck());
    EXPECT_EQ(&SourceStorageCore::Instance(), &SourceStorageCore::Instance());
}

TEST_F(StorageCore, TheActivityStateFollowsTheOperationAndReturnsToIdleWhenItFails) {
    {
        SourceStorageCore::ActivityHandler activity(core);
        EXPECT_TRUE(core.IsStorageActive());
        EXPECT_TRUE(core.IsReadActive());
        activity.EnterWritePhase();
        EXPECT_TRUE(core.IsStorageActive());
        EXPECT_FALSE(core.IsReadActive()) << "writing is no read";
    }
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);

    EXPECT_THROW(
        {
            SourceStorageCore::ActivityHandler activity(core);
            activity.EnterWritePhase();
            throw std::runtime_error("the write failed");
        },
        std::runtime_error);
    EXPECT_FALSE(core.IsStorageActive());
}

TEST_F(StorageCore, WriteSuppressionRestoresWhatWasThereBefore) {
    {
        SourceStorageCore::WriteSuppression outer(core);
        EXPECT_TRUE(core.IsWriteSuppressed());
        {
            SourceStorageCore::WriteSuppression inner(core);
            EXPECT_TRUE(core.IsWriteSuppressed());
        }
        EXPECT_TRUE(core.IsWriteSuppressed()) << "set before the inner one, so set after it";
    }
    EXPECT_FALSE(core.IsWriteSuppressed());
    try {
        SourceStorageCore::WriteSuppression guard(core);
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(core.IsWriteSuppressed());
}

TEST_F(StorageCore, DispatchPicksTheOperationOfTheObjectsClassAndIgnoresTheRest) {
    struct Case {
        const char* what;
        std::function<ObjType*()> make;
        std::string viaNew;   // New of a control-module type
        std::string viaWrite; // Write of a type
    };
    const Case kCases[] = {
        {"reusable control-module type", [] { return new ReusableModType(Id("CMT")); },
         "New(ReusableModType)", "Write(CMType)"},
        {"single control module", [] { return new SingleModType(Id("SCM")); }, "New(SingleModType)",
         "Write(CMType)"},
        {"root module type", [] { return new RootModType(Id("Root")); }, "New(SingleModType)",
         "Write(CMType)"},
        {"diagram type", [] { return new ReusableDiagramType(Id("DT")); }, "", "Write(DiagramType)"},
        {"program type", [] { return new ReusableProgType(Id("PT")); }, "", "Write(FBType)"},
        {"function-block type", [] { return new FBType(Id("FBT")); }, "", "Write(FBType)"},
        {"data type", [] { return new SimpleType(Id("DT1")); }, "", "Write(DataType)"},
        {"function", [] { return new FuncType(Id("F")); }, "", ""},
    };
    for (const Case& c : kCases) {
        TypePtr type(c.make());
        core.calls.clear();
        if (type->IsCMType())
            core.New(static_cast<CMType*>(type.get()));
        EXPECT_EQ(core.calls,
                  c.viaNew.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.viaNew})
            << c.what;
        core.calls.clear();
        core.Write(type.get());
        EXPECT_EQ(core.calls,
                  c.viaWrite.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.viaWrite})
            << c.what;
    }
    core.calls.clear();
    core.Write(static_cast<ObjType*>(nullptr));
    core.New(static_cast<CMType*>(nullptr));
    EXPECT_TRUE(core.calls.empty());
}

TEST_F(StorageCore, AnOperationNotBuiltYetFailsAsAStorageErrorOfItsOwn) {
    testing::internal::CaptureStdout();
    try {
        core.ReadProject(nullptr, true);
        FAIL() << "no error";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_NOTIMPL);
        EXPECT_NE(
            std::string(error.GetLocation()).find("TavSourceCodeStorage::SourceStorageCore::ReadProject"),
            std::string::npos);
    }
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine_testing::Count(log, "Source code error when accessing"), 1);
}

} // namespace
} // namespace TavSourceCodeStorage
