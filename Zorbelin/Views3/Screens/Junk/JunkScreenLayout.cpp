/*
 * Turns the junk screen's state into its Polish texts and its yes-or-no rules. The functions only
 * read what they are given and keep nothing between calls, so an answer holds for that moment and
 * has to be asked for again after the state announces a change. Texts about the selection rest on
 * the same sums that the move button's rule uses, which keeps the words and the enabled controls
 * in step.
 */
#include "Views3/Screens/Junk/JunkScreenLayout.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"

namespace JunkScreenLayout
{

namespace
{

bool busy(const JunkScreenState& state)
{
    return state.scanning() || state.cleaning();
}

} // namespace

QString heroSubtitle(const JunkScreenState& state)
{
    // A missing estimate has to be caught before the size is read: without one safeSizeBytes gives
    // 0, and the screen would call the Mac clean before anything was measured.
    if (state.scanning() || !state.estimate())
        return QStringLiteral("Sprawdzam pliki tymczasowe, raporty i dzienniki…");
    const qint64 safe = state.safeSizeBytes();
    if (safe < 1)
        return QStringLiteral("Nic do sprzątania. Twój Mac jest czysty - wróć za kilka dni.");
    return OV3::Format::fileSize(safe)
        + QStringLiteral(" plików tymczasowych, raportów i dzienników. To tylko śmieci "
                         "systemowe; Twoje dokumenty, zdjęcia i filmy sprawdzisz w „Największe "
                         "pliki” i „Foldery i rozmiary”. ")
        + QStringLiteral("Wszystko trafi do Kosza.");
}

QString footerHeadline(const JunkScreenState& state)
{
    // Asks for content, not for ticked ids: selected targets with no bytes and no files still read
    // as nothing selected.
    if (!state.selectsAnythingListed())
        return QStringLiteral("Nic nie zaznaczono");
    return QStringLiteral("Zaznaczono ") + OV3::Format::fileSize(state.selectedSizeBytes());
}

QString footerNote(const JunkScreenState& state)
{
    // Rows are counted, not targets, since one row may stand for several targets. With 3 of 5 rows
    // selected the note says "3 z 5 grup"; Trash rows are in neither number.
    const int rows = state.selectedRowCount();
    // No row carries a green or a yellow mark, so the note names none.
    if (rows == 0)
        return QStringLiteral("Nic nie jest zaznaczone z góry. Kliknij „Zaznacz bezpieczne” "
                              "albo wybierz sam. Wszystko trafia do Kosza.");
    return OV3::Format::count(rows) + QStringLiteral(" z ")
        + OV3::Format::count(state.safeRows().size())
        + QStringLiteral(" grup. Wszystko trafia do Kosza.");
}

QString cleaningLabel(const JunkScreenState& state)
{
    const auto selected = state.selectedTargetEstimates();
    // all_of is true for an empty list, so without the emptiness test a clean with nothing
    // selected would be labelled as a permanent emptying.
    const bool allPermanent = !selected.isEmpty()
        && std::all_of(selected.begin(), selected.end(),
            [](const SafeTrashTargetEstimate& target) { return target.hardDelete; });
    if (allPermanent)
        return QStringLiteral("Opróżniam Kosz (trwale)…");
    // Also true when everything selected is permanent, so it must come after the test above. One
    // permanent target among three lands here.
    if (state.hardDeleteSelected())
        return QStringLiteral("Czyszczę - pliki do Kosza, zawartość Kosza trwale…");
    return QStringLiteral("Przenoszę do Kosza…");
}

bool showsPartialResultNote(const JunkScreenState& state)
{
    return state.estimate() && !state.estimate()->unreadablePaths.isEmpty();
}

QString unreadableLine(const JunkScreenState& state)
{
    if (!showsPartialResultNote(state))
        return {};
    return QStringLiteral("Nie udało się odczytać ")
        + ov3Plural(state.estimate()->unreadablePaths.size(), QStringLiteral("miejsca"),
            QStringLiteral("miejsc"), QStringLiteral("miejsc"))
        + QStringLiteral(" - włącz pełny dostęp do dysku.");
}

QString categoryCountText(int fileCount)
{
    // Written as the Trash rows write theirs, so one count reads one way on the screen.
    return trashCountText(fileCount);
}

QString cleaningCountText(int done, int total)
{
    return OV3::Format::count(done) + u'/' + OV3::Format::count(total);
}

QString trashCountText(int fileCount)
{
    return ov3Plural(fileCount, OV3Nouns::files);
}

QString emptyTrashButtonTitle(const JunkScreenState& state, const JunkDisplayRow& row)
{
    // The flag belongs to the whole screen, not to a row, so the title changes on the button of
    // every Trash row at once.
    if (state.emptyingTrash())
        return QStringLiteral("Opróżniam…");
    return state.isHomeTrash(row) ? QStringLiteral("Opróżnij Kosz…") : QStringLiteral("Opróżnij…");
}

QString emptyTrashTitle(const JunkScreenState& state)
{
    const auto& row = state.trashToEmpty();
    if (!row)
        return {};
    QString name = QStringLiteral("Kosz");
    if (!state.isHomeTrash(*row)) {
        name = row->title;
        // The title stands in the middle of a sentence here, hence the small first letter; at(0)
        // must not be reached with an empty title.
        if (!name.isEmpty())
            name.replace(0, 1, name.at(0).toLower());
    }
    return QStringLiteral("Opróżnić ") + name + QStringLiteral(" (")
        + OV3::Format::fileSize(row->sizeBytes) + QStringLiteral(")?");
}

SelectionButton selectionButton(const JunkScreenState& state)
{
    // A selection is looked at first, so the button offers to clear whatever is ticked. Selecting
    // the safe targets needs an estimate to pick them from.
    if (state.selectsAnythingListed())
        return SelectionButton::deselectAll;
    return state.estimate() ? SelectionButton::selectSafe : SelectionButton::none;
}

bool canShowFileList(const JunkScreenState& state)
{
    return !busy(state) && state.selectedFileCount() > 0;
}

bool canRescan(const JunkScreenState& state)
{
    return !busy(state);
}

bool canChangeSelection(const JunkScreenState& state)
{
    return !busy(state);
}

bool canMoveToTrash(const JunkScreenState& state)
{
    // The two selection tests differ: three selected files of 0 bytes count as listed content, yet
    // the size test keeps the button disabled.
    return state.estimate() && !busy(state) && state.selectedSizeBytes() != 0
        && state.selectsAnythingListed();
}

bool canEmptyTrash(const JunkScreenState& state, const JunkDisplayRow& row)
{
    return !state.emptyingTrash() && !state.cleaning() && row.fileCount != 0;
}

bool showsNothingFound(const JunkScreenState& state)
{
    // A rescan leaves the old estimate in place until the new one arrives, so the scanning test is
    // what hides the notice meanwhile.
    return state.safeRows().isEmpty() && state.estimate() && !state.scanning();
}

} // namespace JunkScreenLayout
