#include "Services/Protection/SilnikRegul.h"

#include <cstring>
#include <memory>
#include <mutex>

#include <yara.h>

// A scanner as the engine holds it: libyara's own, and where its matches go.
struct SilnikRegul::Skaner {
    YR_SCANNER* yara = nullptr;
    Wywolanie wywolanie = nullptr;
    void* kontekst = nullptr;
};

namespace
{

SilnikRegul::Kompilator* nasz(YR_COMPILER* kompilator)
{
    return reinterpret_cast<SilnikRegul::Kompilator*>(kompilator);
}
YR_COMPILER* yary(SilnikRegul::Kompilator* kompilator)
{
    return reinterpret_cast<YR_COMPILER*>(kompilator);
}
YR_RULES* yary(SilnikRegul::Reguly* reguly)
{
    return reinterpret_cast<YR_RULES*>(reguly);
}

// Only matching rules are passed on. A string with more matches than the engine keeps would
// leave the rules' verdict on the file incomplete: that file's scan fails instead of
// passing for a whole one.
int wywolanieYary(YR_SCAN_CONTEXT*, int komunikat, void* dane, void* kontekst)
{
    const auto* skaner = static_cast<const SilnikRegul::Skaner*>(kontekst);
    if (komunikat == CALLBACK_MSG_TOO_MANY_MATCHES)
        return CALLBACK_ERROR;
    if (komunikat == CALLBACK_MSG_RULE_MATCHING && skaner->wywolanie)
        skaner->wywolanie(static_cast<const SilnikRegul::Regula*>(dane), skaner->kontekst);
    return CALLBACK_CONTINUE;
}

class Libyara : public SilnikRegul
{
public:
    int utworzKompilator(Kompilator** kompilator) override
    {
        YR_COMPILER* yara = nullptr;
        const int status = yr_compiler_create(&yara);
        // Without a callback an include is a compile error: the engine's own would open any
        // path the rules name, and wait on a FIFO for good.
        if (status == ERROR_SUCCESS && yara)
            yr_compiler_set_include_callback(yara, nullptr, nullptr, nullptr);
        *kompilator = nasz(yara);
        return status;
    }
    int dodajZrodlo(Kompilator* kompilator, const char* tekst) override
    {
        // The number of errors, 0 when the text compiled.
        return yr_compiler_add_string(yary(kompilator), tekst, nullptr);
    }
    Reguly* zbudujReguly(Kompilator* kompilator) override
    {
        YR_RULES* reguly = nullptr;
        if (yr_compiler_get_rules(yary(kompilator), &reguly) != ERROR_SUCCESS)
            return nullptr;
        return reinterpret_cast<Reguly*>(reguly);
    }
    void zniszczKompilator(Kompilator* kompilator) override
    {
        yr_compiler_destroy(yary(kompilator));
    }
    int utworzSkaner(Reguly* reguly, Skaner** skaner) override
    {
        auto nowy = std::make_unique<Skaner>();
        const int status = yr_scanner_create(yary(reguly), &nowy->yara);
        if (status != ERROR_SUCCESS || !nowy->yara) {
            *skaner = nullptr;
            return status != ERROR_SUCCESS ? status : ERROR_INTERNAL_FATAL_ERROR;
        }
        yr_scanner_set_callback(nowy->yara, wywolanieYary, nowy.get());
        *skaner = nowy.release();
        return ERROR_SUCCESS;
    }
    int ustawWywolanie(Skaner* skaner, Wywolanie wywolanie, void* kontekst) override
    {
        skaner->wywolanie = wywolanie;
        skaner->kontekst = kontekst;
        return ERROR_SUCCESS;
    }
    int skanujPamiec(Skaner* skaner, const std::uint8_t* bufor, std::size_t dlugosc) override
    {
        return yr_scanner_scan_mem(skaner->yara, bufor, dlugosc);
    }
    int identyfikatorReguly(
        const Regula* regula, const char** wskaznik, std::size_t* dlugosc) override
    {
        const char* identyfikator = reinterpret_cast<const YR_RULE*>(regula)->identifier;
        if (!identyfikator)
            return ERROR_INTERNAL_FATAL_ERROR;
        *wskaznik = identyfikator;
        *dlugosc = std::strlen(identyfikator);
        return ERROR_SUCCESS;
    }
    void zniszczSkaner(Skaner* skaner) override
    {
        yr_scanner_destroy(skaner->yara);
        delete skaner;
    }
    void zniszczReguly(Reguly* reguly) override { yr_rules_destroy(yary(reguly)); }
};

} // namespace

SilnikRegul& SilnikRegul::libyara()
{
    static Libyara silnik;
    static std::once_flag zainicjowany;
    // Never finalised: other runs may follow until the process ends.
    std::call_once(zainicjowany, [] { yr_initialize(); });
    return silnik;
}
