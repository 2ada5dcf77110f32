/*
 * Checks the rules behind an update download: which addresses may be fetched, what file name the
 * image gets, and what the user reads when the transfer fails. Each test walks a table of inputs
 * and prints the one that failed. The failure test chains two functions, since the code that
 * urlErrorCode returns is what opis turns into text.
 */
#include "Services/Updates/UpdateDownloadRules.h"

#include <gtest/gtest.h>

using Platform::HttpTransportError;

TEST(UpdateDownloadRules, OnlyHttpsOnTheDownloadHostOrItsSubdomainsIsAllowed)
{
    const QString domain = QStringLiteral("download.orvelune.pl");
    // The dot before the domain matters: eu.download.orvelune.pl is a subdomain, while
    // evildownload.orvelune.pl merely ends in the same letters. The port plays no part, and the
    // scheme may be in capitals.
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        { "https://download.orvelune.pl/Zorbelin.dmg", true },
        { "HTTPS://download.orvelune.pl/Zorbelin.dmg", true },
        { "https://eu.download.orvelune.pl/Zorbelin.dmg", true },
        { "https://download.orvelune.pl:8443/Zorbelin.dmg", true },
        { "http://download.orvelune.pl/Zorbelin.dmg", false },
        { "https://evildownload.orvelune.pl/Zorbelin.dmg", false },
        { "https://download.orvelune.pl.evil.test/Zorbelin.dmg", false },
        { "https://localhost/Zorbelin.dmg", false },
        { "file:///tmp/Zorbelin.dmg", false },
        { "https:///Zorbelin.dmg", false },
    };
    for (const auto& sample : cases)
        EXPECT_EQ(UpdateDownloadRules::isAllowed(QUrl(QString::fromUtf8(sample.url)), domain),
            sample.allowed)
            << sample.url;
    EXPECT_FALSE(UpdateDownloadRules::isAllowed(
        QUrl(QStringLiteral("https://download.orvelune.pl/a.dmg")), QString()));
}

TEST(UpdateDownloadRules, TheImageNameIsOneDecodedComponentOfTheAddress)
{
    // Decoding comes before the cut at the last slash: ..%2F..%2Fescape.dmg becomes
    // ../../escape.dmg and leaves escape.dmg. A name that comes out empty, as two dots or as a NUL
    // falls back to Zorbelin.dmg.
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        { "https://d.test/releases/Zorbelin-3.5.0.dmg", "Zorbelin-3.5.0.dmg" },
        { "https://d.test/Zorbelin%203.5.dmg?token=1", "Zorbelin 3.5.dmg" },
        // A slash written encoded splits the name there, so it never leads out of the folder.
        { "https://d.test/..%2F..%2Fescape.dmg", "escape.dmg" },
        { "https://d.test/%2E%2E", "Zorbelin.dmg" },
        { "https://d.test/releases/", "Zorbelin.dmg" },
        { "https://d.test", "Zorbelin.dmg" },
        { "https://d.test/%00", "Zorbelin.dmg" },
    };
    for (const auto& sample : cases)
        EXPECT_EQ(UpdateDownloadRules::imageName(QUrl(QString::fromUtf8(sample.url))),
            QString::fromUtf8(sample.name))
            << sample.url;
}

TEST(UpdateDownloadRules, EachTransportFailureReadsAsItsUrlLoadingError)
{
    const struct {
        HttpTransportError error;
        // Empty when the failure has no code of its own; opis then gives the general download
        // text.
        std::optional<int> code;
        const char* text;
    } cases[] = {
        { HttpTransportError::Offline, -1005, "Brak połączenia z internetem." },
        { HttpTransportError::TimedOut, -1001, "Serwer nie odpowiada. Spróbuj ponownie." },
        { HttpTransportError::Cancelled, -999, "" },
        { HttpTransportError::CannotReachHost, -1004, "Nie udało się pobrać aktualizacji." },
        { HttpTransportError::Other, std::nullopt, "Nie udało się pobrać aktualizacji." },
    };
    for (const auto& sample : cases) {
        const std::optional<int> code = UpdateDownloadRules::urlErrorCode(sample.error);
        EXPECT_EQ(code, sample.code) << int(sample.error);
        EXPECT_EQ(UpdateDownloadRules::opis(code), QString::fromUtf8(sample.text))
            << int(sample.error);
    }
    // Codes that the table does not produce: -1009 reads the same as -1005, and -1200 gets the
    // general text.
    EXPECT_EQ(UpdateDownloadRules::opis(-1009), QStringLiteral("Brak połączenia z internetem."));
    EXPECT_EQ(
        UpdateDownloadRules::opis(-1200), QStringLiteral("Nie udało się pobrać aktualizacji."));
}
