#pragma once
// Icons as the window framework's image lists hold them: a colour image of 32-bit pixels and a
// one-bit mask, kept in lists of one size and referred to by index.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

struct IconImage {
    int width = 0;
    int height = 0;
    // Row by row from the top; 0xAARRGGBB (in memory blue, green, red, alpha).
    std::vector<uint32_t> color;
    // One per pixel: 1 transparent, 0 opaque.
    std::vector<uint8_t> mask;

    // Transparent black.
    static IconImage Blank(int width, int height);
    bool IsValid() const {
        return width > 0 && height > 0 && color.size() == size_t(width) * height && mask.size() == color.size();
    }
    uint32_t& Pixel(int x, int y) { return color[size_t(y) * width + x]; }
    uint32_t Pixel(int x, int y) const { return color[size_t(y) * width + x]; }
    uint8_t& Mask(int x, int y) { return mask[size_t(y) * width + x]; }
    uint8_t Mask(int x, int y) const { return mask[size_t(y) * width + x]; }
};
using Icon = std::optional<IconImage>;

// The icon of that size from an icon or image file: the file's image of exactly that size when it holds
// one, else its first image scaled. None for a file that cannot be read as an image.
Icon LoadIconFile(const std::string& path, int width, int height);

class ImageList {
public:
    // The list's icon size; icons of another size are scaled to it.
    ImageList(int width, int height) : width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(icons_.size()); }
    // The new index; -1 (nothing added) for no icon.
    int Add(const Icon& icon);
    // The index; -1 (nothing changed) for no icon or an index outside the list.
    int Replace(int index, const Icon& icon);
    // None outside the list.
    Icon Get(int index) const;

private:
    IconImage Fit(const IconImage& icon) const;

    int width_;
    int height_;
    std::vector<IconImage> icons_;
};

} // namespace platform::ui
