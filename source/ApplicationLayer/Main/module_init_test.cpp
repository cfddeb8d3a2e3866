#include "source/ApplicationLayer/Main/module_init.h"

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/scheduler/scheduler_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The order table of both routines: position by routine name.
struct OrderTable {
    std::map<std::string, int> init, shutdown;
};

OrderTable ReadOrderTable() {
    OrderTable table;
    std::ifstream in(std::string(TAVRIN_TESTDATA_DIR) + "/module_order.txt");
    std::map<std::string, int>* section = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "[init]" || line == "[shutdown]") {
            section = line == "[init]" ? &table.init : &table.shutdown;
            continue;
        }
        std::istringstream fields(line);
        int position = 0;
        std::string name;
        if (section != nullptr && fields >> position >> name)
            (*section)[name] = position;
    }
    return table;
}

// Every routine called is a row of the table, and they come in the table's order.
void ExpectInTableOrder(const std::vector<std::string_view>& called,
                        const std::map<std::string, int>& table) {
    int previous = 0;
    for (std::string_view name : called) {
        auto row = table.find(std::string(name));
        ASSERT_NE(row, table.end()) << name << " is no row of the order table";
        EXPECT_GE(row->second, previous) << name << " comes too early";
        previous = row->second;
    }
}

TEST(ModuleInitTest, RoutinesAreCalledInTheOrderOfTheTable) {
    const OrderTable table = ReadOrderTable();
    ASSERT_EQ(table.init.size(), 146u);
    ASSERT_EQ(table.shutdown.size(), 47u);
    const std::vector<std::string_view> init = InitOrderNames();
    ExpectInTableOrder(init, table.init);
    ExpectInTableOrder(ShutdownOrderNames(), table.shutdown);
    // The rows of modules that exist and once were missing.
    for (const char* name : {"InitXmlParserCheck", "InitHeapSettings", "InitClock", "InitFiles"})
        EXPECT_NE(std::find(init.begin(), init.end(), name), init.end()) << name;
    EXPECT_EQ(init.front(), "InitXmlParserCheck");
}

// The orderly exit's phase 3: the scheduler ends its thread and gives the mutex up, the heap starts a
// new registry of dynamic element types, and the routines without a phase-3 step leave their modules
// as they were (the system variables and strings still serve).
TEST(ModuleInitTest, PhaseThreeEndsTheSchedulerAndLeavesTheRest) {
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        schedtest::EnsureSchedulerRunning();
        RegisterDynamicElemType("Before");
        const uint32_t second = RegisterDynamicElemType("Second");
        const bool ownerBefore = IsSchedMutexOwner();

        ShutdownAllModules(3);

        int32_t status = 0;
        const int32_t polling = GetSysVarInt("PollingInterval", &status);
        pString text = __CreateString(0, "still");
        int failures = 0;
        failures += ownerBefore ? 0 : 1;
        failures += second == kFirstDynamicElemType + 1 ? 0 : 2;
        failures += IsSchedMutexOwner() ? 4 : 0;
        failures += RegisterDynamicElemType("After") == kFirstDynamicElemType ? 0 : 8;
        failures += polling == 50 && status == kSysVarOk ? 0 : 16;
        failures += text != nullptr && StringLength(text) == 5 ? 0 : 32;
        std::fflush(nullptr);
        ::_exit(failures);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits)";
}

} // namespace
