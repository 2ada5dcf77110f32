/*
 * Checks the wording of the question asked before files are deleted, and the single-size text that
 * goes into its title. The size tests pass their locale explicitly, while OVConfirmCopy::make is
 * given none, so its tests set the default locale first and put it back at the end. The title,
 * message and button label are then compared as the user would read them.
 */
#include "Foundation/OVConfirmCopy.h"
#include "Foundation/ByteCountText.h"

#include <gtest/gtest.h>

// Bytes and kilobytes have no fraction, megabytes up to one digit and gigabytes up to two. The
// unit is settled after rounding: 999'996'000'000 bytes are 999,996 GB, which round to 1000,00 GB
// and so become 1 TB. Zero is written in kilobytes, not bytes.
TEST(ByteCountText, WritesDecimalUnitsWithTheirFractionDigits)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        { 0, "0 KB" },
        { 1, "1 bajt" },
        { 3, "3 bajty" },
        { 999, "999 bajtów" },
        { 1000, "1 KB" },
        { 1499, "1 KB" },
        { 999'499, "999 KB" },
        { 999'500, "1 MB" }, // rounding to 1000 KB moves up a unit
        { 1'250'000, "1,3 MB" },
        { 2'000'000, "2 MB" }, // no trailing ",0"
        { 1'234'567'890, "1,23 GB" },
        { 999'996'000'000, "1 TB" },
        { 5'000'000'000'000'000, "5000 TB" }, // never petabytes
        { -2'500'000, "-2,5 MB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OV3::Format::fileSize(c.bytes, polish), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(ByteCountText, DecimalSeparatorFollowsTheLocale)
{
    EXPECT_EQ(OV3::Format::fileSize(1'250'000, QLocale(QLocale::English, QLocale::UnitedStates)),
        "1.3 MB");
}

TEST(OVConfirmCopy, NounFollowsThePolishPluralWithPlainDigits)
{
    // The default locale belongs to the whole process, so it has to be reset below before other
    // tests run.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const struct {
        qint64 count;
        const char* noun;
    } cases[] = {
        { 1, "plik" },
        { 2, "pliki" },
        { 4, "pliki" },
        { 22, "pliki" },
        { 104, "pliki" },
        { 0, "plików" },
        { 5, "plików" },
        { 11, "plików" },
        { 12, "plików" },
        { 14, "plików" },
        { 21, "plików" },
        { 112, "plików" },
        { 114, "plików" },
        { -3, "plików" },
        { 1250, "plików" },
    };
    for (const auto& c : cases) {
        const auto copy = OVConfirmCopy::make(c.count, 1000, false, false);
        // The number is written without grouping, so 1250 stays "1250", unlike the counts from
        // ov3Plural.
        const QString expected = QStringLiteral("Przenieść %1 %2 (1 KB) do Kosza?")
                                     .arg(QString::number(c.count), QString::fromUtf8(c.noun));
        EXPECT_EQ(copy.title, expected) << c.count;
    }
    QLocale::setDefault(QLocale::c());
}

TEST(OVConfirmCopy, PermanentWordingWinsOverMixed)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // Both flags are set here. The first stands for permanent deletion and decides the title, the
    // message and the button, so nothing in the text may still speak of moving files to the Trash.
    const auto hard = OVConfirmCopy::make(3, 0, true, true);
    EXPECT_EQ(hard.title, QStringLiteral("Usunąć trwale 3 pliki (0 KB)?"));
    EXPECT_EQ(hard.message,
        QStringLiteral("Te pliki zostaną usunięte TRWALE i NIE da się ich przywrócić - "
                       "opróżnienie Kosza jest nieodwracalne."));
    EXPECT_EQ(hard.confirmLabel, QStringLiteral("Usuń trwale"));

    // The second flag alone changes just the message, by putting a warning in front; the title and
    // the button stay those of an ordinary move to the Trash. Only the start of the message is
    // compared.
    const auto mixed = OVConfirmCopy::make(2, 2'000'000, false, true);
    EXPECT_EQ(mixed.title, QStringLiteral("Przenieść 2 pliki (2 MB) do Kosza?"));
    EXPECT_TRUE(
        mixed.message.startsWith(QStringLiteral("Uwaga: zaznaczyłeś też opróżnienie Kosza - ")));
    EXPECT_EQ(mixed.confirmLabel, QStringLiteral("Przenieś do Kosza"));

    const auto plain = OVConfirmCopy::make(1, 1'250'000, false, false);
    EXPECT_EQ(plain.title, QStringLiteral("Przenieść 1 plik (1,3 MB) do Kosza?"));
    EXPECT_EQ(plain.message, QStringLiteral("Pliki trafią do Kosza - można je przywrócić."));
    QLocale::setDefault(QLocale::c());
}
