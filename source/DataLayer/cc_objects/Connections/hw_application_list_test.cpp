#include "source/DataLayer/cc_objects/Connections/hw_application_list.h"

#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_conn_application.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/signal_table.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace CC_Objects;

// Two controllers with connections of applications named for the test (the list lives for the process).
class ApplicationListTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        suffix_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        app_ = "App_" + suffix_;
        plc1_ = new CCO_HWControlSysElement("PLC1_" + suffix_);
        plc2_ = new CCO_HWControlSysElement("PLC2_" + suffix_);
    }
    void TearDown() override {
        delete plc1_;
        delete plc2_;
        HWModelTest::TearDown();
    }

    static CCO_HWApplicationList* List() { return CCO_HWApplicationList::Instance(); }

    CCO_HWVarConnection* Connect(CCO_HWControlSysElement* plc, const std::string& app,
                                 const std::string& address, const std::string& variable) {
        auto* connection = new CCO_HWVarConnection(plc->GetName());
        connection->SetChannelAddress(address);
        connection->SetApplication(app);
        connection->SetVariableName(variable);
        EXPECT_EQ(CCO_HWControlSysList::Instance()->RegisterVarConnection(connection), kHWListOk);
        return connection;
    }
    CCO_HWVarConnection* Signal(CCO_HWControlSysElement* plc, const std::string& address,
                                const std::string& signal) {
        auto* connection = new CCO_HWVarConnection(plc->GetName());
        connection->SetChannelAddress(address);
        connection->SetSignalName(signal);
        CCO_HWControlSysList::Instance()->RegisterVarConnection(connection);
        return connection;
    }
    // The pieces of a GetConnectedChannels text: "controller|address" per included variable.
    static std::set<std::string> Pieces(const char* text) {
        std::set<std::string> pieces;
        std::string current;
        for (const char* p = text; *p != '\0'; ++p) {
            if (*p == '\xA4')
                current += '|';
            else if (*p == '\xA3') {
                pieces.insert(current);
                current.clear();
            } else {
                current += *p;
            }
        }
        EXPECT_TRUE(current.empty()) << "unterminated piece " << current;
        return pieces;
    }
    int32_t EntryCount(CCO_HWControlSysElement* plc, const std::string& app) {
        IHWVarConnApplication* entry = plc->GetVarConnApplication(app);
        return entry != nullptr ? entry->GetNrOfVarConnections() : -1;
    }

    std::string suffix_;
    std::string app_;
    CCO_HWControlSysElement* plc1_ = nullptr;
    CCO_HWControlSysElement* plc2_ = nullptr;
};

TEST_F(ApplicationListTest, LookupsAnswerWithTheirCodesAndMoveTheElementToTheFront) {
    Connect(plc1_, app_, "1.1", "Level");
    const std::string other = "Other_" + suffix_;
    Connect(plc2_, other, "1.2", "Flow");
    EXPECT_EQ(List()->GetElements().front()->GetName(), other);

    int32_t status = -1;
    IHWVarConnection* found = List()->GetVarConnection(app_, "LEVEL", status);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(status, kHWListOk);
    EXPECT_EQ(found->GetChannelAddress(), "1.1");
    EXPECT_EQ(List()->GetElements().front()->GetName(), app_);

    EXPECT_EQ(List()->GetVarConnection(app_, "Pressure", status), nullptr);
    EXPECT_EQ(status, kHWListVariableNotFound);
    EXPECT_EQ(List()->GetVarConnection("Nowhere_" + suffix_, "Level", status), nullptr);
    EXPECT_EQ(status, kHWListApplicationNotListed);

    EXPECT_TRUE(List()->ExistsApplication(other));
    EXPECT_EQ(List()->GetElements().front()->GetName(), other);
    EXPECT_EQ(List()->CheckApplication(app_), kHWListOk);
    EXPECT_EQ(List()->CheckApplication("Nowhere_" + suffix_), kHWListApplicationNotListed);
    EXPECT_FALSE(List()->ExistsApplication("Nowhere_" + suffix_));
}

TEST_F(ApplicationListTest, ConnectedChannelsFollowTheFilterRules) {
    Connect(plc1_, app_, "1.1", "Tank1");
    Connect(plc1_, app_, "1.2", "tank_2");
    Connect(plc2_, app_, "2.1", "MyTank");
    Connect(plc2_, app_, "2.2", "Pump");
    const std::string p1 = "PLC1_" + suffix_ + "|";
    const std::string p2 = "PLC2_" + suffix_ + "|";
    struct Case {
        const char* filter;
        bool atStart;
        bool all;
        std::set<std::string> want;
    } cases[] = {
        {"TANK", true, false, {p1 + "1.1", p1 + "1.2"}},
        {"TANK", false, false, {p2 + "2.1"}},
        {"tank", false, true, {p1 + "1.1", p1 + "1.2", p2 + "2.1", p2 + "2.2"}},
        {"", true, false, {p1 + "1.1", p1 + "1.2", p2 + "2.1", p2 + "2.2"}},
        {"", false, false, {}},
        {"TANK_2_AND_MORE", true, false, {}},
    };
    for (const Case& c : cases) {
        char buffer[512];
        ASSERT_TRUE(List()->GetConnectedChannels(app_, c.filter, c.atStart, c.all, sizeof buffer, buffer))
            << c.filter;
        EXPECT_EQ(Pieces(buffer), c.want) << c.filter << " " << c.atStart << c.all;
    }
}

TEST_F(ApplicationListTest, ConnectedChannelsRespectTheBufferSize) {
    Connect(plc1_, app_, "1.1", "Tank1");
    const std::string text = "PLC1_" + suffix_ +
                             "\xA4"
                             "1.1\xA3";
    std::vector<char> buffer(text.size() + 1, 'x');
    // Exactly the text and its NUL fit; one byte less does not, and nothing is written past the size.
    EXPECT_TRUE(List()->GetConnectedChannels(app_, "", true, true, buffer.size(), buffer.data()));
    EXPECT_EQ(std::string(buffer.data()), text);
    std::vector<char> small(text.size() + 1, 'x');
    EXPECT_FALSE(List()->GetConnectedChannels(app_, "", true, true, text.size(), small.data()));
    EXPECT_EQ(small.back(), 'x');

    char empty[4] = {'x', 'x', 'x', 'x'};
    EXPECT_TRUE(List()->GetConnectedChannels("Nowhere_" + suffix_, "", true, true, 1, empty));
    EXPECT_EQ(empty[0], '\0');
    EXPECT_FALSE(List()->GetConnectedChannels(app_, "", true, true, 0, empty));
}

TEST_F(ApplicationListTest, RenamingAPrefixRenamesEachMatchingVariableOnce) {
    Connect(plc1_, app_, "1.1", "Tank1");
    Connect(plc1_, app_, "1.2", "MyTank");
    Connect(plc1_, app_, "1.3", "Tank7");
    List()->RenameVariablePrefix(app_, "tank", "Vessel");
    int32_t status = 0;
    ASSERT_NE(List()->GetVarConnection(app_, "Vessel1", status), nullptr);
    EXPECT_EQ(List()->GetVarConnection(app_, "Vessel1", status)->GetVariableName(), "Vessel1");
    EXPECT_NE(List()->GetVarConnection(app_, "MyTank", status), nullptr);
    EXPECT_EQ(List()->GetVarConnection(app_, "Tank1", status), nullptr);

    // The renamed entry lands in another chain and must not be renamed again.
    List()->RenameVariablePrefix(app_, "Vessel7", "Vessel17");
    List()->RenameVariablePrefix(app_, "Vessel", "Vessel1");
    EXPECT_NE(List()->GetVarConnection(app_, "Vessel117", status), nullptr);
    EXPECT_NE(List()->GetVarConnection(app_, "Vessel11", status), nullptr);
    EXPECT_EQ(List()->GetApplicationTable(app_)->GetCount(), 3u);
}

TEST_F(ApplicationListTest, RenamingToAnUnlistedNameCarriesTheConnections) {
    CCO_HWVarConnection* level = Connect(plc1_, app_, "1.1", "Level");
    const std::string renamed = "Renamed_" + suffix_;
    List()->RenameApplication(app_, renamed);
    EXPECT_EQ(level->GetApplicationName(), renamed);
    EXPECT_FALSE(List()->ExistsApplication(app_));
    EXPECT_EQ(plc1_->GetVarConnApplication(renamed)->GetApplicationName(), renamed);

    // Only letter case changes: the same element, renamed.
    std::string upper = renamed;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    List()->RenameApplication(renamed, upper);
    EXPECT_EQ(level->GetApplicationName(), upper);

    // A target that is listed while the source is not: nothing changes.
    List()->RenameApplication("Nowhere_" + suffix_, upper);
    EXPECT_EQ(level->GetApplicationName(), upper);
    List()->RemoveApplication(upper);
}

TEST_F(ApplicationListTest, RenamingOntoAListedApplicationMovesEveryConnection) {
    const std::string target = "Target_" + suffix_;
    CCO_HWVarConnection* a = Connect(plc1_, app_, "1.1", "A");
    CCO_HWVarConnection* b = Connect(plc2_, app_, "2.1", "B");
    Connect(plc1_, target, "1.5", "T");
    List()->RenameApplication(app_, target);

    EXPECT_FALSE(List()->ExistsApplication(app_));
    EXPECT_EQ(List()->GetApplicationTable(target)->GetCount(), 3u);
    EXPECT_EQ(a->GetApplicationName(), target);
    EXPECT_EQ(b->GetApplicationName(), target);
    EXPECT_EQ(EntryCount(plc1_, target), 2);
    EXPECT_EQ(EntryCount(plc2_, target), 1);
    EXPECT_EQ(plc1_->GetVarConnApplication(app_), nullptr);
    EXPECT_EQ(plc2_->GetVarConnApplication(app_), nullptr);
    EXPECT_EQ(a->GetRefCount(), 2);
    int32_t status = 0;
    EXPECT_EQ(List()->GetVarConnection(target, "b", status), b);
}

TEST_F(ApplicationListTest, RemovingAnApplicationDeletesItsConnectionsEverywhere) {
    Connect(plc1_, app_, "1.1", "A");
    Connect(plc2_, app_, "2.1", "B");
    CCO_HWVarConnection* kept = Connect(plc1_, "Kept_" + suffix_, "1.2", "K");
    CCO_HWVarConnection* signal = Signal(plc1_, "1.3", "Sig_" + suffix_);
    List()->RemoveApplication(app_);
    List()->RemoveApplication("Nowhere_" + suffix_);

    EXPECT_FALSE(List()->ExistsApplication(app_));
    EXPECT_EQ(plc1_->GetChannelTable()->GetCount(), 2u);
    EXPECT_EQ(plc2_->GetChannelTable()->GetCount(), 0u);
    EXPECT_EQ(plc1_->GetVarConnApplication(app_), nullptr);
    EXPECT_EQ(EntryCount(plc1_, "Kept_" + suffix_), 1);
    EXPECT_EQ(kept->GetRefCount(), 2);
    EXPECT_EQ(signal->GetRefCount(), 2);
}

TEST_F(ApplicationListTest, TheSignalTableFindsTheLatestConnectionOfASignal) {
    int32_t status = -1;
    EXPECT_EQ(ISignalTable::getInstance(), ISignalTable::getInstance());
    EXPECT_EQ(ISignalTable::getInstance()->GetVarConnection("Unknown_" + suffix_, status), nullptr);
    EXPECT_EQ(status, kHWListSignalNotFound);

    const std::string name = "Alarm_" + suffix_;
    CCO_HWVarConnection* first = Signal(plc1_, "1.1", name);
    std::string mixed = name;
    for (std::size_t i = 0; i < mixed.size(); i += 2)
        mixed[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[i])));
    EXPECT_EQ(ISignalTable::getInstance()->GetVarConnection(mixed, status), first);
    EXPECT_EQ(status, kHWListOk);

    CCO_HWVarConnection* second = Signal(plc2_, "2.1", name);
    EXPECT_EQ(ISignalTable::getInstance()->GetVarConnection(name, status), second);
    EXPECT_EQ(first->GetNrOfSignalDuplicates(), 1);
    EXPECT_EQ(second->GetNrOfSignalDuplicates(), 1);
}

} // namespace
