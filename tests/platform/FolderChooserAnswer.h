// Answers the layer's folder chooser as a user does, from a timer while the
// chooser is open: in `directory` it types `name` into the chooser and
// presses its Choose button. A message box the chooser then shows is read
// and closed, and the chooser, if still open, is cancelled.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>

class FolderChooserAnswer {
public:
    FolderChooserAnswer(QString directory, QString name) : m_directory(std::move(directory)), m_name(std::move(name))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start(10);
    }

    bool Typed() const { return m_typed; }
    // Whether Choose could be pressed once the name was typed.
    bool ChooseEnabled() const { return m_chooseEnabled; }
    // The text of the message box the chooser showed; empty when none.
    QString Message() const { return m_message; }

private:
    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_message = box->text();
            box->accept();
            return;
        }
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (!chooser)
            return;
        if (m_typed) {
            chooser->reject();
            return;
        }
        chooser->setDirectory(m_directory);
        auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = chooser->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* choose = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        m_typed = true;
        if (!edit || !choose) {
            chooser->reject();
            return;
        }
        // Key by key: the chooser judges every name on the way.
        edit->clear();
        for (const QChar key : m_name)
            edit->insert(QString(key));
        m_chooseEnabled = choose->isEnabled();
        // Clicked from the event loop: a message box it opens runs a loop of
        // its own, in which this timer must fire again to close it.
        QMetaObject::invokeMethod(choose, &QPushButton::click, Qt::QueuedConnection);
    }

    QString m_directory;
    QString m_name;
    QTimer m_timer;
    bool m_typed = false;
    bool m_chooseEnabled = false;
    QString m_message;
};
