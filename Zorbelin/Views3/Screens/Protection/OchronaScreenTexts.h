#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"
#include "Views3/Screens/Protection/OchronaScreenState.h"

#include <QColor>
#include <QString>

#include <optional>

// The words and looks of the protection screen, read from its state: the hero's texts, the
// stage tiles, the known-items footer. Pure, so tests read them as tables.
namespace OchronaScreenTexts
{

QString tytul(const OchronaScreenState& state);
QString podtytul(const OchronaScreenState& state);
// Empty without an available file scan.
QString podsumowanieLiczb(const std::optional<WynikSkanuRegul>& wynik);

struct Kafel {
    QString tytul;
    QString symbol;
    OV3::IconStyle styl;
    // Shown in a tile waiting before the first check.
    QString czekaStart;
};
Kafel kafel(OchronaScreenState::Etap etap);

struct Status {
    QString tekst;
    // The label's symbol; none for plain text.
    std::optional<QString> symbol;
    bool pogrubiony = false;
    QColor kolor;
    // A running stage shows the small spinner before its text.
    bool trwa = false;
    // Under the findings' count, the part of the stage that was not checked.
    QString dopisek {};
};
Status statusKafla(OchronaScreenState::Etap etap, const OchronaScreenState::StanEtapu& stan,
    OchronaScreenState::Faza faza, qint64 postepPlikow);

// "1 pozycję oznaczyłeś jako swoje…"
QString stopka(qint64 pominietych);

} // namespace OchronaScreenTexts
