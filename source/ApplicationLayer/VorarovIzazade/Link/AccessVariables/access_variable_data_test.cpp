#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

AccessVariableEntryRef Entry(const char* name, int32_t kind) {
    auto entry = std::make_shared<AccessVariableEntry>();
    entry->accessName = name;
    entry->kind = kind;
    entry->bound = true;
    return entry;
}

std::string Names(const AccessVariableData& data, int32_t kind) {
    AccessVariableList list;
    data.CollectOfKind(kind, list);
    std::string names;
    for (const AccessVariableEntryRef& entry : list)
        names += entry->accessName.str() + ";";
    return names;
}

TEST(AccessVariableData, InstallingAListReplacesOnlyItsKind) {
    AccessVariableData& data = ProvideAccessVariableData("C1");
    EXPECT_EQ(&ProvideAccessVariableData("c1"), &data) << "controllers by name without regard to case";
    data.InstallList(kAccessKindNamed, {Entry("A", kAccessKindNamed), Entry("B", kAccessKindNamed)});
    data.InstallList(kAccessKindAddressed, {Entry("X", kAccessKindAddressed)});
    data.InstallList(kAccessKindNamed, {Entry("C", kAccessKindNamed)});
    EXPECT_EQ(Names(data, kAccessKindNamed), "C;");
    EXPECT_EQ(Names(data, kAccessKindAddressed), "X;");
    EXPECT_EQ(Names(data, kAccessKindFieldbus), "");

    AccessVariableList shared;
    data.CollectOfKind(kAccessKindAddressed, shared);
    EXPECT_TRUE(data.Contains(shared[0].get())) << "collected entries are the table's own";
    ClearAccessVariableBinding(*shared[0]);
    EXPECT_FALSE(shared[0]->bound);
    FreeAccessVariableData("C1");
    EXPECT_EQ(FindAccessVariableData("C1"), nullptr);
}

TEST(AccessVariableData, ChangeTimesBelongToKnownConnectionsOnly) {
    AccessVariableData& data = ProvideAccessVariableData("C2");
    data.AddIOConnection("App1");
    data.AddIOConnection("APP1");
    EXPECT_EQ(data.GetIOConnections().size(), 1u);
    SetVAVarConnChangeTime("C2", "app1", {15000, 42});
    SetVAVarConnChangeTime("C2", "Other", {1, 1});
    ChangeStamp::ChangeTime time{0, 0};
    EXPECT_TRUE(data.GetVarConnChangeTime("App1", time));
    EXPECT_EQ(time.Date, 15000);
    EXPECT_EQ(time.Time, 42);
    EXPECT_FALSE(data.GetVarConnChangeTime("Other", time));
    EXPECT_EQ(time.Date, 0);
    FreeAccessVariableData("C2");
}

// Two controllers publishing variables of two applications.
class LinkReferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProvideAccessVariableData("PlcA").InstallList(
            kAccessKindNamed,
            {Bound("App1", "Tank.Level"), Bound("App1", "MyTank.Level"), Bound("App2", "Tank.Flow")});
        ProvideAccessVariableData("PlcB").InstallList(
            kAccessKindAddressed, {Bound("app1", "tank7.Level"), Bound("App1", "Pump.On")});
    }
    void TearDown() override {
        FreeAccessVariableData("PlcA");
        FreeAccessVariableData("PlcB");
    }
    static AccessVariableEntryRef Bound(const char* application, const char* path) {
        AccessVariableEntryRef entry = Entry(path, kAccessKindNamed);
        entry->application = application;
        entry->variablePath = path;
        return entry;
    }
    static std::string Paths(const char* controller) {
        std::string paths;
        for (int32_t kind : {kAccessKindNamed, kAccessKindAddressed}) {
            AccessVariableList list;
            FindAccessVariableData(controller)->CollectOfKind(kind, list);
            for (const AccessVariableEntryRef& entry : list)
                paths += entry->application.str() + ":" + entry->variablePath.str() + ";";
        }
        return paths;
    }
    static std::string Query(const char* application, const char* filter, bool atStart, bool all) {
        char buffer[64];
        if (!ListAccessVariableReferences(application, filter, atStart, all, sizeof buffer, buffer))
            return "(too small)";
        std::string text(buffer);
        std::replace(text.begin(), text.end(), '\xA3', '|');
        return text;
    }
};

TEST_F(LinkReferencesTest, TheControllersReferringToAnApplicationsVariablesAreListedOnce) {
    const struct {
        const char* application;
        const char* filter;
        bool atStart;
        bool all;
        const char* controllers;
    } cases[] = {
        {"App1", "TANK", true, false, "PlcA|PlcB|"}, // letter case ignored
        {"App1", "Tank.", true, false, "PlcA|"},     // tank7 continues the name
        {"App1", "Tank", false, false, "PlcA|"},     // only after the start: MyTank
        {"App1", "Nothing", false, true, "PlcA|PlcB|"},
        {"App2", "Tank", true, false, "PlcA|"},
        {"App3", "", false, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Query(c.application, c.filter, c.atStart, c.all), c.controllers)
            << c.application << " " << c.filter;

    char small[5];
    EXPECT_FALSE(ListAccessVariableReferences("App1", "", false, true, sizeof small, small))
        << "two names do not fit";
    EXPECT_FALSE(ListAccessVariableReferences("App1", "", false, true, 0, small));
}

TEST_F(LinkReferencesTest, RenamingAPrefixMovesOnlyTheUnitsPathsThatBeginWithIt) {
    EXPECT_EQ(RenameLinkReferences("APP1", "tank.", "Vessel."), 1);
    EXPECT_EQ(Paths("PlcA"), "App1:Vessel.Level;App1:MyTank.Level;App2:Tank.Flow;");
    EXPECT_EQ(Paths("PlcB"), "app1:tank7.Level;App1:Pump.On;");
    EXPECT_EQ(RenameLinkReferences("App1", "", "X."), 0) << "no prefix, no rename";

    AccessVariableList list;
    FindAccessVariableData("PlcB")->CollectOfKind(kAccessKindAddressed, list);
    ClearAccessVariableBinding(*list[1]);
    EXPECT_EQ(RenameLinkReferences("App1", "Pump.", "Fan."), 0) << "a cleared entry refers to no variable";
}

} // namespace

namespace {

TEST(AccessVariableData, AControllerNameGetsOneElementWhateverItsCase) {
    int32_t status = -1;
    AccessVariableData* first = CreateAccessVariableData("Plc7", status);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(FindAccessVariableData("PLC7"), first);
    EXPECT_EQ(CreateAccessVariableData("pLC7", status), nullptr);
    EXPECT_EQ(status, kAccessElementExists);
    FreeAccessVariableData(first);
    EXPECT_EQ(FindAccessVariableData("Plc7"), nullptr);
    AccessVariableData* again = CreateAccessVariableData("Plc7", status);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(status, 0);
    FreeAccessVariableData(again);
    FreeAccessVariableData(static_cast<AccessVariableData*>(nullptr));
}

TEST(AccessVariableData, AccessNamesAreFoundThroughTheirBucket) {
    EXPECT_EQ(AccessNameBucket(""), 0u);
    EXPECT_EQ(AccessNameBucket("a"), static_cast<uint32_t>('A'));
    EXPECT_EQ(AccessNameBucket("ab"), static_cast<uint32_t>(('A' * 33 + 'B') % 997));
    EXPECT_EQ(AccessNameBucket("Level"), AccessNameBucket("LEVEL"));
    EXPECT_LT(AccessNameBucket(CString(std::string(40, 'z').c_str())), kAccessNameBuckets);

    AccessVariableData data("C9");
    auto level = Entry("Level", kAccessKindNamed);
    auto flow = Entry("Flow", kAccessKindAddressed);
    data.InstallList(kAccessKindNamed, {level});
    data.InstallList(kAccessKindAddressed, {flow});
    EXPECT_EQ(data.FindByAccessName("LEVEL"), level.get());
    EXPECT_EQ(data.FindByAccessName("flow"), flow.get());
    EXPECT_EQ(data.FindByAccessName("Lev"), nullptr);

    // A replaced list leaves the hash; a cleared binding is not found until it is installed again.
    data.InstallList(kAccessKindNamed, {});
    EXPECT_EQ(data.FindByAccessName("Level"), nullptr);
    ClearAccessVariableBinding(*flow);
    EXPECT_EQ(data.FindByAccessName("Flow"), nullptr);
}

} // namespace
