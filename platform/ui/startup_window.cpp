#include "platform/ui/startup_window.h"

#include "platform/ui/application.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>

namespace platform::ui {

namespace {

// 319 x 244 dialog units of a 10-point font.
constexpr int kWidth = 478;
constexpr int kHeight = 366;

QSplashScreen* gWindow = nullptr;

QPixmap DrawPicture(const QString& title, const QString& subtitle) {
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor(0x20, 0x3a, 0x5c));
    painter.drawRect(0, 0, kWidth - 1, kHeight - 1);
    QFont large("Arial");
    large.setPixelSize(48);
    large.setBold(true);
    painter.setFont(large);
    painter.drawText(QRect(0, 0, kWidth, kHeight * 3 / 5), Qt::AlignHCenter | Qt::AlignBottom, title);
    QFont small("Arial");
    small.setPixelSize(14);
    painter.setFont(small);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    painter.drawText(QRect(0, kHeight * 3 / 5 + 12, kWidth, 40), Qt::AlignHCenter | Qt::AlignTop, subtitle);
    return picture;
}

} // namespace

bool ShowStartupWindow(std::string_view title, std::string_view subtitle) {
    if (gWindow)
        return true;
    if (!ApplicationExists())
        return false;
    QString titleText = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    QString subtitleText = QString::fromUtf8(subtitle.data(), static_cast<qsizetype>(subtitle.size()));
    gWindow = new QSplashScreen(DrawPicture(titleText, subtitleText));
    gWindow->show();
    ProcessPendingEvents();
    return true;
}

void CloseStartupWindow() {
    if (!gWindow)
        return;
    gWindow->close();
    delete gWindow;
    gWindow = nullptr;
    ProcessPendingEvents();
}

bool StartupWindowExists() {
    return gWindow != nullptr;
}

} // namespace platform::ui
