#include "source/DataLayer/AppObjects/POU/Binding/content_fitting.h"

#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Content as a set of corner points that the passes measure, scale and move.
class FakePicture final : public IContentPictureServices {
public:
    FakePicture() { SetContentPictureServices(this); }
    ~FakePicture() override { SetContentPictureServices(nullptr); }
    void ResetContentBox() override { box = ContentBox(); }
    ContentBox GetContentBox() override { return box; }
    void SetContentBox(const ContentBox& b) override { box = b; }
    double GetGridStep() override { return grid; }
    PictureFrame GetPictureFrame(CMType&) override { return frame; }
    void RunPicturePass(CMType&, const PictureTransformRequest& request) override {
        passes.push_back(request);
        for (auto& [x, y] : points) {
            if (request.mode == kPictureScale) {
                x *= request.scale[0];
                y *= request.scale[1];
            } else if (request.mode == kPictureShift) {
                x += request.shift[0];
                y += request.shift[1];
            } else {
                box.minX = std::min(box.minX, x);
                box.minY = std::min(box.minY, y);
                box.maxX = std::max(box.maxX, x);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }

    std::vector<std::pair<double, double>> points;
    ContentBox box;
    PictureFrame frame{0, 0, 100, 100};
    double grid = 10;
    std::vector<PictureTransformRequest> passes;
};

class ContentFitting : public ::testing::Test {
protected:
    ContentFitting() : type_(new ReusableModType(pou_test::Id("Target"))) {}
    ~ContentFitting() override { delete type_; }
    std::vector<int32_t> Modes() const {
        std::vector<int32_t> modes;
        for (const auto& pass : picture.passes)
            modes.push_back(pass.mode);
        return modes;
    }
    FakePicture picture;
    CMType* type_;
};

TEST_F(ContentFitting, ContentInsideTheFrameIsOnlySnappedOutward) {
    picture.points = {{12, 14}, {100, 86}}; // exactly as wide as the frame: no scaling
    picture.frame = {12, 0, 100, 100};
    ZidModTypeContentToPicture(*type_);
    EXPECT_EQ(Modes(), (std::vector<int32_t>{kPictureMeasure}));
    EXPECT_DOUBLE_EQ(picture.box.minX, 0);
    EXPECT_DOUBLE_EQ(picture.box.minY, 0);
    EXPECT_DOUBLE_EQ(picture.box.maxX, 110);
    EXPECT_DOUBLE_EQ(picture.box.maxY, 100);
}

TEST_F(ContentFitting, ContentThreeTimesAsWideIsScaledByAQuarterAndShiftedOnTheGrid) {
    picture.points = {{-300, 0}, {0, 40}};
    ZidModTypeContentToPicture(*type_);
    ASSERT_EQ(Modes(),
              (std::vector<int32_t>{kPictureMeasure, kPictureScale, kPictureShift, kPictureMeasure}));
    EXPECT_FLOAT_EQ(picture.passes[1].scale[0], 0.25f);
    // The quartered box starts at -75: moved right by snap(75) = 80 on a grid of 10.
    EXPECT_DOUBLE_EQ(picture.passes[2].shift[0], 80);
    EXPECT_DOUBLE_EQ(picture.passes[2].shift[1], 0);
    EXPECT_DOUBLE_EQ(picture.points[0].first, 5);
    EXPECT_DOUBLE_EQ(picture.box.minX, 0);
    EXPECT_DOUBLE_EQ(picture.box.maxX, 90);
}

TEST_F(ContentFitting, ContentStickingOutOnTheRightMovesLeftUnroundedWithoutGrid) {
    picture.grid = 0;
    picture.points = {{30, -7}, {123, 50}};
    ZidModTypeContentToPicture(*type_);
    ASSERT_EQ(Modes(), (std::vector<int32_t>{kPictureMeasure, kPictureShift, kPictureMeasure}));
    EXPECT_DOUBLE_EQ(picture.passes[1].shift[0], -23);
    EXPECT_DOUBLE_EQ(picture.passes[1].shift[1], 7);
    EXPECT_DOUBLE_EQ(picture.box.minX, 7);
    EXPECT_DOUBLE_EQ(picture.box.maxX, 100);
    EXPECT_DOUBLE_EQ(picture.box.minY, 0);
}

TEST(ContentFittingGrid, SnappingRoundsHalvesUpAndLeavesHugeValues) {
    EXPECT_DOUBLE_EQ(SnapToGrid(15, 10), 20);
    EXPECT_DOUBLE_EQ(SnapToGrid(-15, 10), -10);
    EXPECT_DOUBLE_EQ(SnapToGrid(14.9, 10), 10);
    EXPECT_DOUBLE_EQ(SnapToGrid(7, -1), 7);
    EXPECT_DOUBLE_EQ(SnapToGrid(3e10, 1), 3e10);
}

} // namespace
