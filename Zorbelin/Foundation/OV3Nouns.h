#pragma once

#include <QStringView>

// The three Polish forms of a counted noun, in the order ov3Plural and ov3PluralForm take
// them: after 1, after 2 to 4 (but not 12 to 14), and otherwise.
struct OV3Noun {
    QStringView one;
    QStringView few;
    QStringView many;
};

namespace OV3Nouns
{

// "1 plik", "3 pliki", "5 plików".
inline constexpr OV3Noun files { u"plik", u"pliki", u"plików" };
// The genitive, as in "3 plików nie udało się przenieść": "1 pliku", "3 plików".
inline constexpr OV3Noun filesGenitive { u"pliku", u"plików", u"plików" };

} // namespace OV3Nouns
