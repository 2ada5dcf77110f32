#pragma once

#include <cstddef>
#include <cstdint>

// The YARA rule engine as the rule scanner uses it: each operation of a run, in the
// engine's own terms (a status of 0 is success), so a test can make any one of them fail.
// Objects are the engine's; whoever creates one destroys it once.
class SilnikRegul
{
public:
    struct Kompilator;
    struct Reguly;
    struct Skaner;
    struct Regula;

    // Called during skanujPamiec, on its thread, once per matching rule.
    using Wywolanie = void (*)(const Regula* regula, void* kontekst);

    virtual ~SilnikRegul() = default;

    virtual int utworzKompilator(Kompilator** kompilator) = 0;
    // The rule text ends with a NUL. It may include no other file.
    virtual int dodajZrodlo(Kompilator* kompilator, const char* tekst) = 0;
    // None when the rules cannot be built; the compiler may go while the rules live on.
    virtual Reguly* zbudujReguly(Kompilator* kompilator) = 0;
    virtual void zniszczKompilator(Kompilator* kompilator) = 0;
    virtual int utworzSkaner(Reguly* reguly, Skaner** skaner) = 0;
    // Stays registered for every later scan of the scanner.
    virtual int ustawWywolanie(Skaner* skaner, Wywolanie wywolanie, void* kontekst) = 0;
    // The buffer is only read, and may go once the call returns. A fault reading it (a mapped
    // file cut short meanwhile) fails the scan. A scanner serves one thread at a time.
    virtual int skanujPamiec(Skaner* skaner, const std::uint8_t* bufor, std::size_t dlugosc) = 0;
    // The bytes stay valid until the matching call returns.
    virtual int identyfikatorReguly(
        const Regula* regula, const char** wskaznik, std::size_t* dlugosc)
        = 0;
    virtual void zniszczSkaner(Skaner* skaner) = 0;
    virtual void zniszczReguly(Reguly* reguly) = 0;

    // libyara, initialised once for the whole process on first use.
    static SilnikRegul& libyara();
};
