/*
 * Switches Qt's own texts and the default QLocale together and remembers the current language in
 * one static record, which starts as English with no translator loaded.
 */
#include "forms/base/QtLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

struct TQtTranslation {
    std::unique_ptr<QTranslator> translator;
    TUILanguage language = uilEnglish;
    // The locale Qt's own widgets had before Estonian (dates and numbers in the file dialog, say).
    QLocale before;
};

TQtTranslation& installed()
{
    static TQtTranslation t;
    return t;
}

}  // namespace

bool SetQtLanguage(TUILanguage language)
{
    TQtTranslation& t = installed();
    if (language == t.language)
        return true;
    if (language == uilEnglish) {
        QCoreApplication::removeTranslator(t.translator.get());
        QLocale::setDefault(t.before);
        t.language = uilEnglish;
        return true;
    }
    if (!t.translator) {
        auto translator = std::make_unique<QTranslator>();
        // A failed load returns before the record or the locale changes, so the next call for
        // Estonian tries again.
        if (!translator->load(QStringLiteral(":/i18n/qt_et.qm")))
            return false;
        t.translator = std::move(translator);
    }
    QCoreApplication::installTranslator(t.translator.get());
    // QLocale() is the current default, so it must be read before setDefault replaces it.
    t.before = QLocale();
    QLocale::setDefault(QLocale(QLocale::Estonian, QLocale::Estonia));
    t.language = uilEstonian;
    return true;
}

TUILanguage QtLanguage() { return installed().language; }
