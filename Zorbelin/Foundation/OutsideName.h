#pragma once

#include <QByteArrayView>
#include <QString>

// A name that came from the disk or another program, as a person should read it. The bytes
// of a name need not be UTF-8, and a name may carry direction controls; shown as decoded,
// two different names could look the same, or one could turn itself around.
namespace OutsideName
{

// The name's bytes as UTF-8, each byte that is no part of a well-formed UTF-8 sequence
// written "\xNN" as file managers write it, so no two names read alike where a
// replacement character would have merged them.
QString fromBytes(QByteArrayView bytes);

// The usual short name of a direction control ("RLO" for U+202E), or nullptr for any other
// character.
const char* directionControlName(char16_t c);

// Every direction control shown by its short name ("⟨RLO⟩"): a name that reverses itself
// would read as something it is not, and an override would turn around what follows it.
QString withVisibleDirectionControls(const QString& text);

} // namespace OutsideName
