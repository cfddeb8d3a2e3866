#include "source/DataLayer/cc_objects/Icons/icon_image_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::ui::Icon;
using platform::ui::IconImage;

IconImage Filled(int width, int height, uint32_t color, uint8_t mask = 0) {
    IconImage icon = IconImage::Blank(width, height);
    for (size_t i = 0; i < icon.color.size(); ++i) {
        icon.color[i] = color;
        icon.mask[i] = mask;
    }
    return icon;
}

TEST(IconImages, GreyingFollowsTheGreyTable) {
    EXPECT_EQ(GreyTableEntry(0), 255);
    EXPECT_EQ(GreyTableEntry(1), 255);
    EXPECT_EQ(GreyTableEntry(2), 254);
    EXPECT_EQ(GreyTableEntry(255), 128);

    const struct {
        uint32_t pixel, grey;
    } cases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF}, // white stays white
        {0xFF000000, 0xFF808080}, // opaque black becomes 128
        {0x00000000, 0x00000000}, // transparent black stays
        {0x00FFFFFF, 0x00FFFFFF}, // transparent white is greyed, its alpha kept
        {0x80FF0000, 0x80AAAAAA}, // m = 85: entry 170
        {0xFF010203, 0xFF818181}, // m = 2: entry 253
    };
    for (const auto& c : cases) {
        const Icon grey = GreyIcon(Filled(1, 1, c.pixel));
        ASSERT_TRUE(grey);
        EXPECT_EQ(grey->Pixel(0, 0), c.grey) << std::hex << c.pixel;
    }
    EXPECT_FALSE(GreyIcon(std::nullopt));
}

TEST(IconImages, WideningAndOverlay) {
    IconImage small = Filled(16, 16, 0xFF112233);
    small.Mask(0, 0) = 1;
    const Icon wide = WidenIcon(small);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, 24);
    EXPECT_EQ(wide->height, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(wide->Mask(x, y), 1) << "the left 8 columns are transparent";
    EXPECT_EQ(wide->Mask(8, 0), 1);
    EXPECT_EQ(wide->Mask(9, 0), 0);
    EXPECT_EQ(wide->Pixel(23, 15), 0xFF112233u);
    EXPECT_FALSE(WidenIcon(Filled(32, 32, 0)));

    // Pixel 0: overlay opaque; 1: overlay transparent with black colour; 2: overlay transparent with colour,
    // base transparent.
    IconImage base = Filled(3, 1, 0xFF102030);
    base.Mask(2, 0) = 1;
    IconImage overlay = Filled(3, 1, 0xFF0000FF);
    overlay.Pixel(1, 0) = 0;
    overlay.Mask(1, 0) = 1;
    overlay.Mask(2, 0) = 1;
    const Icon painted = OverlayIcon(base, overlay);
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(painted->Pixel(1, 0), 0xFF102030u);
    EXPECT_EQ(painted->Pixel(2, 0), 0xFF1020FFu);
    EXPECT_EQ(painted->Mask(0, 0), 0);
    EXPECT_EQ(painted->Mask(1, 0), 0);
    EXPECT_EQ(painted->Mask(2, 0), 1) << "transparent only where both are";
    EXPECT_EQ(OverlayIcon(base, std::nullopt)->Pixel(0, 0), 0xFF102030u) << "no overlay leaves the icon";
}

TEST(IconImages, ReservationOverlays) {
    const struct {
        int state;
        bool flag;
        int overlay;
    } cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 3}, {1, true, 2}, {2, true, 4}, {3, true, 0}, {-1, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetReservationOverlay(c.state, c.flag), c.overlay) << c.state << c.flag;
}

TEST(IconImages, RecordCopy) {
    IconRecord source;
    source.id = 7;
    source.name = "Controller";
    for (uint32_t i = 0; i < 33; ++i)
        source.values[i] = i * 3;
    IconRecord copy;
    CopyIconRecord(copy, source);
    EXPECT_EQ(copy.id, 7u);
    EXPECT_EQ(copy.name.str(), "Controller");
    EXPECT_EQ(copy.values[32], 96u);
}

// The program's icons: resource 100 in every size, 101 small and large only, the overlays in colour
// blue with an opaque top-left pixel; each load is counted by size.
class IconLists : public ::testing::Test {
protected:
    void SetUp() override {
        ResetImageLists();
        SetIconResourceLoader([this](uint32_t id, int width, int height) -> Icon {
            ++loads[{id, width}];
            if (id == 100)
                return Filled(width, height, 0xFF000000 | width);
            if (id == 101 && width != 24)
                return Filled(width, height, 0xFF202020);
            if (id >= 908 && id <= 914) {
                IconImage overlay = Filled(width, height, 0, 1);
                overlay.Pixel(0, 0) = 0xFF0000FF;
                overlay.Mask(0, 0) = 0;
                return overlay;
            }
            return std::nullopt;
        });
    }
    void TearDown() override {
        SetIconResourceLoader(nullptr);
        ResetImageLists();
    }
    std::map<std::pair<uint32_t, int>, int> loads;
};

TEST_F(IconLists, ResourceIconsGoIntoAllThreeLists) {
    EXPECT_EQ(AddResourceIcon(100, false, true), 0);
    EXPECT_EQ(GetSmallImageList()->Count(), 1);
    EXPECT_EQ(GetWideImageList()->Count(), 1);
    EXPECT_EQ(GetLargeImageList()->Count(), 1);
    EXPECT_EQ(GetWideImageList()->Get(0)->Pixel(0, 0), 0xFF000018u) << "drawn wide";
    EXPECT_EQ(GetLargeImageList()->Get(0)->Pixel(0, 0), 0xFF000020u);

    EXPECT_EQ(AddResourceIcon(101, false, false), 1);
    EXPECT_EQ((loads[{101, 24}]), 0) << "the wide one is the widened small one";
    EXPECT_EQ(GetWideImageList()->Get(1)->Mask(0, 0), 1);
    EXPECT_EQ(GetWideImageList()->Get(1)->Pixel(8, 0), 0xFF202020u);

    EXPECT_EQ(AddResourceIcon(100, true, true), 2);
    EXPECT_EQ(GetSmallImageList()->Get(2)->Pixel(0, 0) & 0xFFFFFF, 0x828282u) << "greyed: m = 5, entry 250";

    EXPECT_EQ(AddResourceIcon(555, false, false), -1) << "no icon adds nothing";
    EXPECT_EQ(GetSmallImageList()->Count(), 3);
    EXPECT_FALSE(LoadIconVariant(100, 4));
    EXPECT_FALSE(LoadOverlayIcon(7, 0));
    EXPECT_EQ(LoadOverlayIcon(6, 3)->width, 32);
    EXPECT_EQ((loads[{908, 32}]), 1) << "kind 6 is resource 908";
}

TEST_F(IconLists, DerivedIconsAppendOrReplace) {
    ASSERT_EQ(AddResourceIcon(101, false, false), 0);
    ASSERT_EQ(AddResourceIcon(100, false, true), 1);
    EXPECT_EQ(AddGreyedIcon(0, 0), 2) << "target 0 appends";
    EXPECT_EQ(GetLargeImageList()->Get(2)->Pixel(5, 5) & 0xFFFFFF, 0x909090u);

    EXPECT_EQ(AddOverlaidIcon(0, 3, 1), 1) << "target 1 replaces";
    EXPECT_EQ(GetSmallImageList()->Count(), 3);
    EXPECT_EQ(GetSmallImageList()->Get(1)->Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(GetSmallImageList()->Get(1)->Pixel(1, 0), 0xFF202020u);
    EXPECT_EQ((loads[{911, 16}]), 1);
    EXPECT_EQ((loads[{911, 24}]), 1);
    EXPECT_EQ((loads[{911, 32}]), 1);
    // The wide overlay lands on the widened icon's transparent margin: visible there.
    EXPECT_EQ(GetWideImageList()->Get(1)->Mask(0, 0), 0);

    EXPECT_EQ(AddGreyedIcon(7, 0), -1) << "no icon at the source";
    EXPECT_EQ(AddGreyedIcon(0, 9), -1) << "nothing to replace at the target";
    EXPECT_EQ(GetSmallImageList()->Count(), 3);
}

// A 32 x 32 bitmap file, 24 bits per pixel, all one colour.
void WriteBitmap(const std::string& path, uint8_t red) {
    const uint32_t rowBytes = 32 * 3, pixels = rowBytes * 32, size = 54 + pixels;
    std::vector<uint8_t> file(size, 0);
    auto put32 = [&file](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, 32);
    put32(22, 32);
    file[26] = 1;
    file[28] = 24;
    put32(34, pixels);
    for (uint32_t i = 0; i < 32 * 32; ++i)
        file[54 + i * 3 + 2] = red;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

TEST_F(IconLists, FileIcons) {
    char pattern[] = "/tmp/tavrin_iconlists_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    WriteBitmap(folder + "/a.bmp", 0x80);
    WriteBitmap(folder + "/b.bmp", 0x40);

    EXPECT_EQ(AddFileIcon((folder + "/a.bmp").c_str(), 0), 0);
    EXPECT_EQ(AddFileIcon((folder + "/a.bmp").c_str(), -3), 1);
    EXPECT_EQ(AddFileIcon((folder + "/b.bmp").c_str(), 1), 1);
    EXPECT_EQ(AddFileIcon((folder + "/missing.bmp").c_str(), 0), -1);
    EXPECT_EQ(GetSmallImageList()->Count(), 2);
    EXPECT_EQ(GetSmallImageList()->Get(1)->Pixel(3, 3) & 0xFFFFFF, 0x400000u);
    EXPECT_EQ(GetLargeImageList()->Get(0)->Pixel(31, 31) & 0xFFFFFF, 0x800000u);
    EXPECT_EQ(GetWideImageList()->Get(1)->Mask(7, 7), 1);
    EXPECT_EQ(GetWideImageList()->Get(1)->Mask(8, 7), 0);
    [[maybe_unused]] int rc = std::system(("rm -rf '" + folder + "'").c_str());
}

} // namespace
