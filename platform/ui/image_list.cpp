#include "platform/ui/image_list.h"

#include <QImage>
#include <QImageReader>

namespace platform::ui {
namespace {

IconImage FromQImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    IconImage icon = IconImage::Blank(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            icon.Pixel(x, y) = line[x];
            icon.Mask(x, y) = (line[x] >> 24) == 0 ? 1 : 0;
        }
    }
    return icon;
}

} // namespace

IconImage IconImage::Blank(int width, int height) {
    IconImage icon;
    icon.width = width;
    icon.height = height;
    icon.color.assign(size_t(width) * height, 0);
    icon.mask.assign(size_t(width) * height, 1);
    return icon;
}

Icon LoadIconFile(const std::string& path, int width, int height) {
    QImageReader reader(QString::fromStdString(path));
    QImage first;
    do {
        QImage image;
        if (!reader.read(&image))
            break;
        if (image.width() == width && image.height() == height)
            return FromQImage(image);
        if (first.isNull())
            first = image;
    } while (reader.jumpToNextImage());
    if (first.isNull() || width <= 0 || height <= 0)
        return std::nullopt;
    return FromQImage(first.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

IconImage ImageList::Fit(const IconImage& icon) const {
    if (icon.width == width_ && icon.height == height_)
        return icon;
    // Nearest pixel, so that mask and colour stay in step.
    IconImage fitted = IconImage::Blank(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const int sx = x * icon.width / width_;
            const int sy = y * icon.height / height_;
            fitted.Pixel(x, y) = icon.Pixel(sx, sy);
            fitted.Mask(x, y) = icon.Mask(sx, sy);
        }
    return fitted;
}

int ImageList::Add(const Icon& icon) {
    if (!icon || !icon->IsValid())
        return -1;
    icons_.push_back(Fit(*icon));
    return Count() - 1;
}

int ImageList::Replace(int index, const Icon& icon) {
    if (!icon || !icon->IsValid() || index < 0 || index >= Count())
        return -1;
    icons_[index] = Fit(*icon);
    return index;
}

Icon ImageList::Get(int index) const {
    if (index < 0 || index >= Count())
        return std::nullopt;
    return icons_[index];
}

} // namespace platform::ui
