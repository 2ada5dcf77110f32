#pragma once

#include "Platform/Descriptor.h"
#include "Services/Protection/SilnikRegul.h"

#include <QStringList>
#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// The rule scan's own threads, each with a scanner of its own over the one compiled rule
// set (the engine's scanners serve one thread at a time). A file handed over is scanned only
// as far as its listing gave, so one that grew adds nothing: a small one read into the
// thread's own buffer, a large one mapped, so that a run holds at most a small buffer per
// thread; a mapped file cut short meanwhile fails its scan instead of bringing the run down.
// Whoever hands files over waits for each one's result, in any order it likes, or for room
// among the files it has handed over and not yet seen scanned.
class PulaSkanerow
{
public:
    // One file on its way through a scanner. It stays where it is until its result is in.
    struct Plik {
        Platform::Descriptor deskryptor;
        qint64 rozmiar = 0;
        // Filled in by the thread that scanned it.
        bool przeskanowany = false;
        QStringList reguly;

    private:
        friend class PulaSkanerow;
        bool gotowy = false;
    };

    // The threads a run scans on: one per core the process may use.
    static int watkowDlaRuny();

    // The pool with `watkow` scanners, none when the engine cannot make one of them (those
    // made are destroyed again). The rules must outlive the pool.
    static std::unique_ptr<PulaSkanerow> utworz(
        SilnikRegul& silnik, SilnikRegul::Reguly* reguly, int watkow);
    // Waits for the files handed over, then destroys the scanners.
    ~PulaSkanerow();

    PulaSkanerow(const PulaSkanerow&) = delete;
    PulaSkanerow& operator=(const PulaSkanerow&) = delete;

    int watkow() const { return int(skanery_.size()); }
    void zlec(Plik& plik);
    bool gotowy(const Plik& plik);
    void czekaj(const Plik& plik);
    // Waits until fewer than `najwiecej` of the files handed over are still waiting for or in
    // a scanner.
    void czekajNaMiejsce(std::size_t najwiecej);

private:
    // What one thread's scanner reports into: the rule names of the file being scanned.
    struct Stanowisko {
        PulaSkanerow* pula = nullptr;
        SilnikRegul::Skaner* skaner = nullptr;
        QStringList nazwy;
    };

    explicit PulaSkanerow(SilnikRegul& silnik);
    static void trafienie(const SilnikRegul::Regula* regula, void* kontekst);
    void pracuj(Stanowisko& stanowisko);
    void skanuj(Stanowisko& stanowisko, Plik& plik);

    SilnikRegul& silnik_;
    std::vector<std::unique_ptr<Stanowisko>> skanery_;
    std::mutex zamek_;
    std::condition_variable jestPraca_;
    std::condition_variable jestWynik_;
    std::deque<Plik*> kolejka_;
    std::size_t wToku_ = 0;
    bool koniec_ = false;
    QThreadPool watki_;
};
