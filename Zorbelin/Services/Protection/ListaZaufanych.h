#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace Platform
{
class Settings;
}

// The findings the user declared their own, kept in the user defaults as one JSON array and
// read afresh by every query, so every screen and background check sees the same list. No
// operation reports an error: what cannot be read is an empty list, overwritten by the
// next change. Writers belong on the main thread: a change reads, edits and writes the
// whole list, and two writers at once could lose one of their changes.
class ListaZaufanych
{
public:
    struct Pozycja {
        QString klucz;
        QString opis;
        QDateTime dodano;

        bool operator==(const Pozycja&) const = default;
    };

    // The list over the process's user defaults.
    static ListaZaufanych& shared();

    // Over the given store, or the process's user defaults as they stand at each call when
    // none is given; `teraz` dates new entries (the current time when empty).
    explicit ListaZaufanych(
        Platform::Settings* ustawienia = nullptr, std::function<QDateTime()> teraz = {});

    // Newest first; entries of equal dates in their stored order.
    QList<Pozycja> wszystkie() const;
    bool zaufany(const QString& klucz) const;
    // Adds the entry, or replaces the one with the same key; an empty key changes nothing.
    void dodaj(const QString& klucz, const QString& opis);
    void usun(const QString& klucz);
    void wyczysc();

    static QString kluczRozszerzenia(const QString& identyfikator);

private:
    Platform::Settings& ustawienia() const;
    void zapisz(const QList<Pozycja>& pozycje);

    Platform::Settings* ustawienia_;
    std::function<QDateTime()> teraz_;
};
