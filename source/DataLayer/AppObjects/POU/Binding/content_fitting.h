#pragma once
// Fitting pasted control-module content into the target type's picture: the content is measured,
// scaled down by powers of two until it fits the frame, shifted into the frame by whole grid steps,
// and its box, snapped outward to the grid, is left for the caller.

#include <cstdint>

class CMType;

struct ContentBox {
    double minX = 1e8;
    double minY = 1e8;
    double maxX = -1e8;
    double maxY = -1e8;
};

struct PictureFrame {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

// Modes of the picture operation's transformation request.
inline constexpr int32_t kPictureShift = 0;
inline constexpr int32_t kPictureScale = 1;
inline constexpr int32_t kPictureMeasure = 7;

struct PictureTransformRequest {
    int32_t mode = kPictureMeasure;
    float scale[2] = {1.0f, 1.0f};
    double shift[2] = {0.0, 0.0};
};

// The graphics engine's side: the content box its selection state accumulates, the grid, the
// picture's frame, and one pass of picture operation 18 over the type's members (after a turn of the
// scheduler). The diagram editor registers it; without it nothing is fitted.
class IContentPictureServices {
public:
    virtual ~IContentPictureServices() = default;
    virtual void ResetContentBox() = 0;
    virtual ContentBox GetContentBox() = 0;
    virtual void SetContentBox(const ContentBox& box) = 0;
    virtual double GetGridStep() = 0;
    virtual PictureFrame GetPictureFrame(CMType& type) = 0;
    virtual void RunPicturePass(CMType& type, const PictureTransformRequest& request) = 0;
};
void SetContentPictureServices(IContentPictureServices* services);

// round(v / g) * g with halves rounded upward; v unchanged for a grid step that is not positive or a
// quotient too large for 32 bits.
double SnapToGrid(double value, double grid);
void ZidModTypeContentToPicture(CMType& target);
