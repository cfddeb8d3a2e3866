#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/var_con_application_times.h"

#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using project_test::ProjectFixture;

struct HandedOverTimes {
    std::string controller, application;
    TimeValue connections, analog;
};
std::vector<HandedOverTimes> gHandedOver;

void RecordHandedOverTimes(const CString& controller, const CString& application,
                           const TimeValue& connections, const TimeValue& analog) {
    gHandedOver.push_back({controller.str(), application.str(), connections, analog});
}

class VarConApplicationTimes : public ProjectFixture {
protected:
    VarConApplicationTimes() {
        gHandedOver.clear();
        SetVarConApplicationStampWriter(&RecordHandedOverTimes);
    }
    ~VarConApplicationTimes() override { SetVarConApplicationStampWriter(nullptr); }
};

// Empty and unreadable texts give the zero time; readable ones their day and millisecond.
TEST_F(VarConApplicationTimes, TextsBecomeTimesForTheControllersEntry) {
    ControlSystem* controller = AddController("PLC");
    ApplicationUnit* application = AddApplication("Boiler");
    SetVarConApplicationTimes(*controller, "Boiler", "", "no time");
    SetVarConApplicationTimes(*controller, *application, "1980-01-01-00:00:01.500", "");
    ASSERT_EQ(gHandedOver.size(), 2u);
    EXPECT_EQ(gHandedOver[0].controller, "PLC");
    EXPECT_EQ(gHandedOver[0].application, "Boiler");
    EXPECT_EQ(gHandedOver[0].connections, TimeValue{});
    EXPECT_EQ(gHandedOver[0].analog, TimeValue{});
    EXPECT_EQ(gHandedOver[1].application, "Boiler");
    EXPECT_NE(gHandedOver[1].connections, TimeValue{});
    EXPECT_EQ(gHandedOver[1].connections.ms % 1000, 500u);
    EXPECT_EQ(gHandedOver[1].analog, TimeValue{});
}

} // namespace
