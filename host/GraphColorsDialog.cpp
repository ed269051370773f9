/*
 * Runs the modal dialog that edits the nine graph colours and the palette of path colours.
 * EditGraphColors works on local copies of both. Each swatch writes its pick straight into its
 * copy through a reference, and the caller's values are assigned only after OK, so Cancel needs no
 * undo. PathColorsBox edits the palette copy the same way and rebuilds its swatches whenever the
 * list changes, because adding or removing a colour can leave the old references pointing at
 * nothing.
 */
#include "GraphColorsDialog.h"

#include "HostText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// In the order of the host's graph colours 1 to 9.
constexpr BilingualText kColorRoles[kGraphColorCount] = {
    HostTexts::kPageBackgroundRole, HostTexts::kPlotAreaRole, HostTexts::kTargetRole,
    HostTexts::kGridRole,           HostTexts::kTextRole,     HostTexts::kTotalRole,
    HostTexts::kCurve1Role,         HostTexts::kCurve2Role,   HostTexts::kCurve3Role,
};

// Path colour swatches a row.
constexpr int kSwatchesPerRow = 6;

// A COLORREF keeps red in its lowest byte, the reverse of Qt's packed QRgb, so the channels go
// over one by one. 0x000000FF becomes QColor(255, 0, 0), which is red.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void ShowSwatch(QPushButton* button, COLORREF color)
{
    button->setText(QString::fromStdString(ColorText(color)));
    // name() gives the #rrggbb form that style sheets read. The lightness, 0 to 255, picks a text
    // colour that stays legible on the swatch: navy (0, 0, 128) has lightness 64 and gets white
    // text, pale yellow (255, 255, 128) has about 191 and gets black.
    button->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                              .arg(ToQColor(color).name(), ToQColor(color).lightness() < 128
                                                               ? QStringLiteral("white")
                                                               : QStringLiteral("black")));
}

// A swatch that opens the colour chooser on its colour and shows the pick.
QPushButton* MakeSwatch(QWidget* parent, COLORREF& color, const QString& role)
{
    auto* swatch = new QPushButton(parent);
    ShowSwatch(swatch, color);
    // The colour is captured by reference, so it must stay at its address for as long as the
    // button can be clicked. The role is captured by value because the callers pass a string local
    // to their loop. With the parent as context, the connection also ends when the parent is
    // destroyed.
    QObject::connect(swatch, &QPushButton::clicked, parent, [parent, swatch, &color, role] {
        const QColor picked = QColorDialog::getColor(ToQColor(color), parent, role);
        // getColor returns an invalid colour when the chooser is cancelled; the stored colour and
        // the swatch then stay as they were.
        if (!picked.isValid())
            return;
        color = RGB(picked.red(), picked.green(), picked.blue());
        ShowSwatch(swatch, color);
    });
    return swatch;
}

// The palette of the paths: a swatch for each colour, the classic choice,
// and buttons that add a colour, remove the last one or bring the default
// palette back.
class PathColorsBox : public QGroupBox {
public:
    // Keeps a reference to the palette and changes it at once, so the caller passes a copy if the
    // edit must be revocable, and that object must last as long as the box can be used.
    PathColorsBox(QWidget* parent, bool english, PathColors& colors)
        : QGroupBox(TextQ(HostTexts::kPathColours, english), parent), m_english(english), m_colors(colors)
    {
        auto* layout = new QVBoxLayout(this);
        auto* classic = new QCheckBox(TextQ(HostTexts::kClassicPalette, english), this);
        classic->setObjectName(QStringLiteral("classicPalette"));
        // Set before toggled is connected: the handler calls Refresh, which needs the grid and the
        // buttons created further down.
        classic->setChecked(m_colors.classic);
        layout->addWidget(classic);
        // The swatches get a widget of their own so that Refresh can empty the grid without
        // touching the buttons, and can enable or disable all swatches in one call.
        m_swatches = new QWidget(this);
        m_grid = new QGridLayout(m_swatches);
        m_grid->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_swatches);
        auto* buttons = new QHBoxLayout;
        m_add = new QPushButton(TextQ(HostTexts::kAddPathColour, english), this);
        m_remove = new QPushButton(TextQ(HostTexts::kRemovePathColour, english), this);
        auto* reset = new QPushButton(TextQ(HostTexts::kDefaultPathColours, english), this);
        for (QPushButton* button : {m_add, m_remove, reset})
            buttons->addWidget(button);
        buttons->addStretch();
        layout->addLayout(buttons);

        // Only the flag changes. The list of colours is kept, so switching the classic choice off
        // again brings back the same palette.
        connect(classic, &QCheckBox::toggled, this, [this](bool on) {
            m_colors.classic = on;
            Refresh();
        });
        // The current size is the index of the next default: with three colours the new one is
        // entry 3, the fourth. The modulo starts over at entry 0 once the palette is as long as
        // the defaults. push_back may move the whole vector, so Refresh must follow before a
        // swatch is clicked again.
        connect(m_add, &QPushButton::clicked, this, [this] {
            // The next default colour, so that a new path's colour stands apart.
            m_colors.colors.push_back(kDefaultPathColors[m_colors.colors.size() % kDefaultPathColorCount]);
            Refresh();
        });
        connect(m_remove, &QPushButton::clicked, this, [this] {
            // Needs no check for an empty list, because Refresh enables this button only while
            // there is more than one colour.
            m_colors.colors.pop_back();
            Refresh();
        });
        connect(reset, &QPushButton::clicked, this, [this] {
            // Replaces the list alone; the classic flag keeps its state.
            m_colors.colors = DefaultPathColors().colors;
            Refresh();
        });
        // Must come last: it uses the grid and both buttons, and gives them their first contents
        // and enabled state.
        Refresh();
    }

private:
    // Builds the swatches anew from the list and sets which controls can be used. Every change to
    // the list or the classic flag made in this box must end here. A swatch's own pick does not,
    // since it changes neither the length nor the place of the colours.
    void Refresh()
    {
        // takeAt hands the item over to the caller and returns null once the grid is empty, which
        // ends the loop. Deleting the item does not delete its widget, so both are deleted.
        // Deleting the button at once is possible because Refresh is never called from a swatch's
        // own click.
        while (QLayoutItem* item = m_grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < static_cast<int>(m_colors.colors.size()); ++i) {
            const QString role = TextQ(HostTexts::kPathColourRole, m_english).arg(i + 1);
            // Places the swatches row by row: with six a row, index 7 goes to row 1, column 1, and
            // carries the number 8 in its role. The reference passed on points into the vector, so
            // it holds only until the vector is next resized or assigned.
            m_grid->addWidget(MakeSwatch(m_swatches, m_colors.colors[i], role), i / kSwatchesPerRow,
                              i % kSwatchesPerRow);
        }
        const int count = static_cast<int>(m_colors.colors.size());
        m_swatches->setEnabled(!m_colors.classic);
        // Keeps the list between one colour and kMaxPathColors as far as these two buttons change
        // it. Under the classic choice the list is not editable here.
        m_add->setEnabled(!m_colors.classic && count < kMaxPathColors);
        m_remove->setEnabled(!m_colors.classic && count > 1);
    }

    bool m_english;
    // Not owned: the struct of the caller, changed in place.
    PathColors& m_colors;
    QWidget* m_swatches = nullptr;
    QGridLayout* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
};

} // namespace

bool EditGraphColors(QWidget* parent, bool english, GraphColors& colors, PathColors& pathColors,
                     bool* saveAsDefaults)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(TextQ(HostTexts::kGraphColours, english));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    // Must exist before the swatches are made, since each one holds a reference to its element.
    // The same index picks the role and the colour, so kColorRoles has to keep the order of
    // GraphColors.
    GraphColors edited = colors;
    for (int i = 0; i < kGraphColorCount; ++i) {
        const QString role = TextQ(kColorRoles[i], english);
        QPushButton* swatch = MakeSwatch(&dialog, edited[i], role);
        swatch->setMinimumWidth(120);
        form->addRow(role, swatch);
    }

    // An empty palette is shown as the default one, so the box starts with at least one colour.
    // After OK the caller then receives that filled palette; after Cancel its own stays empty.
    PathColors editedPaths = pathColors;
    if (editedPaths.colors.empty())
        editedPaths.colors = DefaultPathColors().colors;
    layout->addWidget(new PathColorsBox(&dialog, english, editedPaths));

    // Stays null when the caller passes no pointer. The read after exec() tests that same pointer,
    // so the box exists whenever it is read.
    QCheckBox* save = nullptr;
    if (saveAsDefaults != nullptr) {
        save = new QCheckBox(TextQ(HostTexts::kSaveAsProjectDefaults, english), &dialog);
        layout->addWidget(save);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // The standard buttons take their labels from Qt's own translation, which does not follow the
    // english flag, so both are set from the catalogue.
    buttons->button(QDialogButtonBox::Ok)->setText(TextQ(HostTexts::kOk, english));
    buttons->button(QDialogButtonBox::Cancel)->setText(TextQ(HostTexts::kCancel, english));
    // The button box only emits signals; without these two connections neither button would close
    // the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Pressing Escape or closing the window counts as a rejection too. All three outputs,
    // saveAsDefaults included, are then left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // From here on the edit is final: both copies go back to the caller together.
    colors = edited;
    pathColors = editedPaths;
    if (saveAsDefaults)
        *saveAsDefaults = save->isChecked();
    return true;
}
