// Connecting many variables: registering connections in the control-system list (channel table,
// application table and controller entry at once) and unregistering them again, and the bare table
// (its fixed 997 buckets, each key looked up before it is entered) beside a growing standard map, at two
// sizes, so that the growth from the smaller to the larger run shows. Run by hand:
//   connection_table_benchmark [connections]

#include "runtime/base/heap.h"
#include "source/DataLayer/cc_objects/Connections/hash_table.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class BenchElement {
public:
    explicit BenchElement(const std::string& key) : m_Key(key) {}
    uint32_t GetHash() { return m_Hash = NameHash(m_Key); }
    uint32_t KnownHash() const { return m_Hash; }
    bool HasKey(const std::string& key) const { return NamesEqualNoCase(m_Key, key); }
    BenchElement* GetNext() const { return m_pNext; }
    void SetNext(BenchElement* next) { m_pNext = next; }

private:
    std::string m_Key;
    uint32_t m_Hash = 0;
    BenchElement* m_pNext = nullptr;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i)
        keys.push_back("Application_" + std::to_string(i % 7) + ".Variable_" + std::to_string(i));
    return keys;
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Enters every key that is not yet there, then looks each up once more; returns the seconds taken.
double RunTable(const std::vector<std::string>& keys) {
    const auto start = Clock::now();
    auto* table = new CHashTable<const std::string, BenchElement>("VarTable", kConnectionHashBuckets);
    for (const std::string& key : keys) {
        if (table->Find(key) == nullptr)
            table->Insert(new BenchElement(key));
    }
    std::size_t found = 0;
    for (const std::string& key : keys)
        found += table->Find(key) != nullptr ? 1 : 0;
    delete table;
    if (found != keys.size())
        std::fprintf(stderr, "connection table lost keys\n");
    return Seconds(start);
}

// Connects a variable to each of count channels of one controller, then disconnects them all.
double RunConnections(int count, int round) {
    const auto start = Clock::now();
    auto* element = new CC_Objects::CCO_HWControlSysElement("PLC_" + std::to_string(round));
    std::vector<CC_Objects::CCO_HWVarConnection*> connections;
    connections.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto* connection = new CC_Objects::CCO_HWVarConnection(element->GetName());
        connection->SetChannelAddress(std::to_string(1 + i / 4096) + "." + std::to_string(1 + (i / 64) % 64) +
                                      "." + std::to_string(1 + i % 64));
        connection->SetApplication("Application_" + std::to_string(i % 7));
        connection->SetVariableName("Variable_" + std::to_string(round) + "_" + std::to_string(i));
        if (CC_Objects::CCO_HWControlSysList::Instance()->RegisterVarConnection(connection) != 0)
            std::fprintf(stderr, "connection %d not registered cleanly\n", i);
        connections.push_back(connection);
    }
    const double connected = Seconds(start);
    for (CC_Objects::CCO_HWVarConnection* connection : connections) {
        connection->Unregister();
        delete connection;
    }
    delete element;
    std::printf("  %7d connections: connect %.4f s, all with disconnect %.4f s\n", count, connected,
                Seconds(start));
    return connected;
}

struct NoCaseHash {
    std::size_t operator()(const std::string& key) const { return NameHash(key); }
};
struct NoCaseEqual {
    bool operator()(const std::string& a, const std::string& b) const { return NamesEqualNoCase(a, b); }
};

double RunReference(const std::vector<std::string>& keys) {
    const auto start = Clock::now();
    std::unordered_map<std::string, BenchElement*, NoCaseHash, NoCaseEqual> map;
    for (const std::string& key : keys) {
        if (map.find(key) == map.end())
            map.emplace(key, new BenchElement(key));
    }
    std::size_t found = 0;
    for (const std::string& key : keys)
        found += map.count(key);
    for (auto& entry : map)
        delete entry.second;
    if (found != keys.size())
        std::fprintf(stderr, "reference map lost keys\n");
    return Seconds(start);
}

} // namespace

int main(int argc, char** argv) {
    const int large = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (large < 10) {
        std::fprintf(stderr, "usage: connection_table_benchmark [connections >= 10]\n");
        return 2;
    }
    InitHeap();
    const int small = large / 10;
    const std::vector<std::string> smallKeys = Keys(small);
    const std::vector<std::string> largeKeys = Keys(large);
    const double tableSmall = RunTable(smallKeys);
    const double tableLarge = RunTable(largeKeys);
    const double refSmall = RunReference(smallKeys);
    const double refLarge = RunReference(largeKeys);
    std::printf("%-34s %10s %10s %12s\n", "", "n/10 (s)", "n (s)", "growth x10");
    std::printf("%-34s %10.4f %10.4f %12.1f\n", "connection table (997 buckets)", tableSmall, tableLarge,
                tableLarge / tableSmall);
    std::printf("%-34s %10.4f %10.4f %12.1f\n", "reference (growing standard map)", refSmall, refLarge,
                refLarge / refSmall);
    std::printf("connection table / reference at n = %d: %.2f\n", large, tableLarge / refLarge);
    std::printf("connecting variables (three indexes per connection):\n");
    const double connectSmall = RunConnections(small, 1);
    const double connectLarge = RunConnections(large, 2);
    std::printf("connecting: growth x10 = %.1f; connect / reference map at n = %d: %.2f\n",
                connectLarge / connectSmall, large, connectLarge / refLarge);
    return 0;
}
