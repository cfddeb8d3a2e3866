#include "runtime/system/text/color_table.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/codepage.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/pstring.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/text/simple_name.h"
#include "runtime/system/text/small_helpers_test_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using base_test::Text;

using system_test::TestConfigFile;

struct Rgb {
    float red, green, blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The screen palette as the graphics engine keeps it, and every update in order.
std::map<int32_t, Rgb> gPalette;
std::vector<int32_t> gPaletteUpdates;
int32_t gPaletteSize = 0;
int gRedraws = 0;
double gNow = 0;
int16_t gDrawingA = 0, gDrawingB = 0;

void SetEntry(int32_t index, float red, float green, float blue) {
    gPalette[index] = {red, green, blue};
    gPaletteUpdates.push_back(index);
}

const Rgb kRed{1, 0, 0};
const Rgb kGreen{0, 1, 0};
const Rgb kWhite{1, 1, 1};

// Index 12 red, 15 green, 20 white (hue, lightness, saturation); 300 is refused.
const char* const kColors = "5\n"
                            "0 0 0.0 0.0\n"
                            "12 0 0.5 1.0\n"
                            "300 0 1.0 0.0\n"
                            "15 120 0.5 1.0\n"
                            "20 0 1.0 0.0\n";

class ColorTableTest : public testing::Test {
protected:
    // Once per suite: every heap initialisation registers the heap facade again in the process's
    // host-service registry, whose room the whole test executable shares.
    static void SetUpTestSuite() {
        InitHeap();
        InitCodePage(1252);
        InitStrings();
    }
    void SetUp() override {
        gPalette.clear();
        gPaletteUpdates.clear();
        gPaletteSize = 0;
        gRedraws = 0;
        gNow = 100.0;
        SetPaletteServices(SetEntry, [](int32_t count) { gPaletteSize = count; });
        SetColorRedrawService([] { ++gRedraws; });
        SetBlinkClock([] { return gNow; });
        SetDrawingColorSource([](int16_t* a, int16_t* b) {
            *a = gDrawingA;
            *b = gDrawingB;
        });
        config_.AddSection("COLORS", kColors);
        config_.AddSection("SIMPLENAMES", "Retain\n");
    }
    void TearDown() override {
        SetPaletteServices(nullptr, nullptr);
        SetColorRedrawService(nullptr);
        SetBlinkClock(nullptr);
        SetDrawingColorSource(nullptr);
        *DefineSysVarInt("NumberOfColours     ", 256, 100, 256) = 256;
        SetConfigFileReader(nullptr);
        LoadSimpleNames();
    }

    void Init() {
        testing::internal::CaptureStdout();
        InitColorTable();
        initOutput_ = testing::internal::GetCapturedStdout();
        gPaletteUpdates.clear();
    }
    static Rgb Color(int32_t index) {
        Rgb c{};
        GetColor(index, &c.red, &c.green, &c.blue);
        return c;
    }

    TestConfigFile config_;
    std::string initOutput_;
};

TEST_F(ColorTableTest, ConfiguredColorsAreReadAndShown) {
    Init();
    EXPECT_EQ(initOutput_, "An invalid color index was found. Ignored.\n");
    EXPECT_EQ(Color(12), kRed);
    EXPECT_EQ(Color(15), kGreen);
    EXPECT_EQ(Color(20), kWhite);
    for (int32_t index : {0, 12, 15, 20})
        EXPECT_TRUE(IsColorDefined(index)) << index;
    EXPECT_FALSE(IsColorDefined(13));
    EXPECT_FALSE(IsColorDefined(300));
    EXPECT_EQ(gPalette.size(), 4u) << "the defined entries went to the palette";
    EXPECT_EQ(gPalette[12], kRed);
    EXPECT_EQ(gPaletteSize, 256);
    EXPECT_FALSE(UserColorsPresent());
    EXPECT_EQ(Text(GetSimpleName(1)), "Retain") << "the simple names are loaded too";

    char expected[kIdentLength];
    TextToIdent(expected, "OffColor");
    EXPECT_EQ(std::string(IdOffColor, kIdentLength), std::string(expected, kIdentLength));
    EXPECT_EQ(ElementSizeTable[vColorTable], 9216u);
    EXPECT_EQ(ElementSizeTable[vAliasTable], 8u);
}

TEST_F(ColorTableTest, UnreadableLinesAreReportedAndSkipped) {
    config_.AddSection("COLORS", "4\nabc\n12 0 0.5 1.0\n13 zero\n15 120 0.5 1.0\n");
    Init();
    EXPECT_EQ(initOutput_, "An unreadable color line was found. Ignored.\n"
                           "An unreadable color line was found. Ignored.\n");
    EXPECT_EQ(Color(12), kRed);
    EXPECT_FALSE(IsColorDefined(13));
    EXPECT_EQ(Color(15), kGreen);

    // A count beyond the lines that follow ends at the end of the section.
    config_.AddSection("COLORS", "200\n12 0 0.5 1.0\n");
    Init();
    EXPECT_EQ(initOutput_, "");
    EXPECT_EQ(Color(12), kRed);
}

// A count beyond the table is taken as the table's size, with one warning; the lines are read all the
// same.
TEST_F(ColorTableTest, ACountBeyondTheTableIsCappedWithOneWarning) {
    const struct {
        const char* count;
        bool warned;
    } cases[] = {{"2", false}, {"256", false}, {"257", true}, {"2147483647", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        config_.AddSection("COLORS", std::string(c.count) + "\n12 0 0.5 1.0\n15 120 0.5 1.0\n");
        Init();
        const std::vector<std::string> lines = base_test::Lines(initOutput_);
        ASSERT_EQ(lines.size(), c.warned ? 1u : 0u) << initOutput_;
        if (c.warned) {
            EXPECT_EQ(lines[0].substr(0, 2), "W ");
            EXPECT_TRUE(
                lines[0].ends_with(std::string("The COLORS section gives ") + c.count +
                                   " colors, more than the 256 of the color table: at most 256 are read."))
                << lines[0];
        }
        EXPECT_EQ(Color(12), kRed);
        EXPECT_EQ(Color(15), kGreen);
    }
}

TEST_F(ColorTableTest, HlsConversions) {
    Rgb c{};
    HLSToRGB(0.0f, 0.5f, 1.0f, &c.red, &c.green, &c.blue);
    EXPECT_EQ(c, kRed);
    HLSToRGB(240.0f, 0.5f, 1.0f, &c.red, &c.green, &c.blue);
    EXPECT_EQ(c, (Rgb{0, 0, 1}));
    HLSToRGB(77.0f, 0.0f, 1.0f, &c.red, &c.green, &c.blue);
    EXPECT_EQ(c, (Rgb{0, 0, 0}));

    float h = -1, l = -1, s = -1;
    RGBToHLS(0.5f, 0.5f, 0.5f, &h, &l, &s);
    EXPECT_FLOAT_EQ(l, 0.5f);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    RGBToHLS(1.0f, 0.0f, 1.0f, &h, &l, &s); // magenta: the hue wraps past 0
    EXPECT_FLOAT_EQ(h, 300.0f);

    const Rgb colours[] = {{0.2f, 0.4f, 0.6f}, {0.9f, 0.1f, 0.3f}, {0.25f, 0.8f, 0.05f}, {0.7f, 0.7f, 0.2f}};
    for (const Rgb& rgb : colours) {
        RGBToHLS(rgb.red, rgb.green, rgb.blue, &h, &l, &s);
        HLSToRGB(h, l, s, &c.red, &c.green, &c.blue);
        EXPECT_NEAR(c.red, rgb.red, 1e-5);
        EXPECT_NEAR(c.green, rgb.green, 1e-5);
        EXPECT_NEAR(c.blue, rgb.blue, 1e-5);
    }
}

TEST_F(ColorTableTest, SettingColorsAndBlinkColors) {
    Init();
    SetColor(130, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(Color(130), (Rgb{0.1f, 0.2f, 0.3f}));
    EXPECT_TRUE(IsColorDefined(130));
    EXPECT_FALSE(IsBlinkingColor(130));

    SetBlinkColor(131, 12, 15, 1.0f, 0.5f, 0.25f);
    EXPECT_EQ(Color(131), kRed) << "the on colour's colour";
    EXPECT_TRUE(IsBlinkingColor(131));
    int32_t on = -1, off = -1;
    float onTime = 0, offTime = 0, phase = 0;
    GetBlinkColor(131, &on, &off, &onTime, &offTime, &phase);
    EXPECT_EQ(on, 12);
    EXPECT_EQ(off, 15);
    EXPECT_EQ(onTime, 1.0f);
    EXPECT_EQ(offTime, 0.5f);
    EXPECT_EQ(phase, 0.25f);

    // Indices out of the table are not taken.
    SetBlinkColor(132, 300, -1, 1.0f, 1.0f, 0.0f);
    GetBlinkColor(132, &on, &off, &onTime, &offTime, &phase);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(off, 0);

    // Setting a plain colour ends the blinking.
    SetColor(131, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(IsBlinkingColor(131));
    GetBlinkColor(131, &on, &off, &onTime, &offTime, &phase);
    EXPECT_EQ(on + off, 0);
    EXPECT_EQ(onTime + offTime + phase, 0.0f);

    // Out of the table: nothing set, zeros read.
    SetColor(256, 1, 1, 1);
    SetColor(-4, 1, 1, 1);
    SetBlinkColor(999, 12, 15, 1, 1, 0);
    EXPECT_EQ(Color(256), (Rgb{0, 0, 0}));
    EXPECT_EQ(Color(-4), (Rgb{0, 0, 0}));
    EXPECT_FALSE(IsColorDefined(256));
    EXPECT_FALSE(IsBlinkingColor(999));
    EXPECT_TRUE(IsSystemColorIndex(99));
    EXPECT_FALSE(IsSystemColorIndex(100));

    RefreshColors(false);
    EXPECT_TRUE(UserColorsPresent());
    EXPECT_EQ(HighestUserColor(), 132);
    EXPECT_EQ(gPalette[130], (Rgb{0.1f, 0.2f, 0.3f}));
}

TEST_F(ColorTableTest, BlinkingEntryShowsOnForItsOnTimeAndOffForItsOffTime) {
    Init();
    SetBlinkColor(120, 12, 15, 1.0f, 0.5f, 0.0f);
    EXPECT_EQ(BlinkStep(), -1) << "blinking is off at start";
    SetBlinking(true);

    // The graphics engine's wait: sleep what BlinkStep asks, plus a millisecond of lateness.
    std::vector<std::pair<double, Rgb>> switches;
    const double start = gNow;
    while (gNow < start + 6.0) {
        gPaletteUpdates.clear();
        const int32_t wait = BlinkStep();
        ASSERT_GE(wait, 0);
        ASSERT_LE(wait, 1000);
        for (int32_t index : gPaletteUpdates) {
            ASSERT_EQ(index, 120);
            switches.emplace_back(gNow, gPalette[120]);
        }
        gNow += wait / 1000.0 + 0.001;
    }
    ASSERT_GE(switches.size(), 6u);
    for (size_t i = 0; i + 1 < switches.size(); ++i) {
        const bool on = switches[i].second == kRed;
        EXPECT_EQ(switches[i].second, on ? kRed : kGreen);
        EXPECT_EQ(switches[i + 1].second, on ? kGreen : kRed) << "colours alternate";
        EXPECT_NEAR(switches[i + 1].first - switches[i].first, on ? 1.0 : 0.5, 0.003) << i;
    }
}

TEST_F(ColorTableTest, BlinkStepAsksForTheRestOfTheWaitWhenCalledEarly) {
    Init();
    SetBlinkColor(120, 12, 15, 0.4f, 0.3f, 0.0f);
    SetBlinking(true);
    gNow += 1.001;
    BlinkStep(); // offset 1.001 - 0.7 = 0.301: on, 0.099 s left
    EXPECT_EQ(GetDisplayColor(120), 12);
    gNow += 0.05;
    const int32_t wait = BlinkStep();
    EXPECT_GE(wait, 48);
    EXPECT_LE(wait, 49);
    EXPECT_NEAR(TimeToNextBlink(120), wait, 1);
    EXPECT_EQ(TimeToNextBlink(12), 3600000) << "not blinking";
    EXPECT_EQ(TimeToNextBlink(256), 3600000);

    gNow += 0.06; // past the switch, before the next step
    EXPECT_EQ(TimeToNextBlink(120), 0) << "the shown state is out of date";
    BlinkStep();
    EXPECT_EQ(GetDisplayColor(120), 15);
    EXPECT_EQ(GetDisplayColor(12), 12);
    EXPECT_EQ(GetDisplayColor(-2), -2);
}

TEST_F(ColorTableTest, DisabledBlinkingShowsTheOnColour) {
    Init();
    SetBlinkColor(120, 12, 15, 1.5f, 1.0f, 0.0f);
    SetBlinkColor(121, 15, 12, 1.5f, 1.0f, 0.0f);
    SetBlinking(true);
    gNow += 1.1;
    BlinkStep(); // on
    gNow += 0.5;
    BlinkStep(); // off
    EXPECT_EQ(gPalette[120], kGreen);
    EXPECT_EQ(gPalette[121], kRed);

    SetBlinking(false);
    EXPECT_EQ(gPalette[120], kRed);
    EXPECT_EQ(gPalette[121], kGreen);
    EXPECT_EQ(GetDisplayColor(120), 12);
    EXPECT_EQ(GetDisplayColor(121), 15);
    EXPECT_EQ(BlinkStep(), -1);
}

TEST_F(ColorTableTest, ContrastAndLightColours) {
    Init();
    SetColor(40, 0.0f, 0.75f, 0.0f);
    struct Case {
        int32_t index;
        int32_t contrast;
        bool light;
    } cases[] = {
        {20, 0, true},   // white
        {0, 9, false},   // black
        {15, 0, true},   // green 1.0
        {12, 9, false},  // red
        {40, 9, false},  // green exactly 0.75
        {256, 9, false}, // beyond the table
        {-1, 0, false},  // no colour
        {-7, 9, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetContrastColor(c.index), c.contrast) << c.index;
        EXPECT_EQ(IsLightColor(c.index), c.light) << c.index;
    }

    gDrawingA = 20;
    gDrawingB = 12;
    EXPECT_EQ(ResolveColorIndex(-2), 20);
    EXPECT_EQ(ResolveColorIndex(-3), 12);
    EXPECT_EQ(ResolveColorIndex(-1), -1);
    EXPECT_EQ(ResolveColorIndex(77), 77);
    EXPECT_EQ(GetContrastColor(-2), 0);
    EXPECT_EQ(GetContrastColor(-3), 9);
    EXPECT_TRUE(IsLightColor(-2));
    EXPECT_FALSE(IsLightColor(-3));
}

TEST_F(ColorTableTest, InstallingAProjectTable) {
    Init();
    ColorTable* table = CopyColorTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ElemType(table), static_cast<uint32_t>(vColorTable));
    EXPECT_EQ(table->entries[12].red, 1.0f);

    table->entries[140].green = 0.5f;
    table->entries[140].defined = 1;
    // A blinking entry the old table did not have: it must blink once installed.
    table->entries[141].onColor = 12;
    table->entries[141].offColor = 15;
    table->entries[141].onTime = 1.0f;
    table->entries[141].offTime = 1.0f;
    InstallColorTable(table);
    EXPECT_EQ(Color(140), (Rgb{0, 0.5f, 0}));
    EXPECT_TRUE(IsBlinkingColor(141));

    RefreshColors(false);
    EXPECT_EQ(gPaletteUpdates, (std::vector<int32_t>{140, 141})) << "only the entries that changed or blink";
    EXPECT_EQ(gRedraws, 0);

    SetBlinking(true);
    gNow += 1.5;
    EXPECT_GE(BlinkStep(), 0);
    EXPECT_EQ(GetDisplayColor(141), 15);

    // The module's own tables are not the caller's to free or to install again.
    DeleteColorTable(table);
    EXPECT_EQ(Color(140), (Rgb{0, 0.5f, 0}));
    InstallColorTable(table);
    InstallColorTable(nullptr);
    EXPECT_EQ(Color(140), (Rgb{0, 0.5f, 0}));

    ColorTable* spare = CopyColorTable();
    DeleteColorTable(spare);
}

TEST_F(ColorTableTest, FullRefreshFollowsTheReferenceTable) {
    Init();
    SetColor(12, 0.0f, 0.0f, 1.0f);
    SetColor(150, 0.3f, 0.3f, 0.3f);
    gPaletteUpdates.clear();
    RefreshColors(true);
    EXPECT_EQ(gRedraws, 1);
    EXPECT_EQ(Color(12), kRed) << "the configured colour again";
    EXPECT_FALSE(IsColorDefined(150));
    EXPECT_EQ(gPalette[12], kRed);
}

TEST_F(ColorTableTest, PaletteEntriesBeyondThePaletteSizeAreNeverSet) {
    *DefineSysVarInt("NumberOfColours     ", 256, 100, 256) = 120;
    Init();
    EXPECT_EQ(gPaletteSize, 120);
    SetColor(110, 0.5f, 0.5f, 0.5f);
    SetColor(150, 0.5f, 0.5f, 0.5f);
    SetBlinkColor(160, 12, 15, 0.5f, 0.5f, 0.0f);
    RefreshColors(false);
    SetBlinking(true);
    gNow += 1.25;
    BlinkStep();
    SetBlinking(false);
    EXPECT_EQ(gPaletteUpdates, (std::vector<int32_t>{110}));
}

TEST_F(ColorTableTest, WithoutConfigurationTheTableIsEmpty) {
    SetConfigFileReader(nullptr);
    Init();
    EXPECT_TRUE(initOutput_.empty());
    EXPECT_FALSE(IsColorDefined(12));
    EXPECT_TRUE(gPalette.empty());
    EXPECT_EQ(GetSimpleName(1), EmptyPString);
}

} // namespace
