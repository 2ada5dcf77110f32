/*
 * Holds the titles and texts of the first-run flow in one fixed list, built on the first call of
 * all() and shared by later calls. The position of an entry is its step number: accessStep (3) and
 * lastStep (4) in the header index this list, so inserting or moving an entry means changing them
 * too.
 */
#include "Views3/Screens/Onboarding/OnboardingSteps.h"

#include "App/BugReportState.h"

#include <QStringList>

namespace OnboardingSteps
{
namespace
{

// One space goes between pieces, so a piece brings no space of its own at either end.
QString paragraph(const QStringList& pieces)
{
    return pieces.join(QLatin1Char(' '));
}

} // namespace

const QList<OnboardingStep>& all()
{
    // Built once, so the support address is the one read at the first call; the returned reference
    // stays valid until the program ends.
    static const QList<OnboardingStep> steps {
        { QStringLiteral("Sprawdzimy Twój Mac w minutę"),
            paragraph({ QStringLiteral("Jeden skan sprawdza dysk, baterię, miejsce i prywatność."),
                QStringLiteral("Nic nie zniknie bez Twojej zgody.") }) },
        { QStringLiteral("Wszystko trafia do Kosza"),
            QStringLiteral("Każdy plik widzisz przed usunięciem. Wszystko trafia do Kosza - "
                           "przywrócisz je jednym kliknięciem, dopóki go nie opróżnisz. Wyjątkiem "
                           "jest „Usuń trwale” - tam pytamy dwa razy, zanim cokolwiek zniknie.") },
        { QStringLiteral("Twoje pliki zostają na Macu"),
            QStringLiteral("Nie wysyłamy listy Twoich plików ani historii przeglądania.") },
        { QStringLiteral("Pozwól Zorbelin zajrzeć do plików"),
            QStringLiteral("macOS chroni część folderów. Włącz Zorbelin na liście „Pełny dostęp "
                           "do dysku”, a sprawdzimy wszystko: Safari, Wiadomości i pliki "
                           "systemowe. Mac zapyta o to tak samo, jak pyta Time Machine. Zgodę "
                           "możesz cofnąć w każdej chwili.") },
        { QStringLiteral("Zaczynamy?"),
            paragraph({ QStringLiteral("Pierwszy skan niczego nie usunie. Zobaczysz werdykt o "
                                       "stanie Maca i sam zdecydujesz, co dalej."),
                QStringLiteral("Pomoc:"), BugReportState::supportEmail(),
                QStringLiteral("- odpisuje technik z serwisu Quorvelbrandhaus w Brzelinie.") }) },
    };
    return steps;
}

} // namespace OnboardingSteps
