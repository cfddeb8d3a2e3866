#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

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
        {"reusable control-module type", [] { return new ReusableModType(engine_testing::Id("CMT")); },
         "New(ReusableModType)", "Write(CMType)"},
        {"single control module", [] { return new SingleModType(engine_testing::Id("SCM")); },
         "New(SingleModType)", "Write(CMType)"},
        {"root module type", [] { return new RootModType(engine_testing::Id("Root")); }, "New(SingleModType)",
         "Write(CMType)"},
        {"diagram type", [] { return new ReusableDiagramType(engine_testing::Id("DT")); }, "",
         "Write(DiagramType)"},
        {"program type", [] { return new ReusableProgType(engine_testing::Id("PT")); }, "", ""},
        {"function-block type", [] { return new FBType(engine_testing::Id("FBT")); }, "", "Write(FBType)"},
        {"data type", [] { return new SimpleType(engine_testing::Id("DT1")); }, "", "Write(DataType)"},
        {"function", [] { return new FuncType(engine_testing::Id("F")); }, "", ""},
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

// The names of a member list, in order.
template <class Instance> std::string MemberNames(Instance* first) {
    std::string names;
    for (Instance* member = first; member != nullptr; member = static_cast<Instance*>(SuccElem(member)))
        names += (names.empty() ? "" : " ") + member->GetName().str();
    return names;
}

TEST_F(StorageCore, ADeletedInstanceGoesBackToItsPlaceUnlessItIsThere) {
    TypePtr holder(new RootModType(engine_testing::Id("App1")));
    RootModType* root = static_cast<RootModType*>(holder.get());
    DiagramInst* d1 = new DiagramInst(engine_testing::Id("D1"));
    DiagramInst* d2 = new DiagramInst(engine_testing::Id("D2"));
    root->AppendDiagramInst(d1);
    root->AppendDiagramInst(d2);

    DiagramInst* d3 = new DiagramInst(engine_testing::Id("D3"));
    core.RestoreDiagram(root, d3, d1);
    EXPECT_EQ(MemberNames(root->FirstDiagramInst()), "D1 D3 D2");
    EXPECT_EQ(d3->GetHoldingType(), root);
    core.RestoreDiagram(root, d3, d2); // there: stays where it is
    EXPECT_EQ(MemberNames(root->FirstDiagramInst()), "D1 D3 D2");
    DiagramInst* d0 = new DiagramInst(engine_testing::Id("D0"));
    core.RestoreDiagram(root, d0, nullptr);
    EXPECT_EQ(MemberNames(root->FirstDiagramInst()), "D0 D1 D3 D2");

    // The same name under another identity is another diagram.
    std::unique_ptr<DiagramInst> namesake(new DiagramInst(engine_testing::Id("D1")));
    EXPECT_NE(namesake->GetInstGUID(), d1->GetInstGUID());
    DiagramInst* copy = static_cast<DiagramInst*>(d1->Clone());
    copy->SetInstGUID(d1->GetInstGUID());
    core.RestoreDiagram(root, copy, nullptr);
    EXPECT_EQ(MemberNames(root->FirstDiagramInst()), "D0 D1 D3 D2") << "name and identity are there";
    delete copy;

    ProgInst* p1 = new ProgInst(engine_testing::Id("P1"));
    core.RestoreProgram(root, p1, nullptr);
    ProgInst* p2 = new ProgInst(engine_testing::Id("P2"));
    core.RestoreProgram(root, p2, p1);
    core.RestoreProgram(root, p1, p2);
    EXPECT_EQ(MemberNames(root->FirstProgram()), "P1 P2");

    CMInst* m1 = new CMInst(engine_testing::Id("M1"));
    core.RestoreCMInst(root, m1);
    core.RestoreCMInst(root, m1);
    core.RestoreCMInst(nullptr, m1);
    EXPECT_EQ(MemberNames(root->FirstCMInst()), "M1");
}

TEST_F(StorageCore, ADeletedLibraryGoesBackToTheProjectUnlessItsIdentityIsThere) {
    Project* former = CurrentProject;
    std::unique_ptr<Project> project(new Project("Plant", ""));
    CurrentProject = project.get();
    LibraryUnit* library = new LibraryUnit("Lib1", "");
    core.RestoreLibrary(library);
    EXPECT_EQ(project->FindLibraryByGUID(library->GetIdentityGUID()), library);
    core.RestoreLibrary(library);
    EXPECT_EQ(project->FindLibrary("Lib1"), library);
    EXPECT_EQ(library->NextInList(), nullptr) << "not twice";

    HWLibraryUnit* hwLibrary = new HWLibraryUnit("HW1", "");
    core.RestoreHWLibrary(hwLibrary);
    core.RestoreHWLibrary(hwLibrary);
    EXPECT_EQ(project->FindHWLibraryByGUID(hwLibrary->GetIdentityGUID()), hwLibrary);
    EXPECT_EQ(hwLibrary->NextInList(), nullptr) << "not twice";
    CurrentProject = former;
}

} // namespace
} // namespace TavSourceCodeStorage
