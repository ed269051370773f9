/*
 * Reads a README from the program's Qt resources, cuts it at a marker line and shows the part
 * above as rendered Markdown in a modal dialog. UserGuideMarkdown does the reading and cutting,
 * and ShowUserGuide puts its result above a Close button. The text is read anew at each showing,
 * so nothing is kept between calls.
 */
#include "UserGuide.h"

#include "HostText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The README's line after which its developers' sections start.
constexpr char kEndOfUserPart[] = "<!-- The user guide (Help Topics) is the part above. -->";

constexpr int kGuideWidth = 860;
constexpr int kGuideHeight = 680;

} // namespace

// The cut looks for the exact text of kEndOfUserPart, so the marker line in the README and the
// constant have to be changed together. A resource that cannot be opened gives an empty string,
// and the dialog then comes up with an empty page.
QString UserGuideMarkdown()
{
    QFile readme(QStringLiteral(":/kovu/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype end = text.indexOf(QLatin1String(kEndOfUserPart));
    // indexOf gives -1 when the marker is absent; the whole README is then the guide, rather than
    // nothing.
    return end < 0 ? text : text.left(end);
}

// The dialog lives on the stack and owns the layout, browser and button box made with new, so they
// go with it when the function returns.
void ShowUserGuide(QWidget* parent, bool english)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("userGuide"));
    dialog.setWindowTitle(TextQ(HostTexts::kUserGuideTitle, english));
    auto* layout = new QVBoxLayout(&dialog);
    auto* browser = new QTextBrowser(&dialog);
    browser->setOpenExternalLinks(false);
    browser->setMarkdown(UserGuideMarkdown());
    layout->addWidget(browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The standard button's own text would follow Qt's translations; setting it here ties it to
    // the same flag as the title.
    buttons->button(QDialogButtonBox::Close)->setText(TextQ(HostTexts::kClose, english));
    // A Close button has the reject role, so the box emits rejected and not accepted when it is
    // clicked; without this connection the click would not end exec.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(kGuideWidth, kGuideHeight);
    dialog.exec();
}
