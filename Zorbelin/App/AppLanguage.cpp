/*
 * Picks the program's locale from the environment, with Polish as the fallback, then makes it Qt's
 * default and loads Qt's matching translations.
 */
#include "App/AppLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace AppLanguage
{

QLocale chooseLocale(const QByteArray& lcAll, const QByteArray& lang)
{
    const QByteArray named = !lcAll.isEmpty() ? lcAll : lang;
    // "de_DE.UTF-8@euro" names the language before the dot and the modifier.
    QByteArray name = named;
    // Both cuts are needed: "de_DE.UTF-8@euro" ends at the dot, "de_DE@euro" at the modifier.
    for (const char separator : { '.', '@' }) {
        if (const qsizetype at = name.indexOf(separator); at >= 0)
            name.truncate(at);
    }
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return QLocale(QLocale::Polish, QLocale::Poland);
    const QLocale chosen(QString::fromLatin1(name));
    // QLocale answers C for a name it does not know.
    if (chosen.language() == QLocale::C)
        return QLocale(QLocale::Polish, QLocale::Poland);
    return chosen;
}

bool install(QCoreApplication& application)
{
    const QLocale locale = chooseLocale(qgetenv("LC_ALL"), qgetenv("LANG"));
    // Stays in force even when the translations below fail to load.
    QLocale::setDefault(locale);
    // The application owns the translator, which must outlive this call.
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace AppLanguage
