#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The protection screen's rules on paths and browsers: what a finding's removal moves, which
// places it never moves, and the browsers whose extension pages it opens.
namespace RegulyOchrony
{

// Whether the application may move a path (its Mac form) to the Trash.
bool bezpiecznyDoUsuniecia(const QString& sciezka);

// The browsers of the Chromium family by the name their extensions carry, each with its
// bundle identifier.
const QHash<QString, QString>& identyfikatoryPrzegladarek();

// The application bundle a path lies in (the outermost), else the innermost other bundle
// (".plugin", ".bundle", ".kext", …) around it, else the path itself.
QString sciezkaWlasciciela(const QString& sciezka);
// The same for a path's bytes, cut where its text is.
QByteArray sciezkaWlascicielaBajty(const QByteArray& sciezka);

} // namespace RegulyOchrony
