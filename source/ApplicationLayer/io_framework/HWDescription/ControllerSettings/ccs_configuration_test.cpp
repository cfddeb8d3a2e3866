#include "source/ApplicationLayer/io_framework/HWDescription/ControllerSettings/ccs_configuration.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// A controller's slot for its settings element.
class SettingsHolder final : public ICCSConfigHolder {
public:
    ~SettingsHolder() { DisposeCCSConfig(&element); }
    CCSConfig* GetCCSConfig() override { return element; }
    void SetCCSConfig(CCSConfig* taken) override {
        DisposeCCSConfig(&element);
        element = taken;
    }
    CCSConfig* element = nullptr;
};

std::string Written(SettingsHolder& holder, bool highIntegrity) {
    XMLTextWriter writer;
    writer.SetIndent(true);
    CCCSConfiguration settings(holder, highIntegrity);
    EXPECT_TRUE(settings.WriteXML(writer));
    return writer.GetText();
}

bool Read(SettingsHolder& holder, bool highIntegrity, const std::string& text) {
    platform::xml::Document document;
    if (!document.LoadXml(text))
        return false;
    CCCSConfiguration settings(holder, highIntegrity);
    return settings.ReadXML(document.DocumentElement());
}

// Five severities of one reaction column, "Low" to "Fatal".
std::string Column(const char* name, const char* values) {
    std::string text = std::string("<") + name;
    const char* severities[] = {"Low", "Medium", "High", "Critical", "Fatal"};
    for (int i = 0; i < 5; ++i)
        text += std::string(" ") + severities[i] + "=\"" + values[i] + "\"";
    return text + "/>";
}

std::string ErrorType(const char* name, const char* log, const char* event, const char* reset,
                      const char* output = nullptr) {
    return std::string("<") + name + ">" + Column("Log", log) + Column("Event", event) +
           Column("Reset", reset) + (output != nullptr ? Column("SystemAlarmOutput", output) : "") + "</" +
           name + ">";
}

// A standard controller's element; the IO item's columns are given.
std::string Standard(const std::string& attributes, const char* ioLog = "00000",
                     const char* ioEvent = "00000", const char* limit = "5") {
    return "<CommonControllerSettings " + attributes + "><FatalOverrun Limit=\"" + limit +
           "\" Reaction=\"3\"/><LoadBalancing OverLoadCompensation=\"0\"/><ErrorHandler>" +
           ErrorType("SystemDiagnostics", "00000", "00000", "00000") +
           ErrorType("Execution", "10000", "10000", "00000") + ErrorType("IO", ioLog, ioEvent, "00000") +
           "</ErrorHandler></CommonControllerSettings>";
}

std::string HighIntegrity(const char* interval, const char* demand = "1") {
    return std::string(
               "<CommonControllerSettings OLUStopTime=\"5000\"><FatalOverrun Limit=\"4\" Reaction=\"2\"/>") +
           "<Safety DemandMode=\"" + demand +
           "\" FDRT=\"3000\" SafetyWatchdogTimeout=\"1500\" "
           "SIL3AppStartValUpdInterval=\"" +
           interval + "\"/><ErrorHandler>" +
           ErrorType("SystemDiagnostics", "00000", "00000", "00000", "00000") +
           ErrorType("Execution", "00000", "00000", "00000", "00001") +
           ErrorType("IO", "00000", "00000", "00000", "00000") + "</ErrorHandler></CommonControllerSettings>";
}

// The matrix of one item as rows "LERO" per severity, e.g. "0000 1100 1100 1110 1110".
std::string Rows(const ErrorHandlerConfigItem& item) {
    std::string text;
    for (int severity = 0; severity < kCCSSeverities; ++severity) {
        if (severity > 0)
            text += ' ';
        for (int reaction = 0; reaction < kCCSReactions; ++reaction)
            text += item.At(severity, reaction) != 0 ? '1' : '0';
    }
    return text;
}

class CCSConfigurationTest : public testing::Test {
protected:
    static void SetUpTestSuite() { hwd_test::InitModules(); }
};

TEST_F(CCSConfigurationTest, DefaultsDependOnTheControllersKind) {
    SettingsHolder standard;
    standard.element = CreateCCSConfig(true, false);
    EXPECT_EQ(standard.element->FatalOverrunReaction, 1);
    ASSERT_EQ(standard.element->Items.size(), 3u);
    for (const ErrorHandlerConfigItem& item : standard.element->Items)
        EXPECT_EQ(Rows(item), "0000 1100 1100 1110 1110") << item.Id;
    SettingsHolder safety;
    safety.element = CreateCCSConfig(true, true);
    EXPECT_EQ(safety.element->FatalOverrunReaction, 2);
    EXPECT_EQ(Rows(safety.element->Items[2]), "0000 1100 1111 1111 1111");
    EXPECT_EQ(safety.element->Items[2].Id, 3);

    CCSConfig* copy = CopyCCSConfig(safety.element);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Rows(copy->Items[0]), Rows(safety.element->Items[0]));
    DisposeCCSConfig(&copy);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(CopyCCSConfig(nullptr), nullptr);
}

// Element -> document -> fresh controller -> the same document.
TEST_F(CCSConfigurationTest, SettingsReadBackAsWritten) {
    for (bool highIntegrity : {false, true}) {
        SettingsHolder original;
        original.element = CreateCCSConfig(true, highIntegrity);
        original.element->FatalOverrunLimit = 7;
        original.element->OLUStopTime = 6000;
        original.element->LoadBalancing = 0;
        original.element->FDRT = 3500;
        original.element->SIL3AppStartValUpdInterval = 2;
        original.element->ChangeTime = ChangeStamp(15000, 3600000, true);
        original.element->Items[0].At(0, 2) = 1;
        const std::string text = Written(original, highIntegrity);
        EXPECT_NE(text.find("ChangeTime=\"2021-01-24-01:00:00.000\""), std::string::npos) << text;
        EXPECT_EQ(text.find("SystemAlarmOutput") != std::string::npos, highIntegrity) << text;
        EXPECT_EQ(text.find("<Safety") != std::string::npos, highIntegrity) << text;

        SettingsHolder fresh;
        ASSERT_TRUE(Read(fresh, highIntegrity, text)) << text;
        ASSERT_NE(fresh.element, nullptr) << "a controller without settings gets an element";
        EXPECT_EQ(fresh.element->FatalOverrunLimit, 7);
        EXPECT_EQ(fresh.element->OLUStopTime, 6000);
        EXPECT_EQ(Written(fresh, highIntegrity), text);
    }
    // Without an element the defaults of the kind are written, the controller keeps none.
    SettingsHolder none;
    EXPECT_NE(Written(none, false).find("<LoadBalancing OverLoadCompensation=\"1\"/>"), std::string::npos);
    EXPECT_EQ(none.element, nullptr);
}

TEST_F(CCSConfigurationTest, ReactionsTheSystemNeedsAreForcedOn) {
    SettingsHolder holder;
    ASSERT_TRUE(Read(holder, false, Standard("OLUStopTime=\"3000\"", "00000", "01000")));
    const CCSConfig& element = *holder.element;
    ASSERT_EQ(element.Items.size(), 3u);
    EXPECT_EQ(Rows(element.Items[0]), "0000 1000 1100 1110 1110") << "all zeros";
    EXPECT_EQ(Rows(element.Items[1]), "1100 1000 1100 1110 1110");
    EXPECT_EQ(Rows(element.Items[2]), "0000 1100 1100 1110 1110") << "IO with only Medium Event";
    EXPECT_EQ(element.LoadBalancing, 0);
    EXPECT_EQ(element.FatalOverrunReaction, 3);

    // Demand mode 2 forces High Reset, and on IO also High Log and Event.
    SettingsHolder safety;
    ASSERT_TRUE(Read(safety, true, HighIntegrity("86400", "2")));
    EXPECT_EQ(Rows(safety.element->Items[0]), "0000 1000 1110 1110 1110");
    EXPECT_EQ(Rows(safety.element->Items[1]), "0000 1000 1110 1110 1111");
    EXPECT_EQ(Rows(safety.element->Items[2]), "0000 0000 1110 1110 1110");
}

TEST_F(CCSConfigurationTest, IntervalsAreHeldInWholeHours) {
    const struct {
        const char* seconds;
        int32_t hours;
    } cases[] = {{"7199", 1}, {"7200", 2}, {"86400", 24}, {"10", 1}};
    for (const auto& c : cases) {
        SettingsHolder holder;
        ASSERT_TRUE(Read(holder, true, HighIntegrity(c.seconds))) << c.seconds;
        EXPECT_EQ(holder.element->SIL3AppStartValUpdInterval, c.hours) << c.seconds;
        EXPECT_EQ(holder.element->FDRT, 3000);
        EXPECT_EQ(holder.element->DemandMode, 1);
    }
    SettingsHolder two;
    two.element = CreateCCSConfig(true, true);
    two.element->SIL3AppStartValUpdInterval = 2;
    EXPECT_NE(Written(two, true).find("SIL3AppStartValUpdInterval=\"7200\""), std::string::npos);
}

// A refused element leaves the controller's settings as they were.
TEST_F(CCSConfigurationTest, RefusedElementsChangeNothing) {
    const std::string cases[] = {
        HighIntegrity("7200"),                                      // the other kind's element
        Standard(""),                                               // no OLUStopTime
        Standard("OLUStopTime=\"\""),                               // an empty one
        Standard("OLUStopTime=\"4k\""),                             // not a number
        Standard("OLUStopTime=\"3000\"", "00000", "00000", "five"), // a limit that is no number
        "<CommonControllerSettings OLUStopTime=\"3000\"><FatalOverrun Limit=\"1\" Reaction=\"1\"/>"
        "</CommonControllerSettings>",      // children missing
        "<Settings OLUStopTime=\"3000\"/>", // another element
    };
    for (const std::string& text : cases) {
        SettingsHolder holder;
        holder.element = CreateCCSConfig(true, false);
        holder.element->FatalOverrunLimit = 9;
        const std::string before = Written(holder, false);
        EXPECT_FALSE(Read(holder, false, text)) << text;
        EXPECT_EQ(Written(holder, false), before) << text;
    }
}

TEST_F(CCSConfigurationTest, OutOfRangeValuesAreNotWritten) {
    const struct {
        int32_t limit;
        int32_t olu;
        const char* expected;
    } cases[] = {
        {0, 999, "OLUStopTime=\"4000\"><FatalOverrun Limit=\"0\""},
        {11, 10001, "OLUStopTime=\"4000\"><FatalOverrun Limit=\"0\""},
        {10, 1000, "OLUStopTime=\"1000\"><FatalOverrun Limit=\"10\""},
    };
    for (const auto& c : cases) {
        SettingsHolder holder;
        holder.element = CreateCCSConfig(true, false);
        holder.element->FatalOverrunLimit = c.limit;
        holder.element->OLUStopTime = c.olu;
        XMLTextWriter writer;
        CCCSConfiguration settings(holder, false);
        settings.WriteXML(writer);
        EXPECT_NE(writer.GetText().find(c.expected), std::string::npos) << writer.GetText();
        EXPECT_TRUE(settings.GetData().Valid[CCSSettingsData::kOLUStopTime]);
    }
}

TEST_F(CCSConfigurationTest, FuzzedSettingsAreReadOrRefused) {
    std::vector<std::string> seeds = {Standard("OLUStopTime=\"3000\" ChangeTime=\"2021-01-24-01:00:00.000\""),
                                      HighIntegrity("7200", "2")};
    platform::os::testing::MutationFuzzer fuzzer(seeds, {"CommonControllerSettings", "FatalOverrun", "Safety",
                                                         "LoadBalancing", "ErrorHandler", "SystemAlarmOutput",
                                                         "OLUStopTime", "\"1\"", "\"true\"", "-2147483649"});
    fuzzer.MaxSize(8192).Budget(std::chrono::milliseconds(1200));
    fuzzer.Run([](std::string_view input) {
        platform::xml::Document document;
        if (!document.LoadXml(input))
            return;
        for (bool highIntegrity : {false, true}) {
            SettingsHolder holder;
            holder.element = CreateCCSConfig(true, highIntegrity);
            const std::string before = Written(holder, highIntegrity);
            CCCSConfiguration settings(holder, highIntegrity);
            if (!settings.ReadXML(document.DocumentElement())) {
                EXPECT_EQ(Written(holder, highIntegrity), before);
                continue;
            }
            EXPECT_EQ(holder.element->Items.size(), 3u);
        }
    });
}

} // namespace
