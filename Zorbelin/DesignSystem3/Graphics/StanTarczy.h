#pragma once

#include <QColor>
#include <QString>

#include <array>

// The state of the protection check that the shield shows.
enum class StanTarczy { spoczynek, sprawdzanie, czysto, znaleziono };

namespace OV3TarczaStyle
{

// Light, middle and dark colour of the shield in a state.
std::array<QColor, 3> kolory(StanTarczy stan);
// The symbol inside the shield.
QString symbol(StanTarczy stan);
// What the shield says to accessibility.
QString etykieta(StanTarczy stan);
// A check has given its answer (found something or nothing).
bool jestWynikiem(StanTarczy stan);

} // namespace OV3TarczaStyle
