#include "source/DataLayer/cc_objects/Icons/icon_image_lists.h"



#include "platform/os/hook_ledger.h"

#include <array>
#include <memory>

using platform::ui::Icon;
using platform::ui::IconImage;
using platform::ui::ImageList;

namespace {

constexpr uint32_t kOverlayResources[] = {913, 914, 909, 911, 910, 912, 908};

struct Lists {
    std::unique_ptr<ImageList> small, wide, large;
    IconResourceLoader loader;
};

Lists& ListsOf() {
    static Lists lists;
    return lists;
}

const std::array<uint8_t, 256>& GreyTable() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> grey{};
        for (int i = 0; i < 256; ++i)
            grey[i] = static_cast<uint8_t>(255 - (i >> 1));
        return grey;
    }();
    return table;
}

Icon LoadResource(uint32_t id, int width, int height) {
    const IconResourceLoader& loader = ListsOf().loader;
    if (!loader)
        return std::nullopt;
    Icon icon = loader(id, width, height);
    if (icon && !icon->IsValid())
        return std::nullopt;
    return icon;
}

// Appends (target below 1) or replaces in all three lists; the small list's index. A missing icon
// leaves an empty entry so that the lists keep one index per icon.
int Store(const Icon& small, const Icon& wide, const Icon& large, int target) {
    if (!small && !wide && !large)
        return -1;
    ImageList* lists[] = {GetSmallImageList(), GetWideImageList(), GetLargeImageList()};
    const Icon* icons[] = {&small, &wide, &large};
    if (target >= 1 && target >= lists[0]->Count())
        return -1;
    int index = -1;
    for (int i = 0; i < 3; ++i) {
        const Icon icon = *icons[i] ? *icons[i] : Icon(IconImage::Blank(lists[i]->Width(), lists[i]->Height()));
        const int at = target >= 1 ? lists[i]->Replace(target, icon) : lists[i]->Add(icon);
        if (i == 0)
            index = at;
    }
    return index;
}

} // namespace

void SetIconResourceLoader(IconResourceLoader loader) {
    NoteHookSlot("SetIconResourceLoader", loader != nullptr);
    ListsOf().loader = std::move(loader);
}

void CreateImageLists() {
    Lists& lists = ListsOf();
    if (!lists.small)
        lists.small = std::make_unique<ImageList>(16, 16);
    if (!lists.wide)
        lists.wide = std::make_unique<ImageList>(24, 16);
    if (!lists.large)
        lists.large = std::make_unique<ImageList>(32, 32);
}

ImageList* GetSmallImageList() {
    CreateImageLists();
    return ListsOf().small.get();
}

ImageList* GetWideImageList() {
    CreateImageLists();
    return ListsOf().wide.get();
}

ImageList* GetLargeImageList() {
    CreateImageLists();
    return ListsOf().large.get();
}

void ResetImageLists() {
    Lists& lists = ListsOf();
    lists.small.reset();
    lists.wide.reset();
    lists.large.reset();
}

uint8_t GreyTableEntry(uint8_t entry) {
    return GreyTable()[entry];
}

Icon LoadIconVariant(uint32_t id, int variant) {
    switch (variant) {
    case 0:
        return LoadResource(id, 16, 16);
    case 1:
        return LoadResource(id, 24, 16);
    case 2:
        return WidenIcon(LoadResource(id, 16, 16));
    case 3:
        return LoadResource(id, 32, 32);
    default:
        return std::nullopt;
    }
}

Icon LoadOverlayIcon(int kind, int variant) {
    if (kind < 0 || kind > 6)
        return std::nullopt;
    return LoadIconVariant(kOverlayResources[kind], variant);
}

Icon WidenIcon(const Icon& small) {
    if (!small || small->width != 16 || small->height != 16)
        return std::nullopt;
    IconImage wide = IconImage::Blank(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            wide.Pixel(x + 8, y) = small->Pixel(x, y);
            wide.Mask(x + 8, y) = small->Mask(x, y);
        }
    return wide;
}

Icon GreyIcon(const Icon& icon) {
    if (!icon || !icon->IsValid())
        return std::nullopt;
    IconImage grey = *icon;
    for (uint32_t& pixel : grey.color) {
        const uint32_t alpha = pixel >> 24;
        const uint32_t m = ((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF)) / 3;
        if (alpha == 0 && m == 0)
            continue; // transparent black stays
        const uint32_t level = GreyTableEntry(static_cast<uint8_t>(m == 255 ? 1 : 255 - m));
        pixel = (alpha << 24) | (level << 16) | (level << 8) | level;
    }
    return grey;
}

Icon OverlayIcon(const Icon& base, const Icon& overlay) {
    if (!base || !base->IsValid())
        return base;
    if (!overlay || overlay->width != base->width || overlay->height != base->height || !overlay->IsValid())
        return base;
    IconImage result = *base;
    for (size_t i = 0; i < result.color.size(); ++i) {
        const bool overlayOpaque = overlay->mask[i] == 0;
        result.color[i] = overlayOpaque ? overlay->color[i] : (base->color[i] | overlay->color[i]);
        result.mask[i] = base->mask[i] & overlay->mask[i];
    }
    return result;
}

int AddResourceIcon(uint32_t id, bool grey, bool nativeWide) {
    Icon small = LoadIconVariant(id, 0);
    Icon wide = LoadIconVariant(id, nativeWide ? 1 : 2);
    Icon large = LoadIconVariant(id, 3);
    if (grey) {
        small = GreyIcon(small);
        wide = GreyIcon(wide);
        large = GreyIcon(large);
    }
    return Store(small, wide, large, 0);
}

int AddFileIcon(const CString& fileName, int target) {
    const Icon small = platform::ui::LoadIconFile(fileName.str(), 16, 16);
    const Icon large = platform::ui::LoadIconFile(fileName.str(), 32, 32);
    return Store(small, WidenIcon(small), large, target);
}

int AddGreyedIcon(int source, int target) {
    return Store(GreyIcon(GetSmallImageList()->Get(source)), GreyIcon(GetWideImageList()->Get(source)),
                 GreyIcon(GetLargeImageList()->Get(source)), target);
}

int AddOverlaidIcon(int source, int overlayKind, int target) {
    return Store(OverlayIcon(GetSmallImageList()->Get(source), LoadOverlayIcon(overlayKind, 0)),
                 OverlayIcon(GetWideImageList()->Get(source), LoadOverlayIcon(overlayKind, 1)),
                 OverlayIcon(GetLargeImageList()->Get(source), LoadOverlayIcon(overlayKind, 3)), target);
}

int GetReservationOverlay(int state, bool flag) {
    if (state == 1)
        return flag ? 2 : 1;
    if (state == 2)
        return flag ? 4 : 3;
    return 0;
}

void CopyIconRecord(IconRecord& destination, const IconRecord& source) {
    destination.id = source.id;
    destination.name = source.name;
    for (size_t i = 0; i < std::size(source.values); ++i)
        destination.values[i] = source.values[i];
}
