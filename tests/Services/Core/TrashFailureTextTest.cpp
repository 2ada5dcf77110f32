/*
 * Checks the Polish text shown to a user when moving something to the trash fails. A helper builds
 * the failed result, and the tests look for the folder's path, the remedy for each problem, and an
 * empty text where there is nothing the user could do.
 */
#include "Services/Core/TrashFailureText.h"

#include <gtest/gtest.h>

using Platform::TrashFailure;
using Platform::TrashFolderProblem;

namespace
{

// The problem matters only for a refused folder; other kinds leave it at its zero value.
Platform::TrashResult failure(TrashFailure kind, TrashFolderProblem problem = {})
{
    // The log text is a recognisable phrase of its own, while the checks look for wording that
    // depends on the kind and the problem.
    Platform::TrashResult result { std::nullopt, QStringLiteral("for the log") };
    result.failure = kind;
    result.folderProblem = problem;
    result.folder = QStringLiteral("/Users/ala/.Trash");
    return result;
}

} // namespace

TEST(TrashFailureText, EveryRefusedTrashNamesTheFolderAndWhatToDo)
{
    struct Case {
        TrashFolderProblem problem;
        const char* remedy;
    };
    const Case cases[] = {
        { TrashFolderProblem::link, "Usuń to dowiązanie" },
        { TrashFolderProblem::notAFolder, "Przenieś lub usuń ten plik" },
        { TrashFolderProblem::otherOwner, "Zmień jego właściciela na siebie" },
        { TrashFolderProblem::writableByOthers, "Odbierz im prawo zapisu" },
        { TrashFolderProblem::unavailable, "Sprawdź, czy masz prawo zapisu" },
        { TrashFolderProblem::immutable, "Zdejmij z niego tę blokadę (chattr -i)" },
        { TrashFolderProblem::notWritable, "Przywróć je sobie (chmod 700)" },
    };
    // Collects the texts so far, so two problems that were described alike would fail.
    QStringList seen;
    for (const Case& c : cases) {
        const QString text
            = TrashFailureText::describe(failure(TrashFailure::trashFolderRefused, c.problem));
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QStringLiteral("(/Users/ala/.Trash)")));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.remedy)));
        EXPECT_FALSE(seen.contains(text));
        seen << text;
    }
}

TEST(TrashFailureText, OnlyCausesTheUserCanMendAreTold)
{
    EXPECT_TRUE(TrashFailureText::describe(failure(TrashFailure::accessDenied))
                    .startsWith(QStringLiteral("System odmówił dostępu")));
    // An empty text stands for "nothing to tell"; comparing with QString() accepts both a null and
    // an empty string.
    for (const TrashFailure kind : { TrashFailure::none, TrashFailure::other })
        EXPECT_EQ(TrashFailureText::describe(failure(kind)), QString());
}
