#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"

#include "runtime/base/hw_address.h"
#include "source/DataLayer/cc_objects/Connections/hw_application_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_conn_application.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/signal_table.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace CC_Objects;

// What each table holds, compared as a whole after each step.
struct TableCounts {
    uint32_t channels;
    uint32_t variables; // of the fixture's application
    uint32_t signals;   // added by the test
    int32_t total;      // the controller's entry for the application
    int32_t direct;
    int32_t signal;
};

class ConnectionListTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        // Names of their own per test: the application list and the signal table live for the process.
        const std::string suffix = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        application_ = "Boiler_" + suffix;
        controller_ = "PLC_" + suffix;
        element_ = new CCO_HWControlSysElement(controller_);
        signalBase_ = SignalTable()->GetCount();
    }
    void TearDown() override {
        delete element_; // takes its connections with it
        HWModelTest::TearDown();
    }

    static CCO_HWControlSysList* List() { return CCO_HWControlSysList::Instance(); }
    static ConnectionTable* SignalTable() { return CCO_SignalTable::getInstance()->GetHashTable(); }

    // A connection of the fixture's application (or, with a signal, of the signal only), registered.
    CCO_HWVarConnection* Connect(const std::string& address, const std::string& variable, int32_t expected,
                                 const std::string& signal = "") {
        auto* connection = new CCO_HWVarConnection(element_->GetName());
        connection->SetChannelAddress(address);
        if (signal.empty()) {
            connection->SetApplication(application_);
            connection->SetVariableName(variable);
        } else {
            connection->SetSignalName(signal);
        }
        EXPECT_EQ(List()->RegisterVarConnection(connection), expected) << address;
        return connection;
    }
    void Disconnect(CCO_HWVarConnection* connection) {
        connection->Unregister();
        EXPECT_EQ(connection->GetRefCount(), 0);
        delete connection;
    }

    TableCounts Counts() {
        ConnectionTable* variables = CCO_HWApplicationList::Instance()->GetApplicationTable(application_);
        auto* entry = static_cast<CCO_HWVarConnApplication*>(element_->GetVarConnApplication(application_));
        return {element_->GetChannelTable()->GetCount(),
                variables != nullptr ? variables->GetCount() : 0,
                SignalTable()->GetCount() - signalBase_,
                entry != nullptr ? entry->GetNrOfVarConnections() : -1,
                entry != nullptr ? entry->GetNrOfDirectVarConnections() : -1,
                entry != nullptr ? entry->GetNrOfSignalVarConnections() : -1};
    }
    void ExpectCounts(const TableCounts& want) {
        const TableCounts got = Counts();
        EXPECT_EQ(got.channels, want.channels);
        EXPECT_EQ(got.variables, want.variables);
        EXPECT_EQ(got.signals, want.signals);
        EXPECT_EQ(got.total, want.total);
        EXPECT_EQ(got.direct, want.direct);
        EXPECT_EQ(got.signal, want.signal);
    }
    IHWVarConnection* Lookup(const std::string& controller, const std::string& address, int32_t& status) {
        const CHWAddress hwAddress(address);
        return List()->GetVarConnection(controller, &hwAddress, status);
    }

    std::string application_;
    std::string controller_;
    CCO_HWControlSysElement* element_ = nullptr;
    uint32_t signalBase_ = 0;
};

TEST_F(ConnectionListTest, ConnectingAndDisconnectingKeepsEveryTableAndCount) {
    ExpectCounts({0, 0, 0, -1, -1, -1});

    CCO_HWVarConnection* temp = Connect("1.2.1", "Temp", kHWListOk);
    ExpectCounts({1, 1, 0, 1, 1, 0});
    EXPECT_EQ(temp->GetRefCount(), 2);
    EXPECT_EQ(temp->GetVarConnApplication(), element_->GetVarConnApplication(application_));

    // A second connection of the same variable (other case) on another channel: registered, reported.
    CCO_HWVarConnection* again = Connect("1.2.2", "TEMP", kHWListDuplicateVariable);
    ExpectCounts({2, 2, 0, 2, 2, 0});
    EXPECT_EQ(temp->GetNrOfVariableDuplicates(), 1);
    EXPECT_EQ(temp->GetVariableDuplicate(), again);
    EXPECT_EQ(again->GetVariableDuplicate(), temp);

    CCO_HWVarConnection* pump = Connect("1.3.1", "", kHWListOk, "FeedPump_" + controller_);
    CCO_HWVarConnection* pump2 = Connect("1.3.2", "", kHWListDuplicateSignal, "FEEDPUMP_" + controller_);
    ExpectCounts({4, 2, 2, 2, 2, 0});
    EXPECT_EQ(pump->GetRefCount(), 2);
    EXPECT_EQ(pump2->GetNrOfSignalDuplicates(), 1);
    EXPECT_TRUE(element_->HasSignalConnections());
    EXPECT_EQ(element_->GetNrOfSignalConnections(), 2u);

    // Every connection is found through its channel, whatever the case of the controller's name.
    int32_t status = -1;
    EXPECT_EQ(Lookup(controller_, "1.2.1", status), temp);
    EXPECT_EQ(status, kHWListOk);
    EXPECT_EQ(Lookup(controller_, "1.2.2", status), again);
    EXPECT_EQ(element_->GetVarConnection("1.3.2"), pump2);
    std::string upper = controller_;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Lookup(upper, "1.3.1", status), pump);
    EXPECT_EQ(Lookup(controller_, "1.9.9", status), nullptr);
    EXPECT_EQ(status, kHWListNoConnection);
    EXPECT_EQ(Lookup("NoSuchPLC", "1.2.1", status), nullptr);
    EXPECT_EQ(status, kHWListControllerNotFound);

    // A connection of an unknown controller is refused and enters no table.
    const std::string stranger = "NoSuchPLC";
    CCO_HWVarConnection lost(&stranger);
    lost.SetChannelAddress("1.1.1");
    EXPECT_EQ(List()->RegisterVarConnection(&lost), kHWListControllerNotFound);
    EXPECT_EQ(lost.GetRefCount(), 0);
    ExpectCounts({4, 2, 2, 2, 2, 0});

    Disconnect(temp);
    ExpectCounts({3, 1, 2, 1, 1, 0});
    EXPECT_EQ(again->GetNrOfVariableDuplicates(), 0);
    EXPECT_EQ(again->GetVariableDuplicate(), nullptr);
    EXPECT_EQ(Lookup(controller_, "1.2.1", status), nullptr);
    EXPECT_EQ(status, kHWListNoConnection);

    Disconnect(pump);
    ExpectCounts({2, 1, 1, 1, 1, 0});
    EXPECT_EQ(pump2->GetNrOfSignalDuplicates(), 0);
    Disconnect(again);
    Disconnect(pump2);
    ExpectCounts({0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(element_->HasSignalConnections());
    HashElement* cursor = nullptr;
    uint32_t bucket = 0;
    EXPECT_EQ(element_->GetFirstVarConnection(cursor, bucket), nullptr);
}

TEST_F(ConnectionListTest, IteratingVisitsEachConnectionOnce) {
    std::set<IHWVarConnection*> made;
    for (int i = 1; i <= 40; ++i)
        made.insert(Connect("2." + std::to_string(i) + ".1", "V" + std::to_string(i), kHWListOk));
    std::set<IHWVarConnection*> seen;
    HashElement* cursor = nullptr;
    uint32_t bucket = 0;
    for (IHWVarConnection* c = element_->GetFirstVarConnection(cursor, bucket); c != nullptr;
         c = element_->GetNextVarConnection(cursor, bucket))
        EXPECT_TRUE(seen.insert(c).second);
    EXPECT_EQ(seen, made);
}

TEST_F(ConnectionListTest, DestroyingAnElementTakesItsConnectionsAndLeavesTheList) {
    Connect("1.1.1", "A", kHWListOk);
    Connect("1.1.2", "B", kHWListOk);
    Connect("1.1.3", "", kHWListOk, "S_" + controller_);
    EXPECT_EQ(List()->ExistsHWControlSys(controller_), kHWListOk);
    // The link object goes last, when nothing of the element's connections is left to reach it.
    static std::vector<std::pair<IHWControlSysElement*, std::size_t>> released;
    released.clear();
    SetVarConnLinkRelease([](IHWControlSysElement* element) {
        released.emplace_back(element, element->GetVarConnApplications()->size());
    });
    IHWControlSysElement* destroyed = element_;
    delete element_;
    element_ = nullptr;
    SetVarConnLinkRelease(nullptr);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].first, destroyed);
    EXPECT_EQ(released[0].second, 0u);
    EXPECT_EQ(List()->ExistsHWControlSys(controller_), kHWListControllerNotFound);
    EXPECT_EQ(CCO_HWApplicationList::Instance()->GetApplicationTable(application_)->GetCount(), 0u);
    EXPECT_EQ(SignalTable()->GetCount(), signalBase_);
    element_ = new CCO_HWControlSysElement(controller_); // for the tear-down
}

TEST_F(ConnectionListTest, ControllersAreFoundRenamedAndKeptWithoutProject) {
    std::string lower = controller_;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(List()->GetHWControlSysElement(lower), element_);
    EXPECT_EQ(List()->RenameHWControlSys("NoSuchPLC", "Other"), kHWListControllerNotFound);
    EXPECT_EQ(List()->GetHWControlSysElement("Other"), nullptr);

    CCO_HWVarConnection* c = Connect("1.1.1", "A", kHWListOk);
    EXPECT_EQ(List()->RenameHWControlSys(controller_, controller_ + "_new"), kHWListOk);
    EXPECT_EQ(c->GetControllerName(), controller_ + "_new"); // connections keep the element's name
    EXPECT_EQ(List()->GetVarConnApplications(controller_ + "_new"), element_->GetVarConnApplications());
    EXPECT_EQ(List()->GetVarConnApplications(controller_), nullptr);

    List()->PurgeHWControlSysElements(); // no open project: nothing goes
    EXPECT_EQ(List()->GetHWControlSysElement(controller_ + "_new"), element_);
}

TEST_F(ConnectionListTest, ApplicationStampsComeFromTheConnectionsOrTheStoredStamp) {
    List()->AddVarConnApplication(application_, controller_);
    IHWVarConnApplication* entry = element_->GetVarConnApplication(application_);
    ASSERT_NE(entry, nullptr);
    entry->SetVarConnTS({16000, 1000}, false);
    ChangeStamp out;
    // No connection counted in: the stored stamp when asked for, else the zero stamp.
    EXPECT_EQ(element_->GetVarConnTS(out, entry, true), ChangeStamp(16000, 1000, false));
    EXPECT_EQ(element_->GetVarConnTS(out, entry, false), ChangeStamp());

    CCO_HWVarConnection* c = Connect("1.1.1", "A", kHWListOk);
    element_->SetVarConnTS({17000, 2000}, entry);
    EXPECT_EQ(c->GetVarConnTS(), ChangeStamp(17000, 2000, false));
    EXPECT_EQ(entry->GetVarConnTS(), ChangeStamp(17000, 2000, false));
    c->SetVarConnTS({18000, 0}, false);
    EXPECT_EQ(element_->GetVarConnTS(out, entry, true), ChangeStamp(18000, 0, false));
    c->SetVarConnTS({15000, 0}, false); // older than the stored stamp
    EXPECT_EQ(element_->GetVarConnTS(out, entry, true), ChangeStamp(17000, 2000, false));
    EXPECT_EQ(element_->GetVarConnTSSum(out, true), ChangeStamp(17000, 2000, false));
    EXPECT_EQ(element_->GetVarConnTSSum(out, false), ChangeStamp(15000, 0, false));
}

// Times handed over by the distribution: the application's entry is added when missing; an unknown
// controller is left alone.
TEST_F(ConnectionListTest, HandedOverTimesStampTheApplicationsEntry) {
    WriteVarConApplicationStamps(CString(("Unknown_" + controller_).c_str()), CString(application_.c_str()),
                                 {16000, 1}, {16000, 2});
    EXPECT_EQ(element_->GetVarConnApplication(application_), nullptr);

    for (uint32_t day : {17000u, 17001u}) {
        WriteVarConApplicationStamps(CString(controller_.c_str()), CString(application_.c_str()), {day, 5},
                                     {day, 6});
        IHWVarConnApplication* entry = element_->GetVarConnApplication(application_);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetVarConnTS(), ChangeStamp(static_cast<int32_t>(day), 5, true));
        EXPECT_EQ(entry->GetAnalogAttributesTS(), ChangeStamp(static_cast<int32_t>(day), 6, true));
    }
    EXPECT_EQ(element_->GetVarConnApplications()->size(), 1u) << "one entry, stamped twice";
}

TEST_F(ConnectionListTest, TheDumpWritesEveryChannelEntry) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("hashdump_" + controller_);
    std::filesystem::create_directories(folder);
    const char* previous = std::getenv("BL_DEF_DIR");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("BL_DEF_DIR", folder.c_str(), 1);
    CCO_HWVarConnection* c = Connect("1.4.2", "Level", kHWListOk);
    c->SetIOTag("LT-01");
    c->SetAttributes(true, 10.0f, -5.0f, 2, "m");
    List()->DumpHashTables();
    if (previous != nullptr)
        setenv("BL_DEF_DIR", kept.c_str(), 1);
    else
        unsetenv("BL_DEF_DIR");

    std::ifstream in(folder / "HashTables.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string expected =
        "Index=" +
        [&] {
            char index[8];
            std::snprintf(index, sizeof index, "%4d", static_cast<int>(NameHash("1.4.2") % 997u));
            return std::string(index);
        }() +
        " Channel: " + controller_ + ":1.4.2\nSignal: \nVariable: " + application_ + ":Level\nTag: LT-01\n" +
        "Attributes  : \n    Max = 10.000000 , Min = -5.000000 , reversed scale\n" +
        "    Fraction = 2 , Unit = m\n" + std::string(60, '-') + "\n";
    EXPECT_NE(text.str().find(expected), std::string::npos) << text.str();
    std::filesystem::remove_all(folder);
}

} // namespace
