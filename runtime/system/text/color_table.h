#pragma once
// The colour table behind the colour indices 0 to 255 of the legacy toolkit's and the control-module
// editor's graphics: a colour for every index, blinking entries that alternate between two other
// indices, and the palette updates that make the screen follow the table. The default table comes
// from the "COLORS" section of the configuration file (indices 0 to 99; 100 to 255 are user colours);
// a project may install its own. User-interface thread only.

#include "runtime/base/ident.h"

#include <cstdint>

// One entry: 36 bytes, 256 of them form a table (a vColorTable element of 9216 bytes).
struct ColorEntry {
    float red; // 0.0 to 1.0
    float green;
    float blue;
    uint16_t onColor; // blinking entries: the two indices they alternate between
    uint16_t offColor;
    float onTime; // seconds; the entry blinks when its off time is above 0
    float offTime;
    float phase;
    float runningOffset;  // seconds into the current blink cycle
    uint8_t showingOn;    // the entry shows its on colour
    uint8_t nextBlinking; // chain of the blinking entries, started in entry 0; 0 ends it
    uint8_t defined;      // set by the configuration, a project or an editor
    uint8_t palettePending;
};
static_assert(sizeof(ColorEntry) == 36, "a colour entry is 36 bytes");

inline constexpr int32_t kColorCount = 256;
inline constexpr int32_t kFirstUserColor = 100;
struct ColorTable {
    ColorEntry entries[kColorCount];
};
static_assert(sizeof(ColorTable) == 9216, "a colour table is 9216 bytes");

// Pseudo-indices: no colour, and the legacy toolkit's two current drawing colours.
inline constexpr int32_t kNoColor = -1;
inline constexpr int32_t kDrawingColorA = -2;
inline constexpr int32_t kDrawingColorB = -3;

// Vocabulary of the stored colour tables, created by InitColorTable.
extern ident IdColorTable;
extern ident IdColorModel;
extern ident IdHSV;
extern ident IdHLS;
extern ident IdBlink;
extern ident IdOnColor;
extern ident IdOffColor;
extern ident IdOnTime;
extern ident IdOffTime;
extern ident IdPhase;

// What the modules above provide, registered at their initialisation (nil: nothing is done).
// The graphics engine's screen palette: it scales each component to 0..255.
using PaletteEntrySetter = void (*)(int32_t index, float red, float green, float blue);
using PaletteSizeSetter = void (*)(int32_t count);
void SetPaletteServices(PaletteEntrySetter setEntry, PaletteSizeSetter setSize);
// The project explorer's redraw after the colours changed.
void SetColorRedrawService(void (*redrawProjectExplorer)());
// The legacy toolkit's two current drawing colours, for -2 and -3.
using DrawingColorSource = void (*)(int16_t* colorA, int16_t* colorB);
void SetDrawingColorSource(DrawingColorSource source);
// Seconds on a monotonic clock for the blinking; tests give their own (nil: the system's counter).
using BlinkClock = double (*)();
void SetBlinkClock(BlinkClock clock);

// Module initialisation: both tables, the vocabulary, the system variable NumberOfColours (the palette
// size), the "COLORS" section, the palette, then the simple names.
void InitColorTable();

// Indices outside 0..255 are left alone by the setters and read as zeros or false.
void SetColor(int32_t index, float red, float green, float blue);
// The on colour (0..255, else 0) lends the entry its colour; the off colour is kept when 0..255, else 0.
void SetBlinkColor(int32_t index, int32_t onColor, int32_t offColor, float onTime, float offTime,
                   float phase);
void GetColor(int32_t index, float* red, float* green, float* blue);
void GetBlinkColor(int32_t index, int32_t* onColor, int32_t* offColor, float* onTime, float* offTime,
                   float* phase);
bool IsColorDefined(int32_t index);
bool IsBlinkingColor(int32_t index);
// Below 100: the configuration's range.
bool IsSystemColorIndex(int32_t index);
// For a blinking entry the index it shows now (its on colour while blinking is disabled); any other
// index unchanged.
int32_t GetDisplayColor(int32_t index);
// -2 and -3 replaced by the toolkit's drawing colours; anything else unchanged.
int32_t ResolveColorIndex(int32_t index);
// 0 (black text) on a light colour, 9 otherwise; 0 for -1.
int32_t GetContrastColor(int32_t index);
// Green above 0.75.
bool IsLightColor(int32_t index);
// Whether an entry of index 100 or more is defined, and the highest such, as of the last palette pass.
bool UserColorsPresent();
int32_t HighestUserColor();

// A new vColorTable element holding a copy of the active table (nil before initialisation).
ColorTable* CopyColorTable();
// The table becomes the active one (ownership passes; the old one is freed). Entries that differ from
// the old ones, or blink in either, are marked for the palette; the blinking chain is rebuilt.
void InstallColorTable(ColorTable* table);
// Frees a table; the module's own tables are refused.
void DeleteColorTable(ColorTable* table);

void SetBlinking(bool enabled);
// Advances the blinking (the graphics engine's wait calls it): milliseconds until the next switch,
// rounded down, or -1 while nothing blinks or blinking is disabled.
int32_t BlinkStep();
// Milliseconds until the entry's next switch: 3600000 for an index outside 0..255 or an entry that
// does not blink, 0 when its shown state is out of date.
int32_t TimeToNextBlink(int32_t index);
// With full, the active table follows the reference table again and the project explorer is redrawn;
// then the palette follows the active table.
void RefreshColors(bool full);

// Hue in degrees, lightness and saturation 0.0 to 1.0.
void HLSToRGB(float hue, float lightness, float saturation, float* red, float* green, float* blue);
void RGBToHLS(float red, float green, float blue, float* hue, float* lightness, float* saturation);
