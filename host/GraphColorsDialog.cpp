/*
 * Runs a modal dialog that edits a private copy of the nine graph colours. Each click on a swatch
 * opens Qt's colour chooser, stores the pick in the copy and repaints that swatch. The caller's
 * array and flag are written only after OK, so cancelling needs no undo.
 */
#include "GraphColorsDialog.h"

#include "HostText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// In the order of the host's graph colours 1 to 9.
constexpr BilingualText kColorRoles[kGraphColorCount] = {
    HostTexts::kPageBackgroundRole, HostTexts::kPlotAreaRole, HostTexts::kTargetRole,
    HostTexts::kGridRole,           HostTexts::kTextRole,     HostTexts::kTotalRole,
    HostTexts::kCurve1Role,         HostTexts::kCurve2Role,   HostTexts::kCurve3Role,
};

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Shows the colour as the button's fill and its text form as the label. The label turns white when
// the HSL lightness is below 128, so it stays readable: navy (0, 0, 128) has lightness 64 and gets
// white, light grey (192, 192, 192) has 192 and gets black.
void ShowSwatch(QPushButton* button, COLORREF color)
{
    button->setText(QString::fromStdString(ColorText(color)));
    button->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                              .arg(ToQColor(color).name(), ToQColor(color).lightness() < 128
                                                               ? QStringLiteral("white")
                                                               : QStringLiteral("black")));
}

} // namespace

bool EditGraphColors(QWidget* parent, bool english, GraphColors& colors, bool* saveAsDefaults)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(TextQ(HostTexts::kGraphColours, english));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    GraphColors edited = colors;
    for (int i = 0; i < kGraphColorCount; ++i) {
        auto* swatch = new QPushButton(&dialog);
        swatch->setMinimumWidth(120);
        ShowSwatch(swatch, edited[i]);
        const QString role = TextQ(kColorRoles[i], english);
        // swatch, i and role are captured by value because they end with each loop pass, before a
        // click can arrive. edited and dialog are captured by reference and outlive exec(), which
        // delivers the clicks.
        QObject::connect(swatch, &QPushButton::clicked, &dialog, [&, swatch, i, role] {
            const QColor picked = QColorDialog::getColor(ToQColor(edited[i]), &dialog, role);
            // Cancelling the chooser returns an invalid colour; the swatch then keeps its present
            // one.
            if (!picked.isValid())
                return;
            edited[i] = RGB(picked.red(), picked.green(), picked.blue());
            ShowSwatch(swatch, edited[i]);
        });
        form->addRow(role, swatch);
    }

    // Stays null when the caller passed no saveAsDefaults; the same pointer is tested again before
    // save is read.
    QCheckBox* save = nullptr;
    if (saveAsDefaults != nullptr) {
        save = new QCheckBox(TextQ(HostTexts::kSaveAsProjectDefaults, english), &dialog);
        layout->addWidget(save);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(TextQ(HostTexts::kOk, english));
    buttons->button(QDialogButtonBox::Cancel)->setText(TextQ(HostTexts::kCancel, english));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK, so all the edits of this session arrive together.
    colors = edited;
    if (saveAsDefaults)
        *saveAsDefaults = save->isChecked();
    return true;
}
