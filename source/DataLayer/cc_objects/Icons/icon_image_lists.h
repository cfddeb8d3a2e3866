#pragma once
// The three shared image lists of the user interface (small 16 x 16, wide 24 x 16, large 32 x 32):
// every icon goes into all three, so one index names it in each. Icons come from the program's
// resources or from icon files, and greyed or overlaid versions are derived from icons in the lists.

#include "platform/ui/image_list.h"
#include "runtime/base/cstring.h"

#include <cstdint>
#include <functional>

// The program's icon of a resource identifier in a size; none when there is no such icon.
using IconResourceLoader = std::function<platform::ui::Icon(uint32_t id, int width, int height)>;
void SetIconResourceLoader(IconResourceLoader loader);

void CreateImageLists();
platform::ui::ImageList* GetSmallImageList();
platform::ui::ImageList* GetWideImageList();
platform::ui::ImageList* GetLargeImageList();
// Empties the three lists (a new session of the tests).
void ResetImageLists();

// Variant 0 small, 1 wide as drawn, 2 small widened, 3 large; none for another variant.
platform::ui::Icon LoadIconVariant(uint32_t id, int variant);
// Overlay kinds 0 to 6.
platform::ui::Icon LoadOverlayIcon(int kind, int variant);

// Each returns the index in the small list (-1 when nothing was added). A target index of 1 or more
// replaces the icons there instead of appending.
int AddResourceIcon(uint32_t id, bool grey, bool nativeWide);
int AddFileIcon(const CString& fileName, int target);
int AddGreyedIcon(int source, int target);
int AddOverlaidIcon(int source, int overlayKind, int target);

// The overlay kind of a reservation state; 0 for none.
int GetReservationOverlay(int state, bool flag);

// The image operations behind the routines above.
platform::ui::Icon WidenIcon(const platform::ui::Icon& small);
platform::ui::Icon GreyIcon(const platform::ui::Icon& icon);
platform::ui::Icon OverlayIcon(const platform::ui::Icon& base, const platform::ui::Icon& overlay);
// The grey of a table entry: 255 - entry / 2 in all three colours.
uint8_t GreyTableEntry(uint8_t entry);

// A record of the icon manager's tables.
struct IconRecord {
    uint32_t id = 0;
    CString name;
    uint32_t values[33] = {};
};
void CopyIconRecord(IconRecord& destination, const IconRecord& source);
