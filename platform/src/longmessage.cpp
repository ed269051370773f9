/*
 * Decides by line count whether a message needs a scrolling box, and shows such a box modally. The
 * text goes unwrapped into a read-only field whose size is measured from its lines and capped by
 * the screen, which keeps the button below it in reach. ShowLongMessage does not check the length
 * itself; callers ask IsLongMessage first if they want the ordinary box for short texts.
 */
#include "longmessage.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// More lines than this would make a box taller than a small screen.
constexpr int kMaxBoxLines = 25;

// The field's size for the whole text, within the given share of the screen.
QSize FieldSize(const QPlainTextEdit& field, const QStringList& lines, const QRect& screen)
{
    const QFontMetrics metrics = field.fontMetrics();
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Frame, margins, the scroll bar and a character's room for the cursor.
    const int chrome = 2 * (field.frameWidth() + static_cast<int>(field.document()->documentMargin())) +
                       field.verticalScrollBar()->sizeHint().width() + metrics.averageCharWidth();
    // On a screen area of 1024 by 768 the caps are 819 and 460 pixels; what exceeds them is
    // reached by scrolling. The same allowance serves the height, where the scroll bar's share
    // leaves room for a horizontal bar.
    const int width = std::min(widest + chrome, screen.width() * 4 / 5);
    const int height =
        std::min(static_cast<int>(lines.size()) * metrics.lineSpacing() + chrome, screen.height() * 3 / 5);
    return {width, height};
}

// Warning and NoIcon both end in the default, so a picture is always shown.
QStyle::StandardPixmap StandardPixmapOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information: return QStyle::SP_MessageBoxInformation;
    case QMessageBox::Question: return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::Critical: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_MessageBoxWarning;
    }
}

} // namespace

// Counts line breaks, not lines: 24 breaks, or 25 lines, still fit a message box, while the 25th
// break makes the text long, even at its very end. The length of a single line plays no part.
bool IsLongMessage(const QString& text) { return text.count(QLatin1Char('\n')) >= kMaxBoxLines; }

void ShowLongMessage(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QGridLayout(&dialog);
    auto* picture = new QLabel(&dialog);
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    picture->setPixmap(dialog.style()->standardIcon(StandardPixmapOf(icon), nullptr, &dialog).pixmap(iconSize));
    layout->addWidget(picture, 0, 0, Qt::AlignTop);

    auto* field = new QPlainTextEdit(&dialog);
    field->setObjectName(QStringLiteral("message"));
    field->setReadOnly(true);
    // FieldSize counts one row per line of text, which holds only without wrapping.
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setPlainText(text);
    // Without a parent the primary screen decides, and without any screen a fixed size does.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    field->setMinimumSize(FieldSize(*field, text.split(QLatin1Char('\n')), available));
    layout->addWidget(field, 0, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons, 1, 0, 1, 2);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // With the focus on the button rather than in the text field, Enter closes the box at once.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    dialog.exec();
}
