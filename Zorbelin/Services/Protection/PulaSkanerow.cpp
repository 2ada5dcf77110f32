#include "Services/Protection/PulaSkanerow.h"

#include "Services/Core/ContentReader.h"

#include <QThread>

#include <algorithm>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// What the engine is handed for a file with nothing in it.
const std::uint8_t pustyPlik[1] {};

// The engine keeps its matches per rule set and thread, for so many threads at most.
constexpr int najwiecejWatkow = 16;

// Files up to this size are read into the thread's one buffer, which is then used again and
// costs no page faults; larger ones are mapped, so what a run holds stays bounded.
constexpr qint64 najwiecejCzytanych = 4LL << 20;

} // namespace

int PulaSkanerow::watkowDlaRuny()
{
    return std::clamp(QThread::idealThreadCount(), 1, najwiecejWatkow);
}

PulaSkanerow::PulaSkanerow(SilnikRegul& silnik)
    : silnik_(silnik)
{
}

std::unique_ptr<PulaSkanerow> PulaSkanerow::utworz(
    SilnikRegul& silnik, SilnikRegul::Reguly* reguly, int watkow)
{
    std::unique_ptr<PulaSkanerow> pula(new PulaSkanerow(silnik));
    for (int i = 0; i < std::max(watkow, 1); ++i) {
        auto stanowisko = std::make_unique<Stanowisko>();
        stanowisko->pula = pula.get();
        if (silnik.utworzSkaner(reguly, &stanowisko->skaner) != 0 || !stanowisko->skaner)
            return nullptr;
        // The status of the registration is not the run's to judge.
        silnik.ustawWywolanie(stanowisko->skaner, trafienie, stanowisko.get());
        pula->skanery_.push_back(std::move(stanowisko));
    }
    pula->watki_.setMaxThreadCount(pula->watkow());
    for (const auto& stanowisko : pula->skanery_) {
        Stanowisko* moje = stanowisko.get();
        PulaSkanerow* ta = pula.get();
        pula->watki_.start([ta, moje] { ta->pracuj(*moje); });
    }
    return pula;
}

PulaSkanerow::~PulaSkanerow()
{
    {
        const std::lock_guard zamkniety(zamek_);
        koniec_ = true;
    }
    jestPraca_.notify_all();
    watki_.waitForDone();
    for (const auto& stanowisko : skanery_) {
        if (stanowisko->skaner)
            silnik_.zniszczSkaner(stanowisko->skaner);
    }
}

void PulaSkanerow::zlec(Plik& plik)
{
    {
        const std::lock_guard zamkniety(zamek_);
        kolejka_.push_back(&plik);
        ++wToku_;
    }
    jestPraca_.notify_one();
}

bool PulaSkanerow::gotowy(const Plik& plik)
{
    const std::lock_guard zamkniety(zamek_);
    return plik.gotowy;
}

void PulaSkanerow::czekaj(const Plik& plik)
{
    std::unique_lock zamkniety(zamek_);
    jestWynik_.wait(zamkniety, [&plik] { return plik.gotowy; });
}

void PulaSkanerow::czekajNaMiejsce(std::size_t najwiecej)
{
    std::unique_lock zamkniety(zamek_);
    jestWynik_.wait(zamkniety, [this, najwiecej] { return wToku_ < najwiecej; });
}

void PulaSkanerow::trafienie(const SilnikRegul::Regula* regula, void* kontekst)
{
    if (!regula || !kontekst)
        return;
    auto* stanowisko = static_cast<Stanowisko*>(kontekst);
    const char* wskaznik = nullptr;
    std::size_t dlugosc = 0;
    if (stanowisko->pula->silnik_.identyfikatorReguly(regula, &wskaznik, &dlugosc) != 0
        || !wskaznik)
        return;
    stanowisko->nazwy.append(QString::fromUtf8(wskaznik, qsizetype(dlugosc)));
}

void PulaSkanerow::pracuj(Stanowisko& stanowisko)
{
    for (;;) {
        Plik* plik = nullptr;
        {
            std::unique_lock zamkniety(zamek_);
            jestPraca_.wait(zamkniety, [this] { return koniec_ || !kolejka_.empty(); });
            if (kolejka_.empty())
                return;
            plik = kolejka_.front();
            kolejka_.pop_front();
        }
        skanuj(stanowisko, *plik);
        {
            const std::lock_guard zamkniety(zamek_);
            plik->gotowy = true;
            --wToku_;
        }
        jestWynik_.notify_all();
    }
}

void PulaSkanerow::skanuj(Stanowisko& stanowisko, Plik& plik)
{
    const Platform::Descriptor deskryptor = std::move(plik.deskryptor);
    struct stat stan {
    };
    if (!deskryptor || ::fstat(deskryptor.get(), &stan) != 0)
        return;
    // Never beyond the size it was listed with, nor beyond its end now.
    qint64 dlugosc = std::min<qint64>(plik.rozmiar, stan.st_size);
    const std::uint8_t* dane = pustyPlik;
    void* mapa = MAP_FAILED;
    if (dlugosc > najwiecejCzytanych) {
        mapa = ::mmap(nullptr, std::size_t(dlugosc), PROT_READ, MAP_PRIVATE, deskryptor.get(), 0);
        if (mapa == MAP_FAILED)
            return;
        dane = static_cast<const std::uint8_t*>(mapa);
    } else if (dlugosc > 0) {
        char* bufor = ContentReader::threadBuffer(0, dlugosc);
        // The walk read the first bytes already.
        if (::lseek(deskryptor.get(), 0, SEEK_SET) != 0)
            return;
        dlugosc = ContentReader::readFull(deskryptor.get(), bufor, dlugosc, QByteArray());
        if (dlugosc < 0)
            return;
        dane = reinterpret_cast<const std::uint8_t*>(bufor);
    }
    stanowisko.nazwy.clear();
    const int status
        = silnik_.skanujPamiec(stanowisko.skaner, dane, std::size_t(std::max<qint64>(dlugosc, 0)));
    if (mapa != MAP_FAILED)
        ::munmap(mapa, std::size_t(dlugosc));
    // Matches a failed scan did report stand on a verdict the rules never finished.
    if (status != 0)
        return;
    plik.przeskanowany = true;
    plik.reguly = std::move(stanowisko.nazwy);
}
