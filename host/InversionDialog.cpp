#include "InversionDialog.h"

#include "HostText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct MethodText {
    const char* english;
    const char* chinese;
    const char* parameterEnglish; // null: the method has no parameter
    const char* parameterChinese;
};

constexpr MethodText kMethods[] = {
    {"Exact least squares", "精确最小二乘", nullptr, nullptr},
    {"Tikhonov regularisation", "Tikhonov 正则化", "α (damping relative to σ1, 0 or more)",
     "α (相对 σ1 的阻尼, 不小于 0)"},
    {"Truncated SVD", "截断奇异值分解 (TSVD)", "τ (smallest kept σ relative to σ1, 0 to below 1)",
     "τ (保留的最小 σ 与 σ1 之比, 0 到 1 以下)"},
};
constexpr int kMethodCount = static_cast<int>(std::size(kMethods));

QString NumberText(double value) { return QLocale::c().toString(value, 'g', 17); }

} // namespace

std::string CheckInversionParameter(bool english, int method, const std::string& text, double& value)
{
    value = 0.0;
    if (method == 0)
        return {};
    bool ok = false;
    value = QLocale::c().toDouble(QString::fromStdString(text).trimmed(), &ok);
    if (method == 1 && !(ok && value >= 0.0 && std::isfinite(value)))
        return Tr(english, "The Tikhonov parameter α must be a number of 0 or more.",
                  "Tikhonov 参数 α 必须是不小于 0 的数。");
    if (method == 2 && !(ok && value >= 0.0 && value < 1.0))
        return Tr(english, "The TSVD threshold τ must be a number from 0 up to (not including) 1.",
                  "TSVD 阈值 τ 必须是 0 (含) 到 1 (不含) 之间的数。");
    return {};
}

bool EditInversionSettings(QWidget* parent, bool english, const std::vector<std::string>& responses,
                           InversionChoice& choice)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InversionSettingsDialog"));
    dialog.setWindowTitle(TrQ(english, "Inversion Settings", "求逆设置"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* method = new QComboBox(&dialog);
    method->setObjectName(QStringLiteral("method"));
    for (const MethodText& m : kMethods)
        method->addItem(TrQ(english, m.english, m.chinese));
    method->setCurrentIndex(choice.method >= 0 && choice.method < kMethodCount ? choice.method : 0);
    form->addRow(TrQ(english, "Method", "方法"), method);

    auto* parameterLabel = new QLabel(&dialog);
    auto* parameter = new QLineEdit(&dialog);
    parameter->setObjectName(QStringLiteral("parameter"));
    parameter->setText(choice.method == 0 ? QString() : NumberText(choice.parameter));
    form->addRow(parameterLabel, parameter);
    // Each method keeps the text last typed for it.
    QString typed[kMethodCount];
    typed[method->currentIndex()] = parameter->text();
    typed[1] = typed[1].isEmpty() ? QStringLiteral("0.001") : typed[1];
    typed[2] = typed[2].isEmpty() ? QStringLiteral("0.001") : typed[2];
    int shown = method->currentIndex();
    auto showMethod = [&](int m) {
        typed[shown] = parameter->text();
        shown = m;
        const MethodText& text = kMethods[m];
        parameterLabel->setText(text.parameterEnglish ? TrQ(english, text.parameterEnglish, text.parameterChinese)
                                                      : TrQ(english, "Parameter", "参数"));
        parameter->setEnabled(text.parameterEnglish != nullptr);
        parameter->setText(text.parameterEnglish ? typed[m] : QString());
    };
    showMethod(shown);
    QObject::connect(method, &QComboBox::currentIndexChanged, &dialog, showMethod);

    layout->addWidget(new QLabel(
        TrQ(english, "Validation responses (held out of the inversion):", "验证响应点 (不参与求逆):"), &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("validation"));
    for (std::size_t n = 0; n < responses.size(); ++n) {
        auto* item =
            new QListWidgetItem(QStringLiteral("%1 (%2)").arg(n + 1).arg(QString::fromStdString(responses[n])), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(n < choice.heldOut.size() && choice.heldOut[n] ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list);

    auto* note =
        new QLabel(TrQ(english, "The settings take effect at the next Compute.", "设置在下次计算时生效。"), &dialog);
    layout->addWidget(note);
    auto* write = new QCheckBox(TrQ(english, "Also write them to the project file", "同时写入项目文件"), &dialog);
    write->setObjectName(QStringLiteral("write"));
    layout->addWidget(write);
    auto* error = new QLabel(&dialog);
    error->setObjectName(QStringLiteral("error"));
    error->setStyleSheet(QStringLiteral("color: #C00000;"));
    error->setWordWrap(true);
    error->hide();
    layout->addWidget(error);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(TrQ(english, "OK", "确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(TrQ(english, "Cancel", "取消"));
    layout->addWidget(buttons);

    InversionChoice edited;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        edited.method = method->currentIndex();
        std::string why =
            CheckInversionParameter(english, edited.method, parameter->text().toStdString(), edited.parameter);
        edited.heldOut.assign(responses.size(), false);
        int kept = 0;
        for (int i = 0; i < list->count(); ++i) {
            edited.heldOut[static_cast<std::size_t>(i)] = list->item(i)->checkState() == Qt::Checked;
            kept += edited.heldOut[static_cast<std::size_t>(i)] ? 0 : 1;
        }
        if (why.empty() && !responses.empty() && kept == 0)
            why = Tr(english, "At least one response must be left to identify the forces.",
                     "至少要留一个响应点用于识别激励力。");
        if (!why.empty()) {
            error->setText(QString::fromStdString(why));
            error->show();
            return;
        }
        edited.writeToProject = write->isChecked();
        dialog.accept();
    });

    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = edited;
    return true;
}
