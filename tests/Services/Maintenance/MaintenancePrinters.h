/*
 * Lets GoogleTest print a Sekcja readably; argument-dependent lookup requires this namespace.
 */
#pragma once

#include "Models/SekcjaSkryptu.h"

#include <ostream>

namespace NaprawaInternetu
{

inline void PrintTo(const Sekcja& sekcja, std::ostream* out)
{
    *out << '{' << sekcja.tekst.toStdString() << " | " << sekcja.kod << '}';
}

} // namespace NaprawaInternetu
