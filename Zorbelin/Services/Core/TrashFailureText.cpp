/*
 * Turns a failed move to the Trash into Polish text that says why it failed and what to do. The
 * kind of failure is looked at first; a refused Trash folder then gets its text by the folder's
 * problem, with its path put in. An empty string means there is no advice to show.
 */
#include "Services/Core/TrashFailureText.h"

namespace TrashFailureText
{

namespace
{

QString refusedFolderText(Platform::TrashFolderProblem problem, const QString& folder)
{
    using Platform::TrashFolderProblem;
    // Starts with a space and ends without one, so it fits right after a noun: for the folder
    // /home/a/Trash the link text begins "Kosz (/home/a/Trash) jest".
    const QString named = QStringLiteral(" (") + folder + u')';
    switch (problem) {
    case TrashFolderProblem::link:
        return QStringLiteral("Kosz") + named
            + QStringLiteral(" jest dowiązaniem do innego folderu, więc Zorbelin go nie używa. "
                             "Usuń to dowiązanie - przy następnym sprzątaniu powstanie nowy, "
                             "prywatny Kosz.");
    case TrashFolderProblem::notAFolder:
        return QStringLiteral("W miejscu Kosza") + named
            + QStringLiteral(" jest plik, a nie folder. Przenieś lub usuń ten plik - przy "
                             "następnym sprzątaniu powstanie nowy Kosz.");
    case TrashFolderProblem::otherOwner:
        return QStringLiteral("Kosz") + named
            + QStringLiteral(" należy do innego użytkownika, więc Zorbelin go nie używa. Zmień "
                             "jego właściciela na siebie albo usuń ten folder - powstanie nowy.");
    // Mode 700 takes the rights of group and others away: 777 becomes 700.
    case TrashFolderProblem::writableByOthers:
        return QStringLiteral("Do Kosza") + named
            + QStringLiteral(" mogą zapisywać inni użytkownicy, więc Zorbelin go nie używa. "
                             "Odbierz im prawo zapisu (chmod 700) i spróbuj ponownie.");
    case TrashFolderProblem::immutable:
        return QStringLiteral("Kosz") + named
            + QStringLiteral(" jest zablokowany przed wszelkimi zmianami, więc nic nie może do "
                             "niego trafić. Zdejmij z niego tę blokadę (chattr -i) i spróbuj "
                             "ponownie.");
    // The same mode cures the opposite case: at 500 the owner cannot write, at 700 they can.
    case TrashFolderProblem::notWritable:
        return QStringLiteral("Nie masz prawa zapisu w Koszu") + named
            + QStringLiteral(", więc nic nie może do niego trafić. Przywróć je sobie (chmod 700) i "
                             "spróbuj ponownie.");
    case TrashFolderProblem::unavailable:
        return QStringLiteral("Nie można utworzyć ani otworzyć Kosza") + named
            + QStringLiteral(". Sprawdź, czy masz prawo zapisu w folderze domowym, i spróbuj "
                             "ponownie.");
    // There is no default label, so a compiler that checks enum switches can point out a problem
    // added without a text.
    case TrashFolderProblem::none:
        break;
    }
    return {};
}

} // namespace

QString describe(const Platform::TrashResult& failure)
{
    switch (failure.failure) {
    case Platform::TrashFailure::trashFolderRefused:
        return refusedFolderText(failure.folderProblem, failure.folder);
    case Platform::TrashFailure::accessDenied:
        return QStringLiteral("System odmówił dostępu do plików. Sprawdź uprawnienia do ich "
                              "folderów i spróbuj ponownie.");
    // Both give the empty text, so an empty answer does not mean that the move succeeded.
    case Platform::TrashFailure::none:
    case Platform::TrashFailure::other:
        break;
    }
    return {};
}

} // namespace TrashFailureText
