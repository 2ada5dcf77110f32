/*
 * Describes the maintenance tasks as constant data: the texts to show, the recommendation, and the
 * tool with its arguments. Accessors pick an entry by the task's enumerator value and turn its
 * literals into Qt strings; running the command is left to the caller.
 */
#include "Models/MaintenanceTask.h"

namespace MaintenanceTasks
{

namespace
{

struct Entry {
    const char* title;
    const char* description;
    bool recommended;
    const char* tool;
    // One string with single spaces between arguments. It is split at spaces without any quoting,
    // so an argument that itself contains a space cannot be written here.
    const char* arguments;
    const char* prompt;
    const char* failure;
    const char* missing;
};

// Shared by the tasks with no special explanation; periodic has its own, because newer macOS does
// that work itself.
const char* const missingTool = "Ta wersja macOS nie ma potrzebnego narzędzia.";

const Entry catalogue[] = {
    { "Migawki Time Machine na dysku",
        "macOS trzyma na dysku lokalne kopie migawek, które potrafią zająć dziesiątki GB. Kopie "
        "na dysku zewnętrznym Time Machine zostają nietknięte.",
        true, "/usr/bin/tmutil", "thinlocalsnapshots / 9999999999999 4",
        "Zorbelin chce usunąć stare migawki Time Machine z dysku. Kopie na dysku zewnętrznym "
        "zostają.",
        "Nie udało się usunąć migawek. Spróbuj ponownie.", missingTool },
    { "Odbuduj indeks wyszukiwania",
        "Gdy wyszukiwanie (Spotlight) nie znajduje plików, które na pewno są.", false,
        "/usr/bin/mdutil", "-E /",
        "Zorbelin chce odbudować indeks wyszukiwania. Mac zbuduje go od nowa w tle.",
        "Nie udało się odbudować indeksu wyszukiwania. Spróbuj ponownie.", missingTool },
    { "Uruchom porządki systemowe",
        "Wbudowane sprzątanie macOS, które normalnie odpala się w nocy - a Maki usypiane na noc "
        "go pomijają.",
        true, "/usr/sbin/periodic", "daily weekly monthly",
        "Zorbelin chce uruchomić wbudowane porządki systemowe macOS.",
        "Nie udało się uruchomić porządków systemowych. Spróbuj ponownie.",
        "Na tym Macu nie ma już tego narzędzia - nowsze wersje macOS robią te porządki same." },
    { "Zwolnij pamięć", "Gdy Mac zwalnia po wielu godzinach pracy.", false, "/usr/sbin/purge", "",
        "Zorbelin chce zwolnić pamięć zajętą przez nieużywane dane.",
        "Nie udało się zwolnić pamięci. Spróbuj ponownie.", missingTool },
};
// Compares counts, not order: entries must follow the enumeration, or a task would get another
// one's command and prompt.
static_assert(std::size(catalogue) == names.values().size());

const Entry& entry(MaintenanceTask task)
{
    return catalogue[static_cast<std::size_t>(task)];
}

} // namespace

QList<MaintenanceTask> all()
{
    // Taken from the names table, so the list follows the order written there.
    const auto values = names.values();
    return QList<MaintenanceTask>(values.begin(), values.end());
}

QString title(MaintenanceTask task)
{
    return QString::fromUtf8(entry(task).title);
}

QString description(MaintenanceTask task)
{
    return QString::fromUtf8(entry(task).description);
}

bool recommended(MaintenanceTask task)
{
    return entry(task).recommended;
}

QString macTool(MaintenanceTask task)
{
    return QString::fromLatin1(entry(task).tool);
}

QStringList arguments(MaintenanceTask task)
{
    // "-E /" becomes "-E" and "/". Skipping empty parts matters for memory, whose empty string
    // must give no arguments; a plain split would give one empty argument.
    return QString::fromLatin1(entry(task).arguments).split(u' ', Qt::SkipEmptyParts);
}

QString prompt(MaintenanceTask task)
{
    return QString::fromUtf8(entry(task).prompt);
}

QString failureText(MaintenanceTask task)
{
    return QString::fromUtf8(entry(task).failure);
}

QString missingToolText(MaintenanceTask task)
{
    return QString::fromUtf8(entry(task).missing);
}

} // namespace MaintenanceTasks
