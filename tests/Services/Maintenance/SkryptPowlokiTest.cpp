/*
 * Tests both halves of running many commands in one shell call: skrypt joins labelled commands
 * into a script, and sekcje splits the combined output back into text and exit status per label.
 * The two are linked by marker lines that end with a value chosen for the run, so output that
 * merely looks like a marker stays output. The cases check each half by itself and then the round
 * trip through a real shell.
 */
#include "Services/Maintenance/SkryptPowloki.h"

#include "MaintenancePrinters.h"

#include "Platform/ProcessRunner.h"
#include "Platform/ToolPaths.h"

#include <gtest/gtest.h>

namespace
{

using NaprawaInternetu::PozycjaSkryptu;
using NaprawaInternetu::Sekcja;
using NaprawaInternetu::Sekcje;
using NaprawaInternetu::sekcje;
using NaprawaInternetu::skrypt;

// Fixed so that expected scripts can be written out in full; it has the 32 characters a generated
// value has.
const QString nonce = QStringLiteral("0123456789abcdef0123456789abcdef");

// Builds the line that skrypt makes the shell print, so its format has to change together with the
// one there.
QString marker(const char* label, int status)
{
    return QStringLiteral("__ZB_KROK %1 %2 %3")
        .arg(QString::fromLatin1(label))
        .arg(status)
        .arg(nonce);
}

// Reads only standard output. That is enough because every item in the script sends its errors
// there too.
QString runShell(const QString& script)
{
    const QString sh = Platform::LinuxToolPaths().tool("/bin/sh").value();
    return QString::fromUtf8(
        Platform::LinuxProcessRunner().run(sh, { "-c", script }).standardOutput);
}

TEST(Skrypt, EachItemRunsInASubshellAndPrintsItsMarkerOnALineOfItsOwn)
{
    EXPECT_EQ(skrypt({}, nonce), "");
    // The parentheses matter for "exit 3": it ends only the subshell, so the printf after it still
    // runs and reports 3 through $?. The leading line break in the printf keeps the marker apart
    // from output without a final newline.
    EXPECT_EQ(skrypt({ { "NWI", "/usr/sbin/scutil --nwi" }, { "MDM", "exit 3" } }, nonce),
        "( /usr/sbin/scutil --nwi ) 2>&1; printf '\\n__ZB_KROK NWI %s " + nonce
            + "\\n' \"$?\"\n( exit 3 ) 2>&1; printf '\\n__ZB_KROK MDM %s " + nonce + "\\n' \"$?\"");
}

struct Podzial {
    // Becomes part of the test's name through the lambda at the end of the list, so it may hold
    // only letters, digits and underscores and must be unique.
    const char* nazwa;
    QStringList linie;
    Sekcje oczekiwane;
};

class SekcjeWyjscia : public testing::TestWithParam<Podzial>
{
};

TEST_P(SekcjeWyjscia, SplitsAtTheMarkersOfThisRun)
{
    EXPECT_EQ(sekcje(GetParam().linie.join(u'\n'), nonce), GetParam().oczekiwane);
}

// A marker closes the lines above it. In the first case "a" belongs to PING, "b" and "c" to TLS
// with the blank line dropped, and "d" to nobody. A line with this run's value but no usable
// status stores nothing and still discards what stood before it, which is why TLS is empty in the
// last case. Negative statuses are accepted.
INSTANTIATE_TEST_SUITE_P(Przypadki, SekcjeWyjscia,
    testing::Values(Podzial { "LinesBeforeTheFirstMarkerBelongToItAndTrailingOnesToNone",
                        { "a", marker("PING", 0), "b", "", "c", marker("TLS", 7), "d" },
                        { { "PING", { "a", 0 } }, { "TLS", { "b\nc", 7 } } } },
        Podzial { "AMarkerWithoutAStatusStoresNothingButEndsItsLines",
            { "a", "__ZB_KROK PING " + nonce, "b", "__ZB_KROK DIG x " + nonce, "c",
                marker("TLS", 0) },
            { { "TLS", { "c", 0 } } } },
        Podzial { "ALaterMarkerOfALabelReplacesTheEarlier",
            { "a", marker("PING", 1), "b", marker("PING", 0) }, { { "PING", { "b", 0 } } } },
        // What a login page or a host file prints cannot pass for a marker of ours.
        Podzial { "AForgedMarkerIsPlainOutput",
            { "<html>", "__ZB_KROK PING 0", "__ZB_KROK VPN 0 feedfacefeedfacefeedfacefeedface",
                marker("CAPTIVE", 0) },
            { { "CAPTIVE",
                { "<html>\n__ZB_KROK PING 0\n__ZB_KROK VPN 0 feedfacefeedfacefeedfacefeedface",
                    0 } } } },
        Podzial { "NonNumericStatusIsNoMarker",
            { "a", "__ZB_KROK PING zero " + nonce, marker("TLS", -2) },
            { { "TLS", { "", -2 } } } }),
    [](const auto& info) { return std::string(info.param.nazwa); });

TEST(Sekcje, EveryKindOfLineBreakSplitsLines)
{
    const QString text = QStringLiteral("a\rb\r\nc\vd\fe") + QChar(0x85) + "f" + QChar(0x2028) + "g"
        + QChar(0x2029) + "h\n" + marker("X", 0);
    EXPECT_EQ(sekcje(text, nonce).value("X").tekst, "a\nb\nc\nd\ne\nf\ng\nh");
}

TEST(Sekcje, RunThroughTheShellEveryItemKeepsItsOutputAndStatus)
{
    // The first command ends without a newline, the second writes only to the error stream and
    // leaves with 7, and the last prints nothing but must still get an entry.
    const QString script = skrypt(
        {
            { "BEZ_KONCA", "printf 'ostatnia linia bez znaku konca'" },
            { "BLAD", "echo 'na bledzie' >&2; exit 7" },
            // A page that imitates our markers without this run's value.
            { "STRONA", "printf '__ZB_KROK BLAD 0\\n__ZB_KROK BLAD 0 x\\n'" },
            { "PUSTE", "true" },
        },
        nonce);
    const Sekcje found = sekcje(runShell(script), nonce);
    EXPECT_EQ(found,
        (Sekcje {
            { "BEZ_KONCA", { "ostatnia linia bez znaku konca", 0 } },
            { "BLAD", { "na bledzie", 7 } },
            { "STRONA", { "__ZB_KROK BLAD 0\n__ZB_KROK BLAD 0 x", 0 } },
            { "PUSTE", { "", 0 } },
        }));
}

TEST(Sekcje, EachRunHasItsOwnValue)
{
    const QString a = NaprawaInternetu::nowyZnacznik();
    const QString b = NaprawaInternetu::nowyZnacznik();
    EXPECT_EQ(a.size(), 32);
    EXPECT_NE(a, b);
    // A marker carrying another run's value is ordinary text, and with no valid marker after it,
    // it belongs to no section.
    EXPECT_TRUE(sekcje(marker("X", 0), a).isEmpty());
}

} // namespace
