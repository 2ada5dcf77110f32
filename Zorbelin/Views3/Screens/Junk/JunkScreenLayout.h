#pragma once

#include "Views3/Screens/Junk/JunkScreenState.h"

#include <QString>

// What the junk screen shows and allows in each state, read from its state object: the
// texts that depend on the state, and which controls are enabled. The widgets only draw
// these, so the rules are tested without them.
namespace JunkScreenLayout
{

QString heroSubtitle(const JunkScreenState& state);
// First line of the footer: "Nic nie zaznaczono" or what the selection weighs.
QString footerHeadline(const JunkScreenState& state);
QString footerNote(const JunkScreenState& state);
// The label of the running clean's progress box.
QString cleaningLabel(const JunkScreenState& state);
// "Nie udało się odczytać …" for the estimate's unreadable places; empty when there are none.
QString unreadableLine(const JunkScreenState& state);
bool showsPartialResultNote(const JunkScreenState& state);
// The second line of a category row and of a Trash row: digits grouped as every count on
// the screen, and the Polish form.
QString categoryCountText(int fileCount);
QString trashCountText(int fileCount);
// How far a clean is, "1 287/60 040".
QString cleaningCountText(int done, int total);
QString emptyTrashButtonTitle(const JunkScreenState& state, const JunkDisplayRow& row);
QString emptyTrashTitle(const JunkScreenState& state);

enum class SelectionButton { none, selectSafe, deselectAll };
SelectionButton selectionButton(const JunkScreenState& state);

bool canShowFileList(const JunkScreenState& state);
bool canRescan(const JunkScreenState& state);
bool canChangeSelection(const JunkScreenState& state);
bool canMoveToTrash(const JunkScreenState& state);
bool canEmptyTrash(const JunkScreenState& state, const JunkDisplayRow& row);
// The nothing-found notice replaces both cards, Trash rows or not.
bool showsNothingFound(const JunkScreenState& state);

} // namespace JunkScreenLayout
