// What the protection screen does to a finding once the user has confirmed it: the moves to
// the Trash, the switching off, and the toasts that report them.

#include "Views3/Screens/Protection/OchronaScreenState.h"

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Foundation/MainThread.h"
#include "Platform/Paths.h"

#include <QFileInfo>

namespace
{

// The answer of a move or a switch, always posted, also when it ended before the
// continuation was attached.
template <typename T, typename Then> void poOdpowiedzi(QFuture<T> future, Then then)
{
    future.then([then = std::move(then)](T wynik) mutable {
        onMainThread([then = std::move(then), wynik = std::move(wynik)]() mutable {
            then(std::move(wynik));
        });
    });
}

} // namespace

OchronaScreenState::Akcja OchronaScreenState::akcja()
{
    return { services_, QPointer<OchronaScreenState>(this) };
}

void OchronaScreenState::pokaz(
    const Akcja& akcja, const QString& tytul, const QString& tresc, bool porazka)
{
    if (!akcja.services.toasts)
        return;
    OV3ToastItem toast(tytul, tresc);
    if (porazka)
        toast.outcome = OV3ToastItem::Outcome::failure;
    akcja.services.toasts->show(std::move(toast));
}

bool OchronaScreenState::bezpiecznyDoUsuniecia(const QString& sciezka)
{
    static const QStringList systemowe { QStringLiteral("/System/"), QStringLiteral("/usr/"),
        QStringLiteral("/bin/"), QStringLiteral("/sbin/"), QStringLiteral("/Library/Apple/"),
        QStringLiteral("/private/var/db/"), QStringLiteral("/Applications/Safari.app") };
    for (const QString& poczatek : systemowe) {
        if (sciezka.startsWith(poczatek))
            return false;
    }
    return sciezka.size() > 1;
}

void OchronaScreenState::usunPlik(const TrafienieRegul& trafienie, std::function<void()> potem)
{
    usunPlik(akcja(), trafienie, std::move(potem));
}

void OchronaScreenState::usunPlik(
    const Akcja& akcja, const TrafienieRegul& trafienie, std::function<void()> potem)
{
    const QString cel = sciezkaWlasciciela(trafienie.sciezka);
    const auto dalej = [potem] {
        if (potem)
            potem();
    };
    if (!bezpiecznyDoUsuniecia(Platform::paths().withoutSystemRoot(cel))) {
        pokaz(akcja, QStringLiteral("Tego nie usunę"),
            QStringLiteral("To część systemu macOS. System pilnuje jej sam."), true);
        onMainThread(dalej);
        return;
    }
    // Moved by its bytes: the name need not be valid UTF-8.
    const QByteArray bajty = sciezkaWlascicielaBajty(trafienie.sciezkaSurowa);
    poOdpowiedzi(akcja.services.recycleBajty(bajty), [akcja, cel, dalej](bool przeniesiono) {
        if (!przeniesiono) {
            pokaz(akcja, QStringLiteral("Nie udało się przenieść do Kosza"),
                QStringLiteral("Zamknij ten program, jeśli jest otwarty, i spróbuj jeszcze raz."),
                true);
            dalej();
            return;
        }
        if (OchronaScreenState* state = akcja.self) {
            state->trafieniaPlikow_.removeIf(
                [&cel](const TrafienieRegul& t) { return sciezkaWlasciciela(t.sciezka) == cel; });
            state->stany_[Etap::pliki] = StanEtapu::gotowe(state->trafieniaPlikow_.size());
            Q_EMIT state->listyChanged();
            Q_EMIT state->changed();
        }
        pokaz(akcja, QStringLiteral("Przeniesiono do Kosza"), QFileInfo(cel).fileName());
        dalej();
    });
}

void OchronaScreenState::usunWszystkiePliki()
{
    // The hits as they are when the user confirms.
    usunOd(akcja(), trafieniaPlikow_, 0);
}

// One hit finished before the next starts.
void OchronaScreenState::usunOd(
    const Akcja& akcja, const QList<TrafienieRegul>& trafienia, qsizetype od)
{
    if (od >= trafienia.size())
        return;
    usunPlik(akcja, trafienia[od], [akcja, trafienia, od] { usunOd(akcja, trafienia, od + 1); });
}
