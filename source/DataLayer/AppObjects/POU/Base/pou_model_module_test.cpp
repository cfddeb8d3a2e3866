#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"

#include "platform/registry/registry.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/text/simple_name.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Traversal/application_traversal.h"
#include "source/DataLayer/AppObjects/POU/Traversal/model_statics.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types_test_util.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

using pou_test::Id;
using system_test::TestConfigFile;

namespace {

// The sections set-up cannot do without; the tests add the others they look at.
void AddRequiredSections(TestConfigFile& config) {
    config.AddSection("ISSTATUS", "Status\n");
    config.AddSection("ISDATAPOUSTATUS", "a\nb\nc\nd\ne\n");
    config.AddSection("ISINITVALSTATUS", "1\n2\n3\n4\n5\nsix\n");
}

class POUModelSetUp : public ::testing::Test {
protected:
    POUModelSetUp() { AddRequiredSections(config); }
    ~POUModelSetUp() override {
        SetSystemLibraryTypesSource(nullptr);
        SetPlaceholderTypeCreator(nullptr);
    }
    TestConfigFile config;
};

TEST_F(POUModelSetUp, TypeKindLinesAreStoredByIdClassInTheFilesOrder) {
    config.AddSection("TYPESTRS", "cm\ndiagram\ndata\nfb\nprogram\nfunction\n");
    config.AddSection("TYPENOTFSTRS", "no cm\nno diagram\nno data\nno fb\nno program\nno function\n");
    config.AddSection("INST1CSTRS", "i0\ni1\ni2\ni3\ni4\ni5\ni6\n");
    InitPOUModel();
    const char* const plain[] = {"data", "cm", "diagram", "fb", "program", "function"};
    for (int32_t idClass = 0; idClass < 6; ++idClass) {
        EXPECT_EQ(TypeKindText(TypeKindForm::Plain, idClass), plain[idClass]) << idClass;
        EXPECT_EQ(TypeKindText(TypeKindForm::NotFound, idClass), CString("no ") + plain[idClass]) << idClass;
    }
    EXPECT_EQ(TypeKindText(TypeKindForm::Plain, 6), "");
    EXPECT_EQ(TypeKindText(TypeKindForm::Plain, -1), "");
    EXPECT_EQ(InstanceKindText(1, 0), "i0");
    EXPECT_EQ(InstanceKindText(1, 6), "i6");
    EXPECT_EQ(InstanceKindText(1, 7), "");
    EXPECT_EQ(InstanceKindText(2, 0), "");
}

TEST_F(POUModelSetUp, TextsAreReadAndAMissingReportHeaderGivesEmptyTexts) {
    config.AddSection("RESERRORHDR", "h1\nh2\nh3\n");
    config.AddSection("SCANGRPPARID", "ScanGroup\n");
    config.AddSection("MODDIAERRMES", "m0\nm1\nm2\nm3\nm4\nm5\n");
    config.AddSection("VISIBLERR", "not visible\n");
    InitPOUModel();
    EXPECT_EQ(ResolveErrorHeader(2), "h3");
    EXPECT_EQ(std::string(ScanGroupParameterIdent(), kIdentLength),
              std::string(Id("ScanGroup"), kIdentLength));
    EXPECT_EQ(ModuleDialogText(5), "m5");
    EXPECT_EQ(VisibilityErrorText(), "not visible");
    EXPECT_EQ(InitValueStatusText(2, 5), "six");
    EXPECT_EQ(InitValueStatusText(3, 0), "");
    EXPECT_EQ(HiddenBoundText(), "Hidden");

    TestConfigFile without;
    AddRequiredSections(without);
    InitPOUModel();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(ResolveErrorHeader(i), "") << i;
}

TEST_F(POUModelSetUp, SettingsHaveTheirDefaultsAndAreReadAtTheMomentOfUse) {
    InitPOUModel();
    EXPECT_TRUE(CheckParChanges());
    EXPECT_TRUE(AutoCheck());
    EXPECT_TRUE(LimitPictScheduling());
    EXPECT_TRUE(PromptForUniqueNames());
    EXPECT_EQ(TimePresFormat(), "DHMST");
    EXPECT_EQ(DateAndTimeFormat(), "YYYY-MM-DD-HH:MI:SS.TTT");
    EXPECT_EQ(SymTableMinLimit(), 12);

    int32_t status = 0;
    SetSysVarValue("SymTableMinLimit", -5, &status);
    SetSysVarBool("AutoCheck", false, &status);
    SetSysVarString("TimePresFormat", "HMS", &status);
    EXPECT_EQ(SymTableMinLimit(), -5);
    EXPECT_FALSE(AutoCheck());
    EXPECT_EQ(TimePresFormat(), "HMS");
    SetSysVarValue("SymTableMinLimit", 12, &status);
    SetSysVarBool("AutoCheck", true, &status);
    SetSysVarString("TimePresFormat", "DHMST", &status);
}

TEST_F(POUModelSetUp, SetUpRunsThePlaceholderCreatorAndFillsTheSystemLibrary) {
    config.AddSection("SIMPLENAMES", kTestSimpleNamesSection);
    LoadSimpleNames();
    static TypeDefs* library = nullptr;
    static int created = 0;
    library = new TypeDefs(nullptr);
    created = 0;
    SetSystemLibraryTypesSource([] { return library; });
    SetPlaceholderTypeCreator([] { ++created; });
    InitPOUModel();
    EXPECT_EQ(created, 1);
    ObjType* type = library->FindObjType(Id("dint"), kIdClassData);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(SysVarExists("StringLength"));
    delete library;
    ClearBuiltInTypeTable();
    SetConfigFileReader(nullptr);
    LoadSimpleNames();
}

using POUModelSetUpDeathTest = POUModelSetUp;

TEST_F(POUModelSetUpDeathTest, AMissingInitValueSectionStopsTheProgram) {
    for (const char* missing : {"ISSTATUS", "ISDATAPOUSTATUS", "ISINITVALSTATUS"}) {
        EXPECT_EXIT(
            {
                std::fflush(stdout);
                dup2(2, 1);
                TestConfigFile partial;
                for (const char* name : {"ISSTATUS", "ISDATAPOUSTATUS", "ISINITVALSTATUS"})
                    if (std::string(name) != missing)
                        partial.AddSection(name, "x\nx\nx\nx\nx\nx\n");
                InitPOUModel();
                std::exit(0);
            },
            testing::ExitedWithCode(2), "Unable to locate config section")
            << missing;
    }
}

// The batch product is found through the classes root: the file its component key names must exist.
class BatchDetection : public ::testing::Test {
protected:
    BatchDetection() {
        char pattern[] = "/tmp/pou_batch_XXXXXX";
        folder_ = ::mkdtemp(pattern);
        platform::registry::SetStoreFile(platform::registry::Root::Classes, folder_ + "/classes.reg");
    }
    ~BatchDetection() override {
        platform::registry::SetStoreFile(platform::registry::Root::Classes, "");
        std::string command = "rm -rf '" + folder_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }
    void Register(const std::string& value) {
        platform::registry::Key key;
        ASSERT_EQ(platform::registry::Key::Create(
                      platform::registry::Root::Classes,
                      "CLSID\\{2AA899A8-3F50-4E62-A54D-28F01229C653}\\InprocServer32", key),
                  platform::os::kErrorSuccess);
        ASSERT_EQ(key.SetString("", value), platform::os::kErrorSuccess);
    }
    std::string folder_;
};

TEST_F(BatchDetection, FoundOnlyWhenTheRegisteredFileCanBeOpened) {
    const std::string component = folder_ + "/batch.so";
    std::ofstream(component) << "x";
    struct Case {
        const char* name;
        std::string value; // empty: no key at all
        bool found;
    } cases[] = {
        {"no key", "", false},
        {"missing file", folder_ + "/none.so", false},
        {"too long", "/" + std::string(300, 'a'), false},
        {"present", component, true},
    };
    for (const Case& c : cases) {
        if (!c.value.empty())
            Register(c.value);
        testing::internal::CaptureStdout();
        InitBatchDetection();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(IsBatchProductFound(), c.found) << c.name;
        EXPECT_NE(log.find(c.found ? "Batch: Pravix Batch was found." : "Batch: Pravix Batch was not found."),
                  std::string::npos)
            << c.name << ": " << log;
    }
}

} // namespace

namespace {

TEST_F(POUModelSetUp, DisplayNamesOfModuleAndDiagramTypesCarryTheirKindWords) {
    config.AddSection("SUBKINDSTRS", "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\n");
    config.AddSection("SUBKINDDEF", "Single\n");
    config.AddSection("ROOTMODSTR", "Application\n");
    config.AddSection("SINGPROGSTR", "Program\n");
    InitPOUModel();
    auto name = [](const ObjType& type) {
        pStringHolder text(140);
        type.GetNameString(text.Get());
        return std::string(StringTextPtr(text.Get()), StringLength(text.Get()));
    };
    auto valve = pou_test::Make<ReusableModType>("Valve");
    auto flow = pou_test::Make<ReusableDiagramType>("Flow");
    auto single = pou_test::Make<SingleModType>("x");
    auto data = pou_test::Make<StructType>("Data");
    struct Case {
        int32_t subKind;
        const char* module;
        const char* diagram;
        const char* singleModule;
    } cases[] = {
        {0, "Valve", "Flow", "Single"},
        {2, "Valve two", "Flow two", "two"},
        {3, "Valve three", "Flow three", "Single"},
        {7, "Valve seven", "Flow seven", "Single"},
        {10, "Valve ten", "Flow ten", "ten"},
        {11, "Valve", "Flow", "Single"},
    };
    for (const Case& c : cases) {
        valve->SetSubKind(c.subKind);
        flow->SetSubKind(c.subKind);
        single->SetSubKind(c.subKind);
        EXPECT_EQ(name(*valve), c.module) << c.subKind;
        EXPECT_EQ(name(*flow), c.diagram) << c.subKind;
        EXPECT_EQ(name(*single), c.singleModule) << c.subKind;
    }
    EXPECT_EQ(name(*pou_test::Make<RootModType>("Root")), "Application");
    EXPECT_EQ(name(*pou_test::Make<SingleProgType>("x")), "Program");
    EXPECT_EQ(name(*data), "Data");
}

// Stands for the alarm collector a later layer registers: attaches itself as that one does and
// records what reaches it.
struct RecordingCollector final : IRichApplicationRTObserver {
    static inline std::vector<std::string> log;
    static inline bool attach = true;
    explicit RecordingCollector(DAGDepthFirstTraversal& on) : traverser(&on) {
        if (attach)
            on.Attach(this, 0x8000000F, 0);
    }
    ~RecordingCollector() override { log.push_back("deleted"); }
    void Update(uint32_t eventLow, uint32_t) override { log.push_back(std::to_string(eventLow)); }
    DAGDepthFirstTraversal* traverser;
};

IRichApplicationRTObserver* MakeRecordingCollector(DAGDepthFirstTraversal& traverser) {
    return new RecordingCollector(traverser);
}

class AlarmCollectors : public POUModelSetUp {
protected:
    AlarmCollectors() {
        RecordingCollector::log.clear();
        RecordingCollector::attach = true;
        SetAlarmCollectorFactory(MakeRecordingCollector);
    }
    ~AlarmCollectors() override {
        ShutdownPOUModel(3);
        SetAlarmCollectorFactory(nullptr);
    }
    // Walks a root instance without members on the traverser.
    static void Walk(DAGDepthFirstTraversal& traverser) {
        auto type = pou_test::Make<FBType>("App");
        auto root = pou_test::Make<FBInst>("root");
        root->SetType(type.get());
        traverser.Traverse(root.get(), 0);
        root->SetType(nullptr);
    }
};

TEST_F(AlarmCollectors, SetUpAttachesOneToEachTraverserAndShutDownDeletesThem) {
    InitPOUModel();
    ModelStatics& statics = GetModelStatics();
    EXPECT_EQ(&statics.Traverser(0), &SharedTraversalEngine(RTEngineGroup::Compile));
    EXPECT_EQ(&statics.Traverser(1), &SharedTraversalEngine(RTEngineGroup::Build));
    for (int32_t i = 0; i < 2; ++i) {
        auto* collector = static_cast<RecordingCollector*>(AlarmCollector(i));
        ASSERT_NE(collector, nullptr) << i;
        EXPECT_EQ(collector->traverser, &statics.Traverser(i));
        EXPECT_TRUE(statics.Traverser(i).IsAttached(collector));
    }
    Walk(statics.Traverser(0));
    EXPECT_EQ(RecordingCollector::log, (std::vector<std::string>{"1", "2"})) << "walk begins and ends";

    // Only the program's end deletes them; a second set-up replaces them, it does not add two more.
    RecordingCollector::log.clear();
    ShutdownPOUModel(0);
    EXPECT_NE(AlarmCollector(0), nullptr);
    InitPOUModel();
    EXPECT_EQ(RecordingCollector::log, (std::vector<std::string>{"deleted", "deleted"}));
    RecordingCollector::log.clear();
    ShutdownPOUModel(3);
    EXPECT_EQ(RecordingCollector::log, (std::vector<std::string>{"deleted", "deleted"}));
    EXPECT_EQ(AlarmCollector(0), nullptr);
    EXPECT_EQ(AlarmCollector(1), nullptr);
    // A walk after the end reaches no deleted collector.
    RecordingCollector::log.clear();
    Walk(statics.Traverser(0));
    Walk(statics.Traverser(1));
    EXPECT_TRUE(RecordingCollector::log.empty());
}

TEST_F(AlarmCollectors, NoneWithoutAFactoryAndOneThatDidNotAttachIsStillDeleted) {
    SetAlarmCollectorFactory(nullptr);
    InitPOUModel();
    EXPECT_EQ(AlarmCollector(0), nullptr);
    EXPECT_EQ(AlarmCollector(1), nullptr);
    ShutdownPOUModel(3);

    SetAlarmCollectorFactory(MakeRecordingCollector);
    RecordingCollector::attach = false;
    InitPOUModel();
    ASSERT_NE(AlarmCollector(0), nullptr);
    ShutdownPOUModel(3);
    EXPECT_EQ(RecordingCollector::log, (std::vector<std::string>{"deleted", "deleted"}));
}

} // namespace
