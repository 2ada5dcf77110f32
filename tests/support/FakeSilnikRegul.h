#pragma once

#include "Services/Protection/SilnikRegul.h"

#include <functional>
#include <optional>
#include <vector>

// libyara with one step made to fail, and a record of what was made and destroyed, so a
// test sees every failure path and that each object goes once, the scanner before its rules.
class FakeSilnikRegul : public SilnikRegul
{
public:
    enum class Krok { utworzKompilator, dodajZrodlo, zbudujReguly, utworzSkaner };
    std::optional<Krok> zawodzi;

    int kompilatorow = 0;
    int zniszczonychKompilatorow = 0;
    int regul = 0;
    int zniszczonychRegul = 0;
    int skanerow = 0;
    int zniszczonychSkanerow = 0;
    // Whether the rules were still there when their scanner went.
    bool skanerPrzedRegulami = true;
    // Called on the scanning thread with each buffer before the engine scans it.
    std::function<void(const std::uint8_t* bufor, std::size_t dlugosc)> przedSkanem;

    int utworzKompilator(Kompilator** kompilator) override
    {
        if (zawodzi == Krok::utworzKompilator) {
            *kompilator = nullptr;
            return 1;
        }
        const int status = real().utworzKompilator(kompilator);
        kompilatorow += *kompilator ? 1 : 0;
        return status;
    }
    int dodajZrodlo(Kompilator* kompilator, const char* tekst) override
    {
        return zawodzi == Krok::dodajZrodlo ? 1 : real().dodajZrodlo(kompilator, tekst);
    }
    Reguly* zbudujReguly(Kompilator* kompilator) override
    {
        if (zawodzi == Krok::zbudujReguly)
            return nullptr;
        Reguly* reguly = real().zbudujReguly(kompilator);
        regul += reguly ? 1 : 0;
        return reguly;
    }
    void zniszczKompilator(Kompilator* kompilator) override
    {
        ++zniszczonychKompilatorow;
        real().zniszczKompilator(kompilator);
    }
    int utworzSkaner(Reguly* reguly, Skaner** skaner) override
    {
        if (zawodzi == Krok::utworzSkaner) {
            *skaner = nullptr;
            return 1;
        }
        const int status = real().utworzSkaner(reguly, skaner);
        skanerow += *skaner ? 1 : 0;
        return status;
    }
    int ustawWywolanie(Skaner* skaner, Wywolanie wywolanie, void* kontekst) override
    {
        return real().ustawWywolanie(skaner, wywolanie, kontekst);
    }
    int skanujPamiec(Skaner* skaner, const std::uint8_t* bufor, std::size_t dlugosc) override
    {
        if (przedSkanem)
            przedSkanem(bufor, dlugosc);
        return real().skanujPamiec(skaner, bufor, dlugosc);
    }
    int identyfikatorReguly(
        const Regula* regula, const char** wskaznik, std::size_t* dlugosc) override
    {
        return real().identyfikatorReguly(regula, wskaznik, dlugosc);
    }
    void zniszczSkaner(Skaner* skaner) override
    {
        ++zniszczonychSkanerow;
        skanerPrzedRegulami = skanerPrzedRegulami && zniszczonychRegul < regul;
        real().zniszczSkaner(skaner);
    }
    void zniszczReguly(Reguly* reguly) override
    {
        ++zniszczonychRegul;
        real().zniszczReguly(reguly);
    }

private:
    static SilnikRegul& real() { return SilnikRegul::libyara(); }
};
