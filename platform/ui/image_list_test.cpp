#include "platform/ui/image_list.h"

#include "platform/os/fuzz_test_util.h"

#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <chrono>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using platform::ui::Icon;
using platform::ui::IconImage;
using platform::ui::ImageList;

IconImage Filled(int width, int height, uint32_t color) {
    IconImage icon = IconImage::Blank(width, height);
    for (size_t i = 0; i < icon.color.size(); ++i) {
        icon.color[i] = color;
        icon.mask[i] = 0;
    }
    return icon;
}

TEST(ImageListTest, AddReplaceAndScaleKeepOneIndexPerIcon) {
    ImageList list(16, 16);
    EXPECT_EQ(list.Add(std::nullopt), -1);
    EXPECT_EQ(list.Add(IconImage{}), -1) << "an icon without pixels is none";
    EXPECT_EQ(list.Add(Filled(16, 16, 0xFF0000FF)), 0);
    EXPECT_EQ(list.Add(Filled(32, 32, 0xFF00FF00)), 1);
    ASSERT_EQ(list.Count(), 2);
    const Icon scaled = list.Get(1);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->width, 16);
    EXPECT_EQ(scaled->Pixel(15, 15), 0xFF00FF00u);

    EXPECT_EQ(list.Replace(0, Filled(16, 16, 0xFFFFFFFF)), 0);
    EXPECT_EQ(list.Get(0)->Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(list.Replace(2, Filled(16, 16, 0)), -1);
    EXPECT_EQ(list.Replace(-1, Filled(16, 16, 0)), -1);
    EXPECT_EQ(list.Replace(1, std::nullopt), -1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(list.Get(2));
}

class IconFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_icons_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { [[maybe_unused]] int rc = std::system(("rm -rf '" + folder_ + "'").c_str()); }

    // A 32 x 32 icon file: opaque red left half, transparent right half.
    std::string WriteIcon() {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(x, y, 0xFFFF0000);
        const std::string path = folder_ + "/unit.ico";
        QImageWriter writer(QString::fromStdString(path), "ico");
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    }
    std::string folder_;
};

TEST_F(IconFileTest, SizesOfAnIconFile) {
    const std::string path = WriteIcon();
    const Icon large = platform::ui::LoadIconFile(path, 32, 32);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(large->Mask(0, 0), 0);
    EXPECT_EQ(large->Mask(31, 31), 1);
    const Icon small = platform::ui::LoadIconFile(path, 16, 16);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 16);
    EXPECT_EQ(small->Mask(2, 8), 0);
    EXPECT_EQ(small->Mask(14, 8), 1);

    EXPECT_FALSE(platform::ui::LoadIconFile(folder_ + "/missing.ico", 16, 16));
    std::ofstream(folder_ + "/text.ico") << "not an icon";
    EXPECT_FALSE(platform::ui::LoadIconFile(folder_ + "/text.ico", 16, 16));
}

// Damaged icon files give an icon or none, never a crash.
TEST_F(IconFileTest, FuzzedIconFiles) {
    std::ifstream in(WriteIcon(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string seed = buffer.str();
    const std::string damaged = folder_ + "/damaged.ico";
    platform::os::testing::MutationFuzzer fuzzer({seed});
    fuzzer.MaxSize(8192).Budget(std::chrono::milliseconds(1500)).Run([&damaged](std::string_view bytes) {
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
        const Icon icon = platform::ui::LoadIconFile(damaged, 16, 16);
        if (icon) {
            EXPECT_TRUE(icon->IsValid());
            EXPECT_EQ(icon->width, 16);
        }
    });
}

} // namespace
