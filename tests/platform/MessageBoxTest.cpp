// A message box as a user meets it: however long its text, it fits on the
// screen with its OK button, and Escape closes it.
#include "afx/doc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

struct ShownBox {
    bool shown = false;
    bool fitsTheScreen = false;
    bool okOnScreen = false;
    std::string text; // of the field that scrolls, when the box has one
};

// Shows text through the platform's message box, looks at the box once it
// is up, and presses Escape.
ShownBox ShowAndEscape(const std::string& text)
{
    ShownBox seen;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        seen.shown = true;
        const QRect screen = box->screen()->availableGeometry();
        seen.fitsTheScreen = screen.contains(box->frameGeometry());
        for (const QAbstractButton* button : box->findChildren<QAbstractButton*>())
            if (button->isVisible() && screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                seen.okOnScreen = true;
        if (const auto* field = box->findChild<QPlainTextEdit*>())
            seen.text = field->toPlainText().toStdString();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
    });
    EXPECT_EQ(AfxShowMessageBox(text.c_str(), MB_OK), IDOK);
    return seen;
}

TEST(MessageBoxTest, LongTextFitsTheScreenAndEscapeClosesIt)
{
    std::string text = "48 files were not loaded:\n";
    for (int i = 1; i <= 20; ++i)
        text += "\nCan't find file /tmp/some/rather/long/folder/name/VeryLongVehicleTestNameForTheRoadLoadCase12#1_" +
                std::to_string(i) + ".frf\nThere is no file of that name.";
    text += "\n\nand 28 more";
    const ShownBox seen = ShowAndEscape(text);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.fitsTheScreen);
    EXPECT_TRUE(seen.okOnScreen);
    EXPECT_EQ(seen.text, text) << "the whole text, to scroll through";
}

TEST(MessageBoxTest, ShortTextIsAPlainBox)
{
    const ShownBox seen = ShowAndEscape("Can't find file /tmp/a.frf\nThere is no file of that name.");
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.fitsTheScreen);
    EXPECT_TRUE(seen.okOnScreen);
    EXPECT_EQ(seen.text, "");
}

} // namespace
