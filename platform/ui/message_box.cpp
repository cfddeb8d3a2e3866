#include "platform/ui/message_box.h"

#include "platform/ui/application.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace platform::ui {

namespace {

struct ButtonSet {
    std::array<int, 3> answers; // in the order the box shows them; 0 ends the set
};

ButtonSet ButtonsOf(uint32_t style) {
    switch (style & 0xF) {
    case kMbOkCancel:
        return {{kIdOk, kIdCancel, 0}};
    case kMbAbortRetryIgnore:
        return {{kIdAbort, kIdRetry, kIdIgnore}};
    case kMbYesNoCancel:
        return {{kIdYes, kIdNo, kIdCancel}};
    case kMbYesNo:
        return {{kIdYes, kIdNo, 0}};
    case kMbRetryCancel:
        return {{kIdRetry, kIdCancel, 0}};
    default:
        return {{kIdOk, 0, 0}};
    }
}

int ButtonCount(const ButtonSet& set) {
    int count = 0;
    while (count < 3 && set.answers[count] != 0)
        ++count;
    return count;
}

QMessageBox::StandardButton StandardButtonOf(int answer) {
    switch (answer) {
    case kIdOk:
        return QMessageBox::Ok;
    case kIdCancel:
        return QMessageBox::Cancel;
    case kIdAbort:
        return QMessageBox::Abort;
    case kIdRetry:
        return QMessageBox::Retry;
    case kIdIgnore:
        return QMessageBox::Ignore;
    case kIdYes:
        return QMessageBox::Yes;
    case kIdNo:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

QMessageBox::Icon IconOf(uint32_t style) {
    switch (style & 0xF0) {
    case kMbIconError:
        return QMessageBox::Critical;
    case kMbIconQuestion:
        return QMessageBox::Question;
    case kMbIconWarning:
        return QMessageBox::Warning;
    case kMbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int DefaultMessageBoxAnswer(uint32_t style) {
    ButtonSet set = ButtonsOf(style);
    int index = (style & kMbDefButton3) ? 2 : (style & kMbDefButton2) ? 1 : 0;
    // A default beyond the buttons the box has falls back to the first, as the system's boxes do.
    if (index >= ButtonCount(set))
        index = 0;
    return set.answers[index];
}

int ClosedMessageBoxAnswer(uint32_t style) {
    ButtonSet set = ButtonsOf(style);
    for (int i = 0; i < ButtonCount(set); ++i)
        if (set.answers[i] == kIdCancel)
            return kIdCancel;
    return DefaultMessageBoxAnswer(style);
}

int ShowMessageBox(std::string_view text, std::string_view caption, uint32_t style) {
    if (!HasDisplay() || !OnUiThread())
        return DefaultMessageBoxAnswer(style);
    // The program is ending: the box would only be closed again.
    if (ExitRequested())
        return ClosedMessageBoxAnswer(style);
    QMessageBox box(IconOf(style), QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    ButtonSet set = ButtonsOf(style);
    int defaultAnswer = DefaultMessageBoxAnswer(style);
    for (int i = 0; i < ButtonCount(set); ++i) {
        QPushButton* button = box.addButton(StandardButtonOf(set.answers[i]));
        if (set.answers[i] == defaultAnswer)
            box.setDefaultButton(button);
    }
    if (style & kMbTopmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    int pressed = box.exec();
    for (int i = 0; i < ButtonCount(set); ++i)
        if (pressed == StandardButtonOf(set.answers[i]))
            return set.answers[i];
    return ClosedMessageBoxAnswer(style);
}

} // namespace platform::ui
