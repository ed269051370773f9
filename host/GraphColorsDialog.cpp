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

struct ColorRole {
    const char* english;
    const char* chinese;
};

// In the order of the host's graph colours 1 to 9.
constexpr ColorRole kColorRoles[kGraphColorCount] = {
    {"Page background", "页面背景"}, {"Plot area", "绘图区"},     {"Target", "目标"},
    {"Grid and ticks", "网格与刻度"}, {"Text", "文字"},          {"Total and cursor", "合成与光标"},
    {"Curve 1", "曲线 1"},            {"Curve 2", "曲线 2"},       {"Curve 3", "曲线 3"},
};

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void ShowSwatch(QPushButton* button, COLORREF color)
{
    button->setText(QString::fromStdString(ColorText(color)));
    button->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                              .arg(ToQColor(color).name(), ToQColor(color).lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

} // namespace

bool EditGraphColors(QWidget* parent, bool english, GraphColors& colors, bool* saveAsDefaults)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(TrQ(english, "Graph Colours", "图形色彩"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    GraphColors edited = colors;
    for (int i = 0; i < kGraphColorCount; ++i) {
        auto* swatch = new QPushButton(&dialog);
        swatch->setMinimumWidth(120);
        ShowSwatch(swatch, edited[i]);
        const QString role = TrQ(english, kColorRoles[i].english, kColorRoles[i].chinese);
        QObject::connect(swatch, &QPushButton::clicked, &dialog, [&, swatch, i, role] {
            const QColor picked = QColorDialog::getColor(ToQColor(edited[i]), &dialog, role);
            if (!picked.isValid())
                return;
            edited[i] = RGB(picked.red(), picked.green(), picked.blue());
            ShowSwatch(swatch, edited[i]);
        });
        form->addRow(role, swatch);
    }

    QCheckBox* save = nullptr;
    if (saveAsDefaults != nullptr) {
        save = new QCheckBox(TrQ(english, "save as project defaults", "保存为项目默认值"), &dialog);
        layout->addWidget(save);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(TrQ(english, "OK", "确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(TrQ(english, "Cancel", "取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    colors = edited;
    if (saveAsDefaults)
        *saveAsDefaults = save->isChecked();
    return true;
}
