#include "source/DataLayer/AppObjects/POU/Binding/content_fitting.h"



#include "platform/os/hook_ledger.h"

#include <cmath>

namespace {

IContentPictureServices* gContentPictureServices = nullptr;

ContentBox MeasureContent(IContentPictureServices& services, CMType& target) {
    services.ResetContentBox();
    PictureTransformRequest measure;
    measure.mode = kPictureMeasure;
    services.RunPicturePass(target, measure);
    return services.GetContentBox();
}

// The grid step before the minima and after the maxima, so that the box holds the whole content.
void SnapContentBoxOutward(IContentPictureServices& services) {
    const double grid = services.GetGridStep();
    ContentBox box = services.GetContentBox();
    box.minX = SnapToGrid(box.minX, grid) - grid;
    box.minY = SnapToGrid(box.minY, grid) - grid;
    box.maxX = SnapToGrid(box.maxX, grid) + grid;
    box.maxY = SnapToGrid(box.maxY, grid) + grid;
    services.SetContentBox(box);
}

} // namespace

void SetContentPictureServices(IContentPictureServices* services) {
    NoteHookSlot("SetContentPictureServices", services != nullptr);
    gContentPictureServices = services;
}

double SnapToGrid(double value, double grid) {
    if (grid <= 0)
        return value;
    const double steps = value / grid;
    if (!(std::fabs(steps) < 2147483647.0))
        return value;
    return std::floor(steps + 0.5) * grid;
}

void ZidModTypeContentToPicture(CMType& target) {
    if (gContentPictureServices == nullptr)
        return;
    IContentPictureServices& services = *gContentPictureServices;
    ContentBox box = MeasureContent(services, target);
    const PictureFrame frame = services.GetPictureFrame(target);

    double factor = 1;
    while (box.maxX - box.minX > frame.x2 - frame.x1 || box.maxY - box.minY > frame.y2 - frame.y1) {
        box.minX *= 0.5;
        box.minY *= 0.5;
        box.maxX *= 0.5;
        box.maxY *= 0.5;
        factor *= 2;
    }
    if (factor > 1) {
        PictureTransformRequest scale;
        scale.mode = kPictureScale;
        scale.scale[0] = scale.scale[1] = static_cast<float>(1 / factor);
        services.RunPicturePass(target, scale);
    }

    const double grid = services.GetGridStep();
    PictureTransformRequest shift;
    shift.mode = kPictureShift;
    bool shifted = false;
    if (frame.x1 > box.minX) {
        shift.shift[0] = SnapToGrid(frame.x1 - box.minX, grid);
        shifted = true;
    } else if (box.maxX > frame.x2) {
        shift.shift[0] = SnapToGrid(frame.x2 - box.maxX, grid);
        shifted = true;
    }
    if (frame.y1 > box.minY) {
        shift.shift[1] = SnapToGrid(frame.y1 - box.minY, grid);
        shifted = true;
    } else if (box.maxY > frame.y2) {
        shift.shift[1] = SnapToGrid(frame.y2 - box.maxY, grid);
        shifted = true;
    }
    if (shifted)
        services.RunPicturePass(target, shift);
    if (shifted || factor > 1)
        MeasureContent(services, target);
    SnapContentBoxOutward(services);
}
