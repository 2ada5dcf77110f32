/*
 * Checks the language choice in two steps: first as a function of the two environment strings
 * alone, then as the installation into the running application, which changes the process-wide
 * default locale.
 */
#include "App/AppLanguage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace
{

TEST(AppLanguageTest, PolishUnlessAnotherLanguageIsChosenOnPurpose)
{
    // LC_ALL outranks LANG even when it names no language, so POSIX over de_DE still gives Polish.
    const struct {
        const char* lcAll;
        const char* lang;
        QLocale::Language expected;
    } cases[] = {
        { "", "", QLocale::Polish },
        { "", "C", QLocale::Polish },
        { "", "C.UTF-8", QLocale::Polish },
        { "POSIX", "de_DE.UTF-8", QLocale::Polish },
        { "", "pl_PL.UTF-8", QLocale::Polish },
        { "", "de_DE.UTF-8", QLocale::German },
        { "fr_FR.UTF-8", "de_DE.UTF-8", QLocale::French },
        { "", "xx_YY", QLocale::Polish },
        { "", "de_DE@euro", QLocale::German },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppLanguage::chooseLocale(c.lcAll, c.lang).language(), c.expected)
            << c.lcAll << " / " << c.lang;
}

TEST(AppLanguageTest, QtsOwnPanelTextsBecomePolish)
{
    qputenv("LC_ALL", "");
    qputenv("LANG", "");
    // A default-constructed QLocale copies the current default, which is put back at the end for
    // later tests.
    const QLocale before;
    ASSERT_TRUE(AppLanguage::install(*QCoreApplication::instance()))
        << "install qt6-translations-l10n";
    EXPECT_EQ(QLocale().language(), QLocale::Polish);
    // An untranslated text comes back as its source, so any difference proves that Qt's catalogue
    // was loaded.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    QLocale::setDefault(before);
}

} // namespace
