// The program as one. Each session of a scenario is a process of its own that starts the program as
// its main routine does (every module's initialisation, no stand-ins) on the scenario's folders and
// central storage, and does what a user or an automation client does; the next session finds what the
// last one stored. The sessions are this executable's disabled tests, run by the scenarios.

#include "source/ApplicationLayer/Main/started_program_test_util.h"

#include "platform/storage/postgres_test_util.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/hresult.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_hw_insert_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_library_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_impl.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kPhaseRoot[] = "TAVRIN_WIRING_ROOT";
constexpr char kPhaseStore[] = "TAVRIN_WIRING_STORE";
constexpr char kPhaseData[] = "TAVRIN_WIRING_DATA";

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The slots of the program: "wired", or "waits" and the subsystem that will fill it, by slot name.
std::map<std::string, std::string> ReadInventory(const std::string& data) {
    std::map<std::string, std::string> inventory;
    std::ifstream in(data + "/hook_inventory.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string slot, state;
        fields >> slot;
        std::getline(fields >> std::ws, state);
        inventory[slot] = state;
    }
    return inventory;
}

// ---- The scenarios: each session in a process of its own ----


class Sessions {
public:
    explicit Sessions(std::string store) : store_(std::move(store)) {
        char pattern[] = "/tmp/tavrin_wiring_XXXXXX";
        root_ = ::mkdtemp(pattern) != nullptr ? pattern : "";
        char self[4096] = {};
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
        self_ = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string();
        data_ = TAVRIN_TESTDATA_DIR;
    }
    ~Sessions() {
        const std::string command = "rm -rf '" + root_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }
    const std::string& Root() const { return root_; }

    // Runs the session's test in a new process; its output and the session log on failure. The
    // program takes its standard output over into the session log, where the test's verdict lands.
    ::testing::AssertionResult Run(const char* session) {
        const std::string output = root_ + "/" + session + ".out";
        const std::string log = root_ + "/work/LogFiles/Session.LOG";
        const std::string passed = std::string("[       OK ] ProgramSession.DISABLED_") + session;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv(kPhaseRoot, root_.c_str(), 1);
            ::setenv(kPhaseStore, store_.c_str(), 1);
            ::setenv(kPhaseData, data_.c_str(), 1);
            const std::string filter = std::string("--gtest_filter=ProgramSession.DISABLED_") + session;
            if (std::freopen(output.c_str(), "w", stdout) == nullptr || ::dup2(1, 2) < 0)
                ::_exit(126);
            ::execl(self_.c_str(), self_.c_str(), filter.c_str(), "--gtest_also_run_disabled_tests",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
        }
        // Each start begins the session log anew; a filter that matched nothing would pass too.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && ReadText(log).find(passed) != std::string::npos)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "session " << session << " failed (status " << status << ")\n"
                                             << ReadText(output) << "\nsession log:\n"
                                             << ReadText(log);
    }

private:
    std::string store_, root_, self_, data_;
};

enum class Store { Folder, SQLite, Server };

std::string StoreName(const ::testing::TestParamInfo<Store>& info) {
    switch (info.param) {
    case Store::Folder:
        return "Folder";
    case Store::SQLite:
        return "SQLite";
    case Store::Server:
        return "Server";
    }
    return "Unknown";
}

class ControllerRoundTripTest : public ::testing::TestWithParam<Store> {
protected:
    ~ControllerRoundTripTest() override {
        const std::string command = "rm -rf '" + storeRoot_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }
    // The folder of the store's own files (the folder store, the SQLite file).
    const std::string& StoreRoot() {
        if (storeRoot_.empty()) {
            char pattern[] = "/tmp/tavrin_wiring_store_XXXXXX";
            storeRoot_ = ::mkdtemp(pattern) != nullptr ? pattern : "/nonexistent";
        }
        return storeRoot_;
    }
    // The store's connection; empty and skipped when the server is not installed.
    std::string Connection(const std::string& root) {
        switch (GetParam()) {
        case Store::Folder:
            return "folder:" + root + "/central";
        case Store::SQLite:
            return "sqlite:" + root + "/central.db";
        case Store::Server:
            return "postgres:" + platform::storage::testing::PostgresTestServer::Get().NewStorage();
        }
        return {};
    }

private:
    std::string storeRoot_;
};

// A controller with its hardware (the top unit of its type and a unit below it) is stored, read back
// by the next session with its hardware, and stored again; the third session finds it once more.
TEST_P(ControllerRoundTripTest, AControllerWithItsHardwareIsStoredAndReadBack) {
    if (GetParam() == Store::Server)
        REQUIRE_TEST_DATABASE_SERVER();
    Sessions sessions(Connection(StoreRoot()));
    ASSERT_TRUE(sessions.Run("MakeController"));
    ASSERT_TRUE(sessions.Run("ReadAndStoreController"));
    ASSERT_TRUE(sessions.Run("ReadAndStoreController"));
}

// After the program's start-up every call-back slot of the built subsystems holds its implementation;
// a slot whose implementation belongs to a subsystem not built yet is listed in the inventory by name
// with that subsystem, and is still empty (once filled it comes off the list).
TEST(ProgramWiringTest, EverySlotIsFilledOrWaitsForItsSubsystem) {
    Sessions sessions("");
    ASSERT_TRUE(sessions.Run("CheckWiring"));
}

// The inventory names every slot that a setter notes, and no other.
TEST(ProgramWiringTest, TheInventoryNamesEverySlotOfTheSource) {
    std::set<std::string> noted;
    for (const char* root : {"runtime", "platform", "source", "app"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(TAVRIN_SOURCE_ROOT) + "/" + root)) {
            const std::string path = entry.path().string();
            if (!entry.is_regular_file() || path.size() < 4 || path.compare(path.size() - 4, 4, ".cpp") != 0 ||
                path.find("_test") != std::string::npos)
                continue;
            const std::string text = ReadText(path);
            const std::string call = "NoteHookSlot(\"";
            for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                const size_t start = at + call.size();
                const size_t end = text.find('"', start);
                if (end != std::string::npos)
                    noted.insert(text.substr(start, end - start));
            }
        }
    }
    const std::map<std::string, std::string> inventory = ReadInventory(TAVRIN_TESTDATA_DIR);
    for (const std::string& slot : noted)
        EXPECT_EQ(inventory.count(slot), 1u) << slot << " is not in the inventory";
    for (const auto& [slot, state] : inventory)
        EXPECT_EQ(noted.count(slot), 1u) << slot << " is in the inventory but no setter notes it";
}

INSTANTIATE_TEST_SUITE_P(Stores, ControllerRoundTripTest,
                         ::testing::Values(Store::Folder, Store::SQLite, Store::Server), StoreName);

// ---- The sessions: run only by the scenarios, each in a new process ----

void StartSession() {
    const char* root = std::getenv(kPhaseRoot);
    const char* store = std::getenv(kPhaseStore);
    ASSERT_NE(root, nullptr) << "a session runs only inside a scenario";
    started_program::Start(store != nullptr ? store : "", root);
}

std::string TestData(const char* name) {
    const char* data = std::getenv(kPhaseData);
    return std::string(data != nullptr ? data : "") + "/" + name;
}

std::string Text(const std::u16string& text) {
    std::string result;
    for (char16_t c : text)
        result.push_back(static_cast<char>(c));
    return result;
}

CString Description(CC_Objects::IHWUnit* unit) {
    CString description;
    IHWTypeInfo* info = unit != nullptr ? CCO_HWUnit::From(unit)->GetBoundHWTypeInfo() : nullptr;
    if (info != nullptr)
        CHWDUnitInfo::GetInstance()->GetDescription(info, description);
    return description;
}

TEST(ProgramSession, DISABLED_MakeController) {
    ASSERT_NO_FATAL_FAILURE(StartSession());
    CString error;
    const CString folder = FileUtility::mergePaths(
        FileUtility::mergePaths(FileUtility::getDefaultDirectory(), "Projects\\"), CString("Plant\\"));
    FileUtility::createDirectory(folder);
    ASSERT_EQ(GetOIProjectServices().CreateProject("Plant", folder, GUID{}, "EmptyProject", error), S_OK)
        << error.str();

    OpenIF scope{false};
    ASSERT_EQ(NewHardwareLibrary(&scope, "BasicHwLib", "", ""), S_OK);
    bool added = false;
    std::u16string messages;
    ASSERT_EQ(InsertHardwareDefinitionFile(&scope, "BasicHwLib 1.0-0", TestData("wiring/vx_controller.hwd").c_str(),
                                           &added, &messages),
              S_OK);
    ASSERT_TRUE(added) << Text(messages);
    {
        // Pasted onto a configuration of its type: the path that needs no installed controller template.
        OpenIF copy{false};
        copy.SetCopyMode(true);
        ASSERT_EQ(NewController(&copy, "C1", "VX 400", "", "", ""), S_OK);
    }
    OIHWTypeArgument type;
    type.variantType = OIHWTypeArgument::kUInt32;
    type.number = 0x0AB10001;
    ASSERT_EQ(NewHardwareUnit(&scope, "C1.1", type, "", "", "", &messages), S_OK) << Text(messages);
    ControlSystem* controller = CurrentProject->GetControlSystem("C1");
    ASSERT_NE(controller, nullptr);
    // The user's save: the project with everything in it.
    ASSERT_EQ(SourceStorageImpl::Instance()->WriteUnit(CurrentProject, true), S_OK);
}

TEST(ProgramSession, DISABLED_ReadAndStoreController) {
    ASSERT_NO_FATAL_FAILURE(StartSession());
    CString error;
    ASSERT_EQ(GetOIProjectServices().ReadProject("Plant", GUID{}, error), S_OK) << error.str();
    ControlSystem* controller = CurrentProject->GetControlSystem("C1");
    ASSERT_NE(controller, nullptr);
    CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
    ASSERT_NE(configuration, nullptr) << "the controller was read without its hardware";
    CC_Objects::IHWUnit* top = configuration->GetTopHWUnit();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Description(top), CString("VX 400"));
    ASSERT_EQ(top->GetNumberOfChildUnits(), 1u);
    CC_Objects::IHWUnit* unit = top->GetChildUnitAtIndex(0);
    EXPECT_EQ(unit->GetPosition(), 1);
    EXPECT_EQ(Description(unit), CString("DI16 test input unit"));

    ASSERT_EQ(SourceStorageImpl::Instance()->WriteUnit(CurrentProject, true), S_OK);
}

TEST(ProgramSession, DISABLED_CheckWiring) {
    ASSERT_NO_FATAL_FAILURE(StartSession());
    const std::map<std::string, std::string> inventory = ReadInventory(TestData(""));
    ASSERT_FALSE(inventory.empty());
    std::map<std::string, bool> filled;
    for (const auto& [slot, state] : NotedHookSlots()) {
        filled[slot] = state;
        std::printf("hook slot %s %s\n", slot.c_str(), state ? "filled" : "empty");
    }
    for (const auto& [slot, state] : inventory) {
        const bool isFilled = filled.count(slot) != 0 && filled[slot];
        if (state == "wired")
            EXPECT_TRUE(isFilled) << slot << " is not filled at start-up";
        else
            EXPECT_FALSE(isFilled) << slot << " is filled now: take it off the waiting list (" << state << ")";
    }
}

} // namespace
