#pragma once

#include <QByteArray>
#include <QLocale>

class QCoreApplication;

// The program speaks Polish whatever the machine's language: its own texts are Polish, so
// Qt's texts (file panels, standard buttons) and number formats follow them.
namespace AppLanguage
{

// Polish, unless the environment names another language on purpose (LC_ALL, else LANG);
// an unset, "C" or "POSIX" locale is no choice and gives Polish too.
QLocale chooseLocale(const QByteArray& lcAll, const QByteArray& lang);

// Makes the chosen locale the default and installs Qt's own translations for it, so the
// file panels no longer speak English. False when Qt's translation file is missing.
bool install(QCoreApplication& application);

} // namespace AppLanguage
