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
