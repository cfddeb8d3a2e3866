#include "source/DataLayer/cc_objects/Connections/hw_var_conn_application.h"

#include "source/DataLayer/cc_objects/Connections/hw_attributes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using CC_Objects::CCO_HWAttributes;
using CC_Objects::CCO_HWVarConnApplication;

TEST(HWVarConnApplicationTest, CountsConnectionsWithAndWithoutSignal) {
    const std::string name = "Boiler";
    CCO_HWVarConnApplication entry(&name);
    EXPECT_EQ(entry.GetApplicationName(), "Boiler");
    EXPECT_EQ(entry.GetNrOfVarConnections(), 0);
    EXPECT_EQ(entry.GetVarConnTS(), ChangeStamp());
    EXPECT_EQ(entry.GetAnalogAttributesTS(), ChangeStamp());
    // No open project: no application of type 2.
    EXPECT_FALSE(entry.IsApplicationOfType2());

    entry.IncrementTotal();
    entry.IncrementDirect();
    entry.IncrementTotal();
    entry.IncrementSignal();
    EXPECT_EQ(entry.GetNrOfVarConnections(), 2);
    EXPECT_EQ(entry.GetNrOfDirectVarConnections(), 1);
    EXPECT_EQ(entry.GetNrOfSignalVarConnections(), 1);

    entry.SetVarConnTS({15000, 3600000}, true);
    EXPECT_EQ(entry.GetVarConnTS(), ChangeStamp(15000, 3600000, true));
    EXPECT_EQ(entry.GetAnalogAttributesTS(), ChangeStamp());

    entry.DecrementTotal();
    entry.DecrementSignal();
    entry.DecrementTotal();
    entry.DecrementDirect();
    EXPECT_EQ(entry.GetNrOfVarConnections(), 0);
}

TEST(HWVarConnApplicationDeathTest, CountsNeverFallBelowZero) {
    const std::string name = "Boiler";
    EXPECT_DEATH(
        {
            std::fflush(stdout);
            dup2(2, 1); // the session log goes where the death assertion looks
            CCO_HWVarConnApplication entry(&name);
            entry.DecrementSignal();
        },
        "DecrementSignal");
}

TEST(HWAttributesTest, StartAtTheDefaultRangeAndStoreValuesAsGiven) {
    CCO_HWAttributes attributes;
    EXPECT_FALSE(attributes.GetReversed());
    EXPECT_EQ(attributes.GetMax(), 100.0f);
    EXPECT_EQ(attributes.GetMin(), 0.0f);
    EXPECT_EQ(attributes.GetFraction(), 1);
    EXPECT_EQ(attributes.GetUnit(), "");

    attributes.SetMin(250.0f); // above the maximum: kept as given
    attributes.SetUnit("bar");
    attributes.SetUnit(attributes.GetUnit());
    EXPECT_EQ(attributes.GetMin(), 250.0f);
    EXPECT_EQ(attributes.GetMax(), 100.0f);
    EXPECT_EQ(attributes.GetUnit(), "bar");
}

} // namespace
