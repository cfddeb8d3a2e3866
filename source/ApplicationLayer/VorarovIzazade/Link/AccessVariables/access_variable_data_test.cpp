#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"

#include <gtest/gtest.h>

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
