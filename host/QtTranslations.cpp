/*
 * Keeps one translator for Qt's base texts, loaded at the first call for Chinese, taken out for
 * English and kept in memory for the next switch back.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void UseQtTranslations(bool english)
{
    static QTranslator* chinese = nullptr;
    if (!QCoreApplication::instance())
        return;
    if (english) {
        if (chinese)
            QCoreApplication::removeTranslator(chinese);
        return;
    }
    if (!chinese) {
        chinese = new QTranslator(QCoreApplication::instance());
        // Without the translations installed the dialogs simply stay English.
        if (!chinese->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            // The destroyed handler below is not connected yet, so the pointer is cleared by hand;
            // the next call for Chinese then tries the load again.
            delete chinese;
            chinese = nullptr;
            return;
        }
        // The application owns the translator and deletes it at its own end; clearing the static
        // pointer then keeps a later call from using a dead object.
        QObject::connect(chinese, &QObject::destroyed, [] { chinese = nullptr; });
    }
    QCoreApplication::installTranslator(chinese);
}
