// The inversion settings dialog as a user opens it: the parameter field
// shows the number the project holds in its shortest form.
#include "InversionDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

// The parameter field's text as the dialog opens on `parameter`; the
// dialog is then cancelled.
std::string ShownParameter(TpaInversionMethod method, double parameter)
{
    InversionChoice choice;
    choice.method = method;
    choice.parameter = parameter;
    std::string shown = "(no dialog)";
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (const auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("parameter")))
            shown = edit->text().toStdString();
        dialog->reject();
    });
    EXPECT_FALSE(EditInversionSettings(nullptr, true, {"Driver ear", "Passenger ear"}, choice));
    return shown;
}

TEST(InversionDialogTest, ParameterIsShownInItsShortestForm)
{
    struct Case {
        TpaInversionMethod method;
        double parameter;
        const char* shown;
    };
    const Case cases[] = {
        {TpaInversionMethod::Tikhonov, 0.1, "0.1"},   {TpaInversionMethod::Tikhonov, 1e-7, "1e-07"},
        {TpaInversionMethod::Tsvd, 0.3, "0.3"},       {TpaInversionMethod::Tikhonov, 1.0 / 3.0, "0.3333333333333333"},
        {TpaInversionMethod::Tikhonov, 250.0, "250"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownParameter(c.method, c.parameter), c.shown) << c.parameter;
}

// Confirming the dialog keeps a rule of choosing alpha per line that it
// does not show, unless the method or the parameter was changed.
TEST(InversionDialogTest, ConfirmingKeepsTheAlphaRuleOfAnUnchangedInversion)
{
    const TpaInversion gcv{TpaInversionMethod::Tikhonov, 0.01, TpaAlphaRule::Gcv};
    struct Case {
        TpaInversionMethod method;
        double parameter;
        TpaAlphaRule kept;
    } cases[] = {
        {TpaInversionMethod::Tikhonov, 0.01, TpaAlphaRule::Gcv},
        {TpaInversionMethod::Tikhonov, 0.02, TpaAlphaRule::Fixed},
        {TpaInversionMethod::Tsvd, 0.01, TpaAlphaRule::Fixed},
        {TpaInversionMethod::Exact, 0.0, TpaAlphaRule::Fixed},
    };
    for (const Case& c : cases) {
        InversionChoice choice;
        choice.method = c.method;
        choice.parameter = c.parameter;
        const TpaInversion after = InversionAfterDialog(gcv, choice);
        EXPECT_EQ(after.method, c.method);
        EXPECT_EQ(after.parameter, c.parameter);
        EXPECT_EQ(after.alphaRule, c.kept) << static_cast<int>(c.method) << " " << c.parameter;
    }
}

} // namespace
