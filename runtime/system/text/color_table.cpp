#include "runtime/system/text/color_table.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/clock.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/text/simple_name.h"
#include "runtime/system/text/small_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

ident IdColorTable;
ident IdColorModel;
ident IdHSV;
ident IdHLS;
ident IdBlink;
ident IdOnColor;
ident IdOffColor;
ident IdOnTime;
ident IdOffTime;
ident IdPhase;

namespace {

constexpr uint32_t kAliasTableSize = 8;
constexpr int32_t kDefaultPaletteSize = 256;
constexpr double kMaxBlinkWait = 1.0;
constexpr int32_t kNoBlinkMs = 3600000;

struct ColorState {
    ColorTable* active = nullptr;
    ColorTable* reference = nullptr;
    bool blinkingEnabled = false;
    bool anyBlinking = false;
    bool userColors = false;
    int32_t highestUserColor = 0;
    double lastStep = 0;
    double timeToNext = kMaxBlinkWait;
    int32_t* numberOfColours = nullptr;
};

ColorState gState;

PaletteEntrySetter gSetPaletteEntry = nullptr;
PaletteSizeSetter gSetPaletteSize = nullptr;
void (*gRedrawExplorer)() = nullptr;
DrawingColorSource gDrawingColors = nullptr;
BlinkClock gClock = nullptr;

double Now() {
    if (gClock != nullptr)
        return gClock();
    int64_t counter = 0;
    ReadPerformanceCounter(counter);
    return static_cast<double>(counter) / 1e9;
}

bool InTable(int32_t index) {
    return index >= 0 && index < kColorCount;
}

ColorEntry* Entry(int32_t index) {
    return gState.active != nullptr && InTable(index) ? &gState.active->entries[index] : nullptr;
}

bool Blinks(const ColorEntry& e) {
    return e.offTime > 0;
}

int32_t PaletteSize() {
    return gState.numberOfColours != nullptr ? *gState.numberOfColours : kDefaultPaletteSize;
}

void SetPalette(int32_t index, const ColorEntry& colour) {
    if (index < PaletteSize() && gSetPaletteEntry != nullptr)
        gSetPaletteEntry(index, colour.red, colour.green, colour.blue);
}

// The entry's palette slot shows the colour of another index of the active table.
void ShowColorOf(int32_t index, int32_t shown) {
    if (InTable(shown))
        SetPalette(index, gState.active->entries[shown]);
}

// Visits the chain of blinking entries of the active table. The chain only ever goes up, so a damaged
// table cannot make the walk run for ever.
template <class Visit> void ForEachBlinking(Visit visit) {
    ColorEntry* entries = gState.active->entries;
    for (int32_t index = entries[0].nextBlinking; index > 0;) {
        ColorEntry& e = entries[index];
        const int32_t next = e.nextBlinking;
        if (Blinks(e))
            visit(index, e);
        if (next <= index)
            break;
        index = next;
    }
}

ColorTable* NewTable() {
    auto* table = static_cast<ColorTable*>(NewElem(0, sizeof(ColorTable), 1, vColorTable));
    std::memset(table, 0, sizeof(ColorTable));
    return table;
}

void FreeTable(ColorTable*& table) {
    if (table != nullptr)
        FreeElem(&table);
}

bool SameColor(const ColorEntry& a, const ColorEntry& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void UpdateBlinkList() {
    ColorEntry* entries = gState.active->entries;
    for (int32_t index = 0; index < kColorCount; ++index) {
        entries[index].nextBlinking = 0;
        entries[index].runningOffset = entries[index].phase;
    }
    int32_t last = 0;
    gState.anyBlinking = false;
    for (int32_t index = 1; index < kColorCount; ++index) {
        if (Blinks(entries[index])) {
            entries[last].nextBlinking = static_cast<uint8_t>(index);
            last = index;
            gState.anyBlinking = true;
        }
    }
}

void SyncColorTables() {
    for (int32_t index = 0; index < kColorCount; ++index) {
        const ColorEntry& from = gState.reference->entries[index];
        ColorEntry& to = gState.active->entries[index];
        if (!SameColor(from, to) || from.defined != to.defined || Blinks(from) != Blinks(to) ||
            Blinks(from) || Blinks(to)) {
            // The chain byte stays: it belongs to the active table's chain.
            const uint8_t next = to.nextBlinking;
            to = from;
            to.nextBlinking = next;
        }
    }
}

void ApplyColorTable() {
    gState.userColors = false;
    gState.highestUserColor = 0;
    for (int32_t index = 0; index < kColorCount; ++index) {
        ColorEntry& e = gState.active->entries[index];
        if (e.defined && index >= kFirstUserColor) {
            gState.userColors = true;
            gState.highestUserColor = index;
        }
        if (Blinks(e)) {
            ShowColorOf(index, e.showingOn ? e.onColor : e.offColor);
        } else if (e.palettePending) {
            SetPalette(index, e);
            e.palettePending = 0;
        }
    }
}

// The "COLORS" section: a count, then lines of an index and hue, lightness and saturation. The lines
// end with the section, and there are never more than the table has entries, whatever the count says.
void ReadConfiguredColors() {
    ConfigFileReader* reader = GetConfigFileReader();
    if (reader == nullptr || !reader->FindConfigSection("COLORS      "))
        return;
    FILE* stream = reader->ConfigFileStream();
    int count = 0;
    if (stream == nullptr || std::fscanf(stream, "%d", &count) != 1)
        return;
    if (count > kColorCount) {
        mPrint(
            1,
            "The COLORS section gives %d colors, more than the %d of the color table: at most %d are read.",
            count, static_cast<int>(kColorCount), static_cast<int>(kColorCount));
        count = kColorCount;
    }
    for (int i = 0; i < count && !std::feof(stream); ++i) {
        if (!reader->NextConfigLine())
            break;
        int index = 0;
        float hue = 0, lightness = 0, saturation = 0;
        if (std::fscanf(stream, "%d", &index) != 1) {
            if (!std::feof(stream))
                mPrint(3, "An unreadable color line was found. Ignored.");
            continue;
        }
        if (index < 0 || index >= kColorCount) {
            mPrint(3, "An invalid color index was found. Ignored.");
            continue;
        }
        if (std::fscanf(stream, "%g%g%g", &hue, &lightness, &saturation) != 3) {
            mPrint(3, "An unreadable color line was found. Ignored.");
            continue;
        }
        ColorEntry& e = gState.reference->entries[index];
        HLSToRGB(hue, lightness, saturation, &e.red, &e.green, &e.blue);
        e.defined = 1;
    }
}

bool ReadsGreen(int32_t index, float* green) {
    const ColorEntry* e = Entry(index);
    if (e == nullptr)
        return false;
    *green = e->green;
    return true;
}

} // namespace

void SetPaletteServices(PaletteEntrySetter setEntry, PaletteSizeSetter setSize) {
    NoteHookSlot("SetPaletteServices", setEntry != nullptr && setSize != nullptr);
    gSetPaletteEntry = setEntry;
    gSetPaletteSize = setSize;
}

void SetColorRedrawService(void (*redrawProjectExplorer)()) {
    NoteHookSlot("SetColorRedrawService", redrawProjectExplorer != nullptr);
    gRedrawExplorer = redrawProjectExplorer;
}

void SetDrawingColorSource(DrawingColorSource source) {
    NoteHookSlot("SetDrawingColorSource", source != nullptr);
    gDrawingColors = source;
}

void SetBlinkClock(BlinkClock clock) {
    NoteHookSlot("SetBlinkClock", clock != nullptr);
    gClock = clock;
}

void InitColorTable() {
    ElementSizeTable[vColorTable] = sizeof(ColorTable);
    ElementSizeTable[vAliasTable] = kAliasTableSize;
    gState.lastStep = Now();
    gState.timeToNext = kMaxBlinkWait;
    gState.anyBlinking = false;
    gState.blinkingEnabled = false;
    FreeTable(gState.active);
    FreeTable(gState.reference);
    gState.active = NewTable();
    gState.reference = NewTable();

    TextToIdent(IdColorTable, "ColorTable");
    TextToIdent(IdColorModel, "ColorModel");
    TextToIdent(IdHSV, "HSV");
    TextToIdent(IdHLS, "HLS");
    TextToIdent(IdBlink, "Blink");
    TextToIdent(IdOnColor, "OnColor");
    TextToIdent(IdOffColor, "OffColor");
    TextToIdent(IdOnTime, "OnTime");
    TextToIdent(IdOffTime, "OffTime");
    TextToIdent(IdPhase, "Phase");
    gState.numberOfColours = DefineSysVarInt("NumberOfColours     ", 256, 100, 256);

    for (ColorEntry& e : gState.reference->entries) {
        e = ColorEntry{};
        e.showingOn = 1;
        e.palettePending = 1;
    }
    ReadConfiguredColors();
    SyncColorTables();
    UpdateBlinkList();
    SyncColorTables();
    ApplyColorTable();
    if (gSetPaletteSize != nullptr)
        gSetPaletteSize(PaletteSize());
    LoadSimpleNames();
}

void SetColor(int32_t index, float red, float green, float blue) {
    ColorEntry* e = Entry(index);
    if (e == nullptr)
        return;
    e->red = red;
    e->green = green;
    e->blue = blue;
    e->onColor = 0;
    e->offColor = 0;
    e->onTime = 0;
    e->offTime = 0;
    e->phase = 0;
    e->defined = 1;
    e->palettePending = 1;
    UpdateBlinkList();
}

void SetBlinkColor(int32_t index, int32_t onColor, int32_t offColor, float onTime, float offTime,
                   float phase) {
    ColorEntry* e = Entry(index);
    if (e == nullptr)
        return;
    if (InTable(onColor)) {
        const ColorEntry& on = gState.active->entries[onColor];
        e->red = on.red;
        e->green = on.green;
        e->blue = on.blue;
        e->onColor = static_cast<uint16_t>(onColor);
    } else {
        e->onColor = 0;
    }
    e->offColor = static_cast<uint16_t>(InTable(offColor) ? offColor : 0);
    e->onTime = onTime;
    e->offTime = offTime;
    e->phase = phase;
    e->defined = 1;
    e->palettePending = 1;
    UpdateBlinkList();
}

void GetColor(int32_t index, float* red, float* green, float* blue) {
    const ColorEntry* e = Entry(index);
    *red = e != nullptr ? e->red : 0;
    *green = e != nullptr ? e->green : 0;
    *blue = e != nullptr ? e->blue : 0;
}

void GetBlinkColor(int32_t index, int32_t* onColor, int32_t* offColor, float* onTime, float* offTime,
                   float* phase) {
    const ColorEntry* e = Entry(index);
    *onColor = e != nullptr ? e->onColor : 0;
    *offColor = e != nullptr ? e->offColor : 0;
    *onTime = e != nullptr ? e->onTime : 0;
    *offTime = e != nullptr ? e->offTime : 0;
    *phase = e != nullptr ? e->phase : 0;
}

bool IsColorDefined(int32_t index) {
    const ColorEntry* e = Entry(index);
    return e != nullptr && e->defined != 0;
}

bool IsBlinkingColor(int32_t index) {
    const ColorEntry* e = Entry(index);
    return e != nullptr && Blinks(*e);
}

bool IsSystemColorIndex(int32_t index) {
    return index < kFirstUserColor;
}

int32_t GetDisplayColor(int32_t index) {
    const ColorEntry* e = Entry(index);
    if (e == nullptr || !Blinks(*e))
        return index;
    return e->showingOn || !gState.blinkingEnabled ? e->onColor : e->offColor;
}

int32_t ResolveColorIndex(int32_t index) {
    if ((index != kDrawingColorA && index != kDrawingColorB) || gDrawingColors == nullptr)
        return index;
    int16_t a = kDrawingColorA, b = kDrawingColorB;
    gDrawingColors(&a, &b);
    return index == kDrawingColorA ? a : b;
}

int32_t GetContrastColor(int32_t index) {
    index = ResolveColorIndex(index);
    if (index == kNoColor)
        return 0;
    float green = 0;
    return ReadsGreen(index, &green) && green > 0.75f ? 0 : 9;
}

bool IsLightColor(int32_t index) {
    float green = 0;
    return ReadsGreen(ResolveColorIndex(index), &green) && green > 0.75f;
}

bool UserColorsPresent() {
    return gState.userColors;
}

int32_t HighestUserColor() {
    return gState.highestUserColor;
}

ColorTable* CopyColorTable() {
    if (gState.active == nullptr)
        return nullptr;
    ColorTable* copy = NewTable();
    *copy = *gState.active;
    return copy;
}

void InstallColorTable(ColorTable* table) {
    if (table == nullptr || table == gState.active || table == gState.reference || gState.active == nullptr)
        return;
    for (int32_t index = 0; index < kColorCount; ++index) {
        ColorEntry& to = table->entries[index];
        const ColorEntry& from = gState.active->entries[index];
        if (!SameColor(from, to) || from.defined != to.defined || Blinks(from) || Blinks(to))
            to.palettePending = 1;
    }
    FreeTable(gState.active);
    gState.active = table;
    // The chain and the any-blinking flag must describe the table that is now active.
    UpdateBlinkList();
}

void DeleteColorTable(ColorTable* table) {
    if (table == nullptr || table == gState.active || table == gState.reference)
        return;
    FreeTable(table);
}

void SetBlinking(bool enabled) {
    if (gState.active == nullptr)
        return;
    if (enabled) {
        UpdateBlinkList();
        gState.blinkingEnabled = true;
        return;
    }
    ForEachBlinking([](int32_t index, ColorEntry& e) { ShowColorOf(index, e.onColor); });
    gState.blinkingEnabled = false;
}

int32_t BlinkStep() {
    if (gState.active == nullptr || !gState.blinkingEnabled || !gState.anyBlinking)
        return -1;
    const double now = Now();
    const double elapsed = now - gState.lastStep;
    if (elapsed <= gState.timeToNext) {
        // Not yet: the rest of the wait.
        return static_cast<int32_t>(std::floor((gState.timeToNext - std::max(elapsed, 0.0)) * 1000));
    }
    double next = kMaxBlinkWait;
    ForEachBlinking([&](int32_t index, ColorEntry& e) {
        const double cycle = static_cast<double>(e.onTime) + e.offTime;
        if (!(cycle > 0))
            return;
        double offset = e.runningOffset + elapsed;
        if (offset >= cycle)
            offset = std::fmod(offset, cycle);
        e.runningOffset = static_cast<float>(offset);
        const bool on = offset < e.onTime;
        if (on != (e.showingOn != 0))
            ShowColorOf(index, on ? e.onColor : e.offColor);
        e.showingOn = on ? 1 : 0;
        next = std::min(next, on ? e.onTime - offset : cycle - offset);
    });
    gState.timeToNext = next;
    gState.lastStep = now;
    return static_cast<int32_t>(std::floor(next * 1000));
}

int32_t TimeToNextBlink(int32_t index) {
    const ColorEntry* e = Entry(index);
    if (e == nullptr || !Blinks(*e))
        return kNoBlinkMs;
    const double cycle = static_cast<double>(e->onTime) + e->offTime;
    double t = e->runningOffset + (Now() - gState.lastStep);
    if (t >= cycle)
        t -= cycle;
    double rest = 0;
    if (e->showingOn && t < e->onTime)
        rest = e->onTime - t;
    else if (!e->showingOn && t >= e->onTime)
        rest = cycle - t;
    return static_cast<int32_t>(std::floor(std::max(rest, 0.0) * 1000));
}

void RefreshColors(bool full) {
    if (gState.active == nullptr)
        return;
    if (full) {
        SyncColorTables();
        if (gRedrawExplorer != nullptr)
            gRedrawExplorer();
    }
    ApplyColorTable();
}

namespace {

float HLSValue(float m1, float m2, float hue) {
    if (hue < 60)
        return m1 + (m2 - m1) * hue / 60;
    if (hue < 180)
        return m2;
    if (hue < 240)
        return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

} // namespace

void HLSToRGB(float hue, float lightness, float saturation, float* red, float* green, float* blue) {
    const float m2 =
        lightness <= 0.5f ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const float m1 = 2 * lightness - m2;
    float hRed = hue + 120;
    if (hRed > 360)
        hRed -= 360;
    float hBlue = hue - 120;
    if (hBlue < 0)
        hBlue += 360;
    *red = HLSValue(m1, m2, hRed);
    *green = HLSValue(m1, m2, hue);
    *blue = HLSValue(m1, m2, hBlue);
}

void RGBToHLS(float red, float green, float blue, float* hue, float* lightness, float* saturation) {
    const float max = std::max({red, green, blue});
    const float min = std::min({red, green, blue});
    *lightness = (max + min) / 2;
    const float delta = max - min;
    if (delta < 0.00001f) {
        *saturation = 0;
        *hue = 0;
        return;
    }
    *saturation = *lightness <= 0.5f ? delta / (max + min) : delta / (2 - max - min);
    float h;
    if (red == max)
        h = (green - blue) / delta;
    else if (green == max)
        h = 2 + (blue - red) / delta;
    else
        h = 4 + (red - green) / delta;
    h *= 60;
    if (h < 0)
        h += 360;
    *hue = h;
}
