#include "source/ApplicationLayer/Main/exe_module.h"

#include "platform/os/file_system.h"
#include "platform/registry/registry.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/Main/object_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace os = platform::os;
namespace reg = platform::registry;

constexpr char kAppId[] = "{69255D42-32C6-11D3-9B13-00C04F911F10}";
constexpr char kLibId[] = "{69255D41-32C6-11D3-9B13-00C04F911F10}";

std::string RegistryText(const GUID& guid) {
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

// The classes root of one test, in a folder of its own.
class ClassesRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_exe_module_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        reg::SetStoreFile(reg::Root::Classes, dir_ + "/registry/classes.reg");
        module_ = "\"" + os::ExecutablePath() + "\"";
    }
    void TearDown() override {
        reg::SetStoreFile(reg::Root::Classes, "");
        std::string command = "rm -rf '" + dir_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }

    static bool Exists(const std::string& path) {
        reg::Key key;
        return reg::Key::Open(reg::Root::Classes, path, reg::Access::Read, key) == os::kErrorSuccess;
    }
    // The text value, or "<missing>".
    static std::string Value(const std::string& path, const char* name = "") {
        reg::Key key;
        std::string text;
        if (reg::Key::Open(reg::Root::Classes, path, reg::Access::Read, key) != os::kErrorSuccess ||
            key.GetString(name, text) != os::kErrorSuccess)
            return "<missing>";
        return text;
    }
    std::string StoreText() const {
        std::string text;
        os::ReadWholeFile(dir_ + "/registry/classes.reg", text, 1 << 24);
        return text;
    }

    std::string dir_;
    std::string module_;
};

// The program's own module object and object map, as a registration run uses them.
class ServerRegistrationTest : public ClassesRootTest {
protected:
    void SetUp() override {
        ClassesRootTest::SetUp();
        ASSERT_EQ(gExeModule.Init(AutomationClassObjects, &kTavrinTypeLibrary), S_OK);
    }
    void TearDown() override {
        for (auto& [id, text] : replaced_)
            RegisterResourceData("REGISTRY", id, text.first, text.second);
        gExeModule.Term();
        ClassesRootTest::TearDown();
    }
    // Puts another text in place of one of the program's scripts for this test.
    void ReplaceScript(uint16_t id, const char* text) {
        uint32_t size = 0;
        const void* old = LoadResourceData("REGISTRY", id, &size);
        ASSERT_NE(old, nullptr);
        replaced_.push_back({id, {old, size}});
        RegisterResourceData("REGISTRY", id, text, static_cast<uint32_t>(std::strlen(text)));
    }
    std::vector<std::pair<uint16_t, std::pair<const void*, uint32_t>>> replaced_;
};

struct ClassRow {
    const CLSID* clsid;
    const char* keyName; // as the script writes it
    const char* description;
    const char* progId;
    const char* independentProgId;
    bool programmable;
};

const ClassRow kClasses[] = {
    {&CLSID_QuetavProjectAccess, "{69255D51-32C6-11D3-9B13-00C04F911F10}", "QuetavProjectAccess Class",
     "QuelanTavrin.ProjectAccess.1", "QuelanTavrin.ProjectAccess", false},
    {&CLSID_EditorAccess, "{13C5D726-DD51-11D3-83A3-009027A506E3}", "EditorAccess Class",
     "QuelanTavrin.EditorAccess.1", "QuelanTavrin.EditorAccess", true},
    {&CLSID_TavOpenIF, "{45902D56-D537-486C-891B-811CDA410C77}", "TavOpenIF Class",
     "QuelanTavrin.TavOpenIF.1", "QuelanTavrin.TavOpenIF", true},
    {&CLSID_DiffReportGUICallbacks, "{D23879F4-35CC-4FAB-A570-F1157FE3D8D7}", "DiffReportGUICallbacks Class",
     "QuelanTavrin.DiffReportGUICal.1", "QuelanTavrin.DiffReportGUICallb", true},
    {&CLSID_TavSearchNavigation, "{001DD135-F9A2-4CB0-82CB-FD4079FA7544}", "TavSearchNavigation Class",
     "QuelanTavrin.TavSearchNavigation.1", "QuelanTavrin.TavSearchNavigation", true},
    {&CLSID_EvalReportCallbacks, "{5065C736-ADDA-414D-911C-9E3133E7AD7F}", "EvalReportCallbacks Class",
     "QuelanTavrin.EvalReportCallba.1", "QuelanTavrin.EvalReportCallback", true},
    {&CLSID_AutotestTav, "{D2E9318E-E7C2-495a-9A6D-3203E84D33BF}", "AutotestTav Class",
     "QuelanTavrin.AutotestTav.1", "QuelanTavrin.AutotestTav", true},
    {&CLSID_HWUnitExternalConfiguration, "{E338105B-A00A-4DF8-B2E9-49F30A73F673}",
     "HWUnitExternalConfiguration Class", "QuelanTavrin.HWUnitExternalCo.1",
     "QuelanTavrin.HWUnitExternalConf", true},
    {&CLSID_HardwareLibrarySupport, "{4E1A0988-F05E-431C-960A-C455B5FA0FF6}", "HardwareLibrarySupport Class",
     "QuelanTavrin.HardwareLibraryS.1", "QuelanTavrin.HardwareLibrarySup", true},
    {&CLSID_TavFileStorageSupport, "{A3AB60C2-FAE4-4ABD-A98B-296C7B11C8E4}", "TavFileStorageSupport Class",
     "QuelanTavrin.TavFileStorageSup.1", "QuelanTavrin.TavFileStorageSuppo", true},
    {&CLSID_TavExternalGUISupport, "{E37D6A98-D196-4CF2-93AB-1EBF1A0CBFBB}", "TavExternalGUISupport Class",
     "QuelanTavrin.TavExternalGUISup.1", "QuelanTavrin.TavExternalGUISuppo", true},
    {&CLSID_TAGUICallback, "{42FECF06-60B9-4dd0-879B-B05F30FD894D}", "TAGUICallback Class",
     "QuelanTavrin.TAGUICallback.1", "QuelanTavrin.TAGUICallback", true},
};

struct FileTypeRow {
    std::vector<const char*> extensions;
    const char* fileType;
    const char* description;
    int icon;
};

const std::vector<FileTypeRow>& FileTypes() {
    static const std::vector<FileTypeRow> rows = {
        {{".prj"}, "Tavrin.ProjectFile", "Tavrin Project File", 1},
        {{".prj_bak1", ".prj_bak2"}, "Tavrin.ProjectBackupFile", "Tavrin Project Backup File", 7},
        {{".prc"}, "Tavrin.ProjectConstantFile", "Tavrin Project Constant File", 2},
        {{".prc_bak1", ".prc_bak2"},
         "Tavrin.ProjectConstantBackupFile",
         "Tavrin Project Constant Backup File",
         8},
        {{".app"}, "Tavrin.ApplicationFile", "Tavrin Application File", 3},
        {{".app_bak1", ".app_bak2"}, "Tavrin.ApplicationBackupFile", "Tavrin Application Backup File", 9},
        {{".lbr"}, "Tavrin.LibraryFile", "Tavrin Library File", 4},
        {{".lbr_bak1", ".lbr_bak2"}, "Tavrin.LibraryBackupFile", "Tavrin Library Backup File", 10},
        {{".hwl"}, "Tavrin.HardwareLibraryFile", "Tavrin Hardware Library File", 15},
        {{".hwl_bak1", ".hwl_bak2"},
         "Tavrin.HardwareLibraryBackupFile",
         "Tavrin Hardware Library Backup File",
         10},
        {{".con"}, "Tavrin.ControllerFile", "Tavrin Controller File", 5},
        {{".con_bak1", ".con_bak2"}, "Tavrin.ControllerBackupFile", "Tavrin Controller Backup File", 11},
        {{".dt"}, "Tavrin.DataTypeFile", "Tavrin Data Type File", 16},
        {{".rdt"}, "Tavrin.DiagramTypeFile", "Tavrin Diagram Type File", 28},
        {{".fbt"}, "Tavrin.FunctionBlockTypeFile", "Tavrin Function Block Type File", 17},
        {{".cmt"}, "Tavrin.ControlModuleTypeFile", "Tavrin Control Module Type File", 18},
        {{".smt"}, "Tavrin.SingleControlModuleFile", "Tavrin Single Control Module File", 19},
        {{".spr"}, "Tavrin.ProgramFile", "Tavrin Program File", 20},
        {{".sdt"}, "Tavrin.SingleDiagramFile", "Tavrin Single Diagram File", 24},
        {{".hwt"}, "Tavrin.HardwareTypeFile", "Tavrin Hardware Type File", 21},
        {{".acv"}, "Tavrin.AccessVariablesFile", "Tavrin Access Variables File", 22},
        {{".hwu"}, "Tavrin.HardwareUnitFile", "Tavrin Hardware Unit File", 5},
        {{".tsk"}, "Tavrin.TaskFile", "Tavrin Task File", 23},
        {{".wsp"}, "Tavrin.WorkspaceFile", "Tavrin Workspace File", 1},
        {{".wsp_bak1", ".wsp_bak2"}, "Tavrin.WorkspaceBackupFile", "Tavrin Workspace Backup File", 7},
        {{".crs", ".crv"}, "Tavrin.ColdRetainFile", "Tavrin Cold Retain File", 25},
        {{".crs_bak1", ".crs_bak2", ".crv_bak1", ".crv_bak2"},
         "Tavrin.ColdRetainBackupFile",
         "Tavrin Cold Retain Backup File",
         26},
        {{".rrd", ".rrs", ".rrsXml", ".rrv", ".rss", ".sii", ".ii", ".xd", ".xi", ".xs", ".xsXml"},
         "Tavrin.RetainFile",
         "Tavrin Retain File",
         6},
        {{".rrd_bak1", ".rrd_bak2", ".rrs_bak1",   ".rrs_bak2",  ".rrsXml_bak1", ".rrsXml_bak2",
          ".rrv_bak1", ".rrv_bak2", ".rss_bak1",   ".rss_bak2",  ".sii_bak1",    ".sii_bak2",
          ".ii_bak1",  ".ii_bak2",  ".xd_bak1",    ".xd_bak2",   ".xi_bak1",     ".xi_bak2",
          ".xs_bak1",  ".xs_bak2",  ".xsXml_bak1", ".xsXml_bak2"},
         "Tavrin.RetainBackupFile",
         "Tavrin Retain Backup File",
         12},
        {{".cdo", ".cdoXml", ".ctd", ".ctdXml"}, "Tavrin.DomainFile", "Tavrin Domain File", 14},
        {{".cdo_bak1", ".cdo_bak2", ".cdoXml_bak1", ".cdoXml_bak2", ".ctd_bak1", ".ctd_bak2", ".ctdXml_bak1",
          ".ctdXml_bak2"},
         "Tavrin.DomainBackupFile",
         "Tavrin Domain Backup File",
         13},
        {{".hwd"}, "Tavrin.HardwareDefinitionFile", "Tavrin Hardware Definition File", 5},
        {{".hwd_bak1", ".hwd_bak2"},
         "Tavrin.HardwareDefinitionBackupFile",
         "Tavrin Hardware Definition Backup File",
         11},
        {{".cvfile"}, "Tavrin.CommunicationVariablesFile", "Tavrin Communication Variables File", 27},
    };
    return rows;
}

TEST_F(ServerRegistrationTest, RegistrationWritesEveryClassTheAppIdTheTypeLibraryAndTheFileTypes) {
    ASSERT_EQ(gExeModule.RegisterServer(true), S_OK);

    std::string appKey = std::string("AppID\\") + kAppId;
    EXPECT_EQ(Value(appKey), "Tavrin");
    EXPECT_EQ(Value(appKey, "RunAs"), "Interactive User");
    EXPECT_EQ(Value("AppID\\Tavrin.EXE", "AppID"), kAppId);

    // The scripts and the object map name the same classes, in the map's order.
    ASSERT_EQ(std::size(kClasses), static_cast<size_t>(kAutomationClassCount));
    for (int i = 0; i < kAutomationClassCount; ++i) {
        const ClassRow& row = kClasses[i];
        SCOPED_TRACE(row.description);
        EXPECT_EQ(*AutomationClassObjects[i].pclsid, *row.clsid);
        std::string key = std::string("CLSID\\") + RegistryText(*row.clsid);
        EXPECT_EQ(Value(key), row.description);
        EXPECT_EQ(Value(key, "AppID"), kAppId);
        EXPECT_EQ(Value(key + "\\ProgID"), row.progId);
        EXPECT_EQ(Value(key + "\\VersionIndependentProgID"), row.independentProgId);
        EXPECT_EQ(Value(key + "\\LocalServer32"), module_);
        EXPECT_EQ(Value(key + "\\TypeLib"), kLibId);
        EXPECT_EQ(Exists(key + "\\Programmable"), row.programmable);
        EXPECT_EQ(Value(row.progId), row.description);
        EXPECT_EQ(Value(std::string(row.progId) + "\\CLSID"), row.keyName);
        EXPECT_EQ(Value(row.independentProgId), row.description);
        EXPECT_EQ(Value(std::string(row.independentProgId) + "\\CLSID"), row.keyName);
        EXPECT_EQ(Value(std::string(row.independentProgId) + "\\CurVer"), row.progId);
    }
    // The key is named as the script writes it.
    reg::Key classes;
    ASSERT_EQ(reg::Key::Open(reg::Root::Classes, "CLSID", reg::Access::Read, classes), os::kErrorSuccess);
    std::vector<std::string> names;
    std::string name;
    for (uint32_t i = 0; classes.EnumSubKey(i, name) == os::kErrorSuccess; ++i)
        names.push_back(name);
    EXPECT_EQ(names.size(), static_cast<size_t>(kAutomationClassCount)) << "only the served classes";
    EXPECT_NE(std::find(names.begin(), names.end(), "{D2E9318E-E7C2-495a-9A6D-3203E84D33BF}"), names.end());
    EXPECT_FALSE(Exists("QuelanTavrin.MarvoltCallbac"));
    EXPECT_FALSE(Exists("QuelanTavrin.TavReferences"));

    std::string library = std::string("TypeLib\\") + kLibId + "\\2.0";
    EXPECT_EQ(Value(library), "Tavrin 2.0 Type Library");
    EXPECT_EQ(Value(library + "\\0\\win32"), os::ExecutablePath());

    for (const FileTypeRow& row : FileTypes()) {
        SCOPED_TRACE(row.fileType);
        for (const char* extension : row.extensions)
            EXPECT_EQ(Value(extension), row.fileType) << extension;
        EXPECT_EQ(Value(row.fileType), row.description);
        EXPECT_EQ(Value(std::string(row.fileType) + "\\DefaultIcon"),
                  module_ + "," + std::to_string(row.icon));
    }
}

TEST_F(ServerRegistrationTest, UnregistrationRemovesClassesAndProgIdsButLeavesTheAppIdKey) {
    // Something of another program's under the shared keys.
    reg::Key other;
    ASSERT_EQ(reg::Key::Create(reg::Root::Classes, "CLSID\\{00000000-1111-2222-3333-444444444444}", other),
              0u);
    ASSERT_EQ(gExeModule.RegisterServer(true), S_OK);
    const std::string once = StoreText();
    ASSERT_EQ(gExeModule.RegisterServer(true), S_OK);
    EXPECT_EQ(StoreText(), once) << "registering twice gives the same result as once";

    ASSERT_EQ(gExeModule.UnregisterServer(true), S_OK);
    for (const ClassRow& row : kClasses) {
        EXPECT_FALSE(Exists(std::string("CLSID\\") + row.keyName)) << row.description;
        EXPECT_FALSE(Exists(row.progId)) << row.progId;
        EXPECT_FALSE(Exists(row.independentProgId)) << row.independentProgId;
    }
    for (const FileTypeRow& row : FileTypes()) {
        EXPECT_FALSE(Exists(row.fileType)) << row.fileType;
        for (const char* extension : row.extensions)
            EXPECT_FALSE(Exists(extension)) << extension;
    }
    EXPECT_TRUE(Exists("AppID"));
    EXPECT_FALSE(Exists(std::string("AppID\\") + kAppId));
    EXPECT_TRUE(Exists("CLSID\\{00000000-1111-2222-3333-444444444444}"));
    EXPECT_FALSE(Exists(std::string("TypeLib\\") + kLibId));
    EXPECT_TRUE(Exists("TypeLib"));
}

TEST_F(ServerRegistrationTest, AFailingClassScriptStopsTheRegistrationThere) {
    // The server script's own failure decides nothing; the fourth class's does.
    ReplaceScript(900, "AppID {");
    ReplaceScript(905, "QuelanTavrin.DiffReportGUICal.1 { @ = \"%NOT_A_REPLACEMENT%\" }");
    HRESULT hr = gExeModule.RegisterServer(true);
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    for (int i = 0; i < kAutomationClassCount; ++i)
        EXPECT_EQ(Exists(std::string("CLSID\\") + kClasses[i].keyName), i < 3) << kClasses[i].description;
    EXPECT_FALSE(Exists("QuelanTavrin.DiffReportGUICal.1"));
    EXPECT_FALSE(Exists("TypeLib")) << "the type library is registered only after every class";
    EXPECT_FALSE(Exists("AppID"));
}

TEST_F(ServerRegistrationTest, AClassesRootThatCannotBeWrittenFailsTheRegistration) {
    // A store whose folder is a file.
    ASSERT_EQ(os::WriteFileAtomically(dir_ + "/file", "x"), os::kErrorSuccess);
    reg::SetStoreFile(reg::Root::Classes, dir_ + "/file/classes.reg");
    EXPECT_TRUE(FAILED(gExeModule.RegisterServer(true)));
    EXPECT_TRUE(FAILED(gExeModule.UnregisterServer(true)));
}

TEST_F(ServerRegistrationTest, SuspendedClassObjectsServeClientsOnlyOnceResumed) {
    ASSERT_EQ(gExeModule.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED),
              S_OK);
    uint32_t savedWait = SetSuspendedClassWait(30000);
    auto request = std::async(std::launch::async, [] {
        void* out = nullptr;
        HRESULT hr = CreateComponentInstance(CLSID_TavOpenIF, CLSCTX_LOCAL_SERVER, IID_IUnknown, &out);
        if (out)
            static_cast<IUnknown*>(out)->Release();
        return hr;
    });
    EXPECT_EQ(request.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "a client was served during the start-up";
    ASSERT_EQ(gExeModule.ResumeClassObjects(), S_OK);
    ASSERT_EQ(request.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(request.get(), S_OK);

    // Every class of the map is creatable, each object keeps the server locked while it lives.
    for (const ClassRow& row : kClasses) {
        void* out = nullptr;
        ASSERT_EQ(CreateComponentInstance(*row.clsid, CLSCTX_LOCAL_SERVER, IID_IUnknown, &out), S_OK)
            << row.description;
        EXPECT_EQ(gExeModule.GetLockCount(), 1);
        static_cast<IUnknown*>(out)->Release();
        EXPECT_EQ(gExeModule.GetLockCount(), 0);
    }
    ASSERT_EQ(gExeModule.RevokeClassObjects(), S_OK);
    SetSuspendedClassWait(savedWait);
    void* out = nullptr;
    EXPECT_EQ(CreateComponentInstance(CLSID_AutotestTav, CLSCTX_LOCAL_SERVER, IID_IUnknown, &out),
              REGDB_E_CLASSNOTREG);
}

// A map of three classes that records what happens to them.
std::vector<std::string> gEvents;

template <int N> void RecordObjectMain(bool starting) {
    gEvents.push_back((starting ? "start " : "stop ") + std::to_string(N));
}
template <int N> HRESULT RecordUpdate(bool doRegister) {
    gEvents.push_back((doRegister ? "register " : "remove ") + std::to_string(N));
    return S_OK;
}
HRESULT CreateNothing(IUnknown*, const IID&, void**) {
    return E_OUTOFMEMORY;
}
const char* NoText() {
    return nullptr;
}
const CategoryMapEntry* NoCategories() {
    return nullptr;
}

constexpr GUID kCategory{0xAAAA0001, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kRequired{0xAAAA0002, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
const CategoryMapEntry* SomeCategories() {
    static const CategoryMapEntry map[] = {{CategoryMapEntry::Implemented, &kCategory},
                                           {CategoryMapEntry::Required, &kRequired},
                                           {CategoryMapEntry::End, nullptr}};
    return map;
}

constexpr CLSID kFirst{0xBBBB0001, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr CLSID kSecond{0xBBBB0002, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr CLSID kThird{0xBBBB0003, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

class RecordedMapTest : public ClassesRootTest {
protected:
    void SetUp() override {
        ClassesRootTest::SetUp();
        gEvents.clear();
    }
    void TearDown() override {
        for (ObjectMapEntry& entry : map_)
            if (entry.dwRegister)
                RevokeClassObject(entry.dwRegister);
        ClassesRootTest::TearDown();
    }
    ObjectMapEntry map_[4] = {
        {&kFirst, &RecordUpdate<1>, &CreateCachedClassFactory, &CreateNothing, nullptr, 0, &NoText,
         &NoCategories, &RecordObjectMain<1>},
        {&kSecond, &RecordUpdate<2>, &CreateCachedClassFactory, &CreateNothing, nullptr, 0, &NoText,
         &SomeCategories, &RecordObjectMain<2>},
        {&kThird, &RecordUpdate<3>, &CreateCachedClassFactory, &CreateNothing, nullptr, 0, &NoText,
         &NoCategories, &RecordObjectMain<3>},
        {nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr},
    };
    CExeModule module_;
};

TEST_F(RecordedMapTest, RevocationStopsAtTheFirstFailureAndTheModuleStillEndsEveryEntry) {
    ASSERT_EQ(module_.Init(map_, &kTavrinTypeLibrary), S_OK);
    EXPECT_EQ(module_.ThreadId(), std::this_thread::get_id());
    ASSERT_EQ(module_.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE), S_OK);
    for (const ObjectMapEntry& entry : map_) {
        if (entry.pclsid) {
            EXPECT_NE(entry.dwRegister, 0u);
        }
    }
    std::vector<int> cleanUps;
    module_.AddTermFunc([](void* list) { static_cast<std::vector<int>*>(list)->push_back(1); }, &cleanUps);
    module_.AddTermFunc([](void* list) { static_cast<std::vector<int>*>(list)->push_back(2); }, &cleanUps);

    // The second class's registration is gone already: revocation ends there.
    ASSERT_EQ(RevokeClassObject(map_[1].dwRegister), S_OK);
    EXPECT_EQ(module_.RevokeClassObjects(), CO_E_OBJNOTREG);
    EXPECT_EQ(map_[0].dwRegister, 0u);
    void* out = nullptr;
    EXPECT_EQ(CreateComponentInstance(kFirst, CLSCTX_LOCAL_SERVER, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CreateComponentInstance(kThird, CLSCTX_LOCAL_SERVER, IID_IUnknown, &out), E_OUTOFMEMORY)
        << "the third class is still registered";
    map_[1].dwRegister = 0;

    module_.Term();
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"start 1", "start 2", "start 3", "stop 1", "stop 2", "stop 3"}));
    EXPECT_EQ(cleanUps, (std::vector<int>{1, 2}));
    for (const ObjectMapEntry& entry : map_)
        EXPECT_EQ(entry.pCF, nullptr);
}

TEST_F(RecordedMapTest, CategoriesFollowTheClassScriptOnRegistrationAndPrecedeItOnRemoval) {
    ASSERT_EQ(module_.Init(map_, &kTavrinTypeLibrary), S_OK);
    ASSERT_EQ(module_.RegisterServer(false), S_OK);
    std::string classKey = "CLSID\\" + RegistryText(kSecond);
    EXPECT_TRUE(Exists(classKey + "\\Implemented Categories\\" + RegistryText(kCategory)));
    EXPECT_TRUE(Exists(classKey + "\\Required Categories\\" + RegistryText(kRequired)));
    EXPECT_FALSE(Exists("TypeLib")) << "not asked for";
    ASSERT_EQ(module_.UnregisterServer(false), S_OK);
    EXPECT_FALSE(Exists(classKey + "\\Implemented Categories"));
    EXPECT_FALSE(Exists(classKey + "\\Required Categories"));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"start 1", "start 2", "start 3", "register 1", "register 2",
                                                 "register 3", "remove 1", "remove 2", "remove 3"}));
    module_.Term();
}

} // namespace
