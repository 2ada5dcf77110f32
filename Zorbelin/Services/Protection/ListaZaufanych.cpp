/*
 * Keeps keys with a description and a date under a single setting. Reading is all or nothing:
 * wszystkie builds the entries through pozycjaZ, and zaufany, dodaj and usun all start from its
 * result. The two that change entries write the whole list back through zapisz, while wyczysc
 * drops the setting itself.
 */
#include "Services/Protection/ListaZaufanych.h"

#include "Foundation/ReferenceDate.h"
#include "Platform/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace
{

// Reading, writing and clearing share this name; changing it would leave lists already stored
// unread.
const QString kluczUstawien = QStringLiteral("orvelune.ochrona.zaufane");

std::optional<ListaZaufanych::Pozycja> pozycjaZ(const QJsonValue& value)
{
    // Indexing a value that is not an object gives undefined, so the fields may be fetched before
    // the isObject test.
    const QJsonValue klucz = value[QLatin1String("klucz")];
    const QJsonValue opis = value[QLatin1String("opis")];
    const QJsonValue dodano = value[QLatin1String("dodano")];
    if (!value.isObject() || !klucz.isString() || !opis.isString() || !dodano.isDouble())
        return std::nullopt;
    const auto data = dateFromReferenceSeconds(dodano.toDouble());
    if (!data)
        return std::nullopt;
    return ListaZaufanych::Pozycja { klucz.toString(), opis.toString(), *data };
}

} // namespace

ListaZaufanych& ListaZaufanych::shared()
{
    static ListaZaufanych lista;
    return lista;
}

ListaZaufanych::ListaZaufanych(Platform::Settings* ustawienia, std::function<QDateTime()> teraz)
    : ustawienia_(ustawienia)
    , teraz_(std::move(teraz))
{
}

Platform::Settings& ListaZaufanych::ustawienia() const
{
    return ustawienia_ ? *ustawienia_ : Platform::settings();
}

QList<ListaZaufanych::Pozycja> ListaZaufanych::wszystkie() const
{
    const auto stored = ustawienia().value(kluczUstawien);
    if (!stored || stored->typeId() != QMetaType::QByteArray)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(stored->toByteArray());
    if (!document.isArray())
        return {};
    QList<Pozycja> pozycje;
    for (const QJsonValue& value : document.array()) {
        auto pozycja = pozycjaZ(value);
        // One bad entry voids the list: nine good ones and one without a date give none, not nine.
        if (!pozycja)
            return {};
        pozycje.append(std::move(*pozycja));
    }
    std::ranges::stable_sort(
        pozycje, [](const Pozycja& a, const Pozycja& b) { return a.dodano > b.dodano; });
    return pozycje;
}

bool ListaZaufanych::zaufany(const QString& szukany) const
{
    // An empty key is not trusted even if the stored list holds one.
    if (szukany.isEmpty())
        return false;
    const QList<Pozycja> pozycje = wszystkie();
    return std::ranges::any_of(
        pozycje, [&](const Pozycja& pozycja) { return pozycja.klucz == szukany; });
}

void ListaZaufanych::dodaj(const QString& nowy, const QString& opis)
{
    if (nowy.isEmpty())
        return;
    QList<Pozycja> pozycje = wszystkie();
    // Every entry with this key goes before the new one is appended, so the key occurs once and
    // carries a new date.
    pozycje.removeIf([&](const Pozycja& pozycja) { return pozycja.klucz == nowy; });
    pozycje.append({ nowy, opis, teraz_ ? teraz_() : QDateTime::currentDateTimeUtc() });
    zapisz(pozycje);
}

void ListaZaufanych::usun(const QString& usuwany)
{
    QList<Pozycja> pozycje = wszystkie();
    // An unknown key removes nothing, yet the list is still written back.
    pozycje.removeIf([&](const Pozycja& pozycja) { return pozycja.klucz == usuwany; });
    zapisz(pozycje);
}

void ListaZaufanych::wyczysc()
{
    ustawienia().remove(kluczUstawien);
}

QString ListaZaufanych::kluczRozszerzenia(const QString& identyfikator)
{
    // The prefix marks the key as an extension's: "abc" gives "rozszerzenie:abc".
    return QStringLiteral("rozszerzenie:") + identyfikator;
}

void ListaZaufanych::zapisz(const QList<Pozycja>& pozycje)
{
    // Field names and types must match what pozycjaZ demands, the date being a number; a mismatch
    // would make the whole list read as empty.
    QJsonArray array;
    for (const Pozycja& pozycja : pozycje)
        array.append(QJsonObject { { QLatin1String("klucz"), pozycja.klucz },
            { QLatin1String("opis"), pozycja.opis },
            { QLatin1String("dodano"), referenceSecondsOf(pozycja.dodano) } });
    ustawienia().setValue(kluczUstawien, QJsonDocument(array).toJson(QJsonDocument::Compact));
}
