/*
 * Lets the user edit an InversionChoice in a modal dialog and turns the outcome into a
 * TpaInversion. EditInversionSettings fills the widgets from the caller's choice, and its OK
 * handler gathers them into a separate copy, which replaces the choice only once the dialog is
 * accepted. CheckInversionParameter decides whether the typed parameter fits the method and
 * supplies the text shown in red when it does not. The numeric value of TpaInversionMethod doubles
 * as the combo box row and the index into the method table, so the three must keep the same order.
 */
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

// The texts one row of the method list needs. The pointer decides whether the parameter field can
// be edited while that method is chosen.
struct MethodText {
    BilingualText name;
    const BilingualText* parameter; // null: the method has no parameter
};

// In the order of TpaInversionMethod.
constexpr MethodText kMethods[] = {
    {SharedTexts::kExactMethod, nullptr},
    {HostTexts::kTikhonovMethod, &HostTexts::kTikhonovParameter},
    {HostTexts::kTsvdMethod, &HostTexts::kTsvdParameter},
};
// Bounds the method taken from the caller and sizes the array of typed texts, so a method added to
// the table widens both. The default texts for rows 1 and 2 are still set by hand.
constexpr int kMethodCount = static_cast<int>(std::size(kMethods));

// The shortest text that reads back as the same number: 0.1, not 0.10000000000000001.
QString NumberText(double value) { return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest); }

} // namespace

// Reads the number in the C locale, so the decimal sign is a point whatever the desktop's
// language. For Exact the text is ignored and value is 0. Text that is no number and a number out
// of range give the same message, chosen by method; in the second case value still holds the
// number read, so callers must go by the returned text.
std::string CheckInversionParameter(bool english, TpaInversionMethod method, const std::string& text, double& value)
{
    value = 0.0;
    if (method == TpaInversionMethod::Exact)
        return {};
    bool ok = false;
    value = QLocale::c().toDouble(QString::fromStdString(text).trimmed(), &ok);
    if (ok && InversionParameterInRange({method, value}))
        return {};
    return (method == TpaInversionMethod::Tikhonov ? HostTexts::kTikhonovAlphaInvalid : HostTexts::kTsvdTauInvalid)
        .In(english);
}

bool EditInversionSettings(QWidget* parent, bool english, const std::vector<std::string>& responses,
                           InversionChoice& choice)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InversionSettingsDialog"));
    dialog.setWindowTitle(TextQ(HostTexts::kInversionSettings, english));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* method = new QComboBox(&dialog);
    method->setObjectName(QStringLiteral("method"));
    for (const MethodText& m : kMethods)
        method->addItem(TextQ(m.name, english));
    const int chosen = static_cast<int>(choice.method);
    // A method value outside the table falls back to row 0, Exact, which also keeps the index into
    // typed valid.
    method->setCurrentIndex(chosen >= 0 && chosen < kMethodCount ? chosen : 0);
    form->addRow(TextQ(HostTexts::kMethodLabel, english), method);

    auto* parameterLabel = new QLabel(&dialog);
    auto* parameter = new QLineEdit(&dialog);
    parameter->setObjectName(QStringLiteral("parameter"));
    parameter->setText(choice.method == TpaInversionMethod::Exact ? QString() : NumberText(choice.parameter));
    form->addRow(parameterLabel, parameter);
    // Each method keeps the text last typed for it.
    QString typed[kMethodCount];
    typed[method->currentIndex()] = parameter->text();
    // A method that has no text yet starts from 0.001, so switching to it offers a usable number
    // instead of an empty field.
    typed[1] = typed[1].isEmpty() ? QStringLiteral("0.001") : typed[1];
    typed[2] = typed[2].isEmpty() ? QStringLiteral("0.001") : typed[2];
    int shown = method->currentIndex();
    // Saves the field under the method being left before loading that of method m; the other order
    // would lose what was typed. Opened with Tikhonov and 0.01, choosing row 2 stores "0.01" in
    // typed[1] and shows "0.001"; going back to row 1 brings "0.01" again. Exact shows an empty,
    // disabled field.
    auto showMethod = [&](int m) {
        typed[shown] = parameter->text();
        shown = m;
        const MethodText& text = kMethods[m];
        parameterLabel->setText(TextQ(text.parameter ? *text.parameter : HostTexts::kParameterLabel, english));
        parameter->setEnabled(text.parameter != nullptr);
        parameter->setText(text.parameter ? typed[m] : QString());
    };
    // Called once by hand, as the signal is connected only afterwards; here it stores the text
    // under its own row and sets up the label and field.
    showMethod(shown);
    QObject::connect(method, &QComboBox::currentIndexChanged, &dialog, showMethod);

    layout->addWidget(new QLabel(TextQ(HostTexts::kValidationResponsesLabel, english), &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("validation"));
    for (std::size_t n = 0; n < responses.size(); ++n) {
        auto* item =
            new QListWidgetItem(QStringLiteral("%1 (%2)").arg(n + 1).arg(QString::fromStdString(responses[n])), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A check mark means held out. heldOut may be shorter than responses, or empty: the
        // responses it does not reach start unchecked.
        item->setCheckState(n < choice.heldOut.size() && choice.heldOut[n] ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list);

    auto* note = new QLabel(TextQ(HostTexts::kSettingsTakeEffect, english), &dialog);
    layout->addWidget(note);
    auto* write = new QCheckBox(TextQ(HostTexts::kAlsoWriteToProject, english), &dialog);
    write->setObjectName(QStringLiteral("write"));
    layout->addWidget(write);
    auto* error = new QLabel(&dialog);
    error->setObjectName(QStringLiteral("error"));
    error->setStyleSheet(QStringLiteral("color: #C00000;"));
    error->setWordWrap(true);
    error->hide();
    layout->addWidget(error);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(TextQ(HostTexts::kOk, english));
    buttons->button(QDialogButtonBox::Cancel)->setText(TextQ(HostTexts::kCancel, english));
    layout->addWidget(buttons);

    InversionChoice edited;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Runs at each OK. A refused entry leaves the dialog open with the reason shown, and the next
    // OK fills edited afresh. The captured references stay valid because exec() returns before
    // this function does.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        edited.method = static_cast<TpaInversionMethod>(method->currentIndex());
        std::string why =
            CheckInversionParameter(english, edited.method, parameter->text().toStdString(), edited.parameter);
        edited.heldOut.assign(responses.size(), false);
        int kept = 0;
        for (int i = 0; i < list->count(); ++i) {
            edited.heldOut[static_cast<std::size_t>(i)] = list->item(i)->checkState() == Qt::Checked;
            // Counts the responses left for the identification. With 3 responses all checked, kept
            // is 0 and OK is refused; a project without responses passes, as there is nothing to
            // hold out.
            kept += edited.heldOut[static_cast<std::size_t>(i)] ? 0 : 1;
        }
        if (why.empty() && !responses.empty() && kept == 0)
            why = HostTexts::kOneResponseMustBeLeft.In(english);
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

TpaInversion InversionAfterDialog(const TpaInversion& before, const InversionChoice& choice)
{
    // An exact comparison of doubles works here because the field is filled with the shortest text
    // that reads back as the same number: 0.001 confirmed without editing returns as the identical
    // value.
    const bool unchanged = choice.method == before.method && choice.parameter == before.parameter;
    return {choice.method, choice.parameter, unchanged ? before.alphaRule : TpaAlphaRule::Fixed};
}
