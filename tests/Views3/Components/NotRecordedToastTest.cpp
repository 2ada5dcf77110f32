/*
 * Builds the toast for a clean-up that could not be recorded, with and without an undo, and puts
 * each into a toast view. The text and the button have to agree: a message that names Cofnij comes
 * with that button, and one that names the Trash alone comes with none.
 */
#include "Views3/Components/NotRecordedToast.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Overlays/OV3ToastView.h"

#include <gtest/gtest.h>

// A run on a full disk that recorded some moves before it stopped: its toast offers the undo
// it speaks of, and one that recorded none sends the user to the Trash alone.
TEST(NotRecordedToastTest, TheCardShowsTheCofnijButtonItsMessageNamesOnlyWhenThereIsAnUndo)
{
    const QString reason = QStringLiteral("Na dysku zabrakło miejsca.");
    struct Case {
        const char* what;
        bool undoable;
        QString message;
    };
    // Each row names its type, which lets the loop deduce a list of Case from the braces.
    for (const Case& c : {
             Case { "some moves recorded", true,
                 reason
                     + QStringLiteral(" Sprzątanie zatrzymano; to, co już trafiło do Kosza, "
                                      "przywrócisz przyciskiem Cofnij albo z Kosza.") },
             Case { "none recorded", false,
                 reason
                     + QStringLiteral(" Sprzątanie zatrzymano; to, co już trafiło do Kosza, "
                                      "przywrócisz z Kosza.") },
         }) {
        SCOPED_TRACE(c.what);
        int undos = 0;
        // Passing a callback is what makes the toast undoable; the overload without one gives the
        // other message.
        const OV3ToastItem item = c.undoable ? NotRecordedToast::item(reason, [&undos] { ++undos; })
                                             : NotRecordedToast::item(reason);
        EXPECT_TRUE(item.isFailure());
        EXPECT_EQ(item.title, QStringLiteral("Nie udało się zapisać sprzątania do cofnięcia."));
        EXPECT_EQ(item.message, c.message);

        int dismissed = 0;
        OV3ToastView card(
            item, [&dismissed] { ++dismissed; }, [](bool) {});
        // The row without an undo ends here, as there is no button to click.
        if (!c.undoable) {
            EXPECT_EQ(card.actionButton(), nullptr);
            continue;
        }
        ASSERT_NE(card.actionButton(), nullptr) << "the message names a button the card lacked";
        EXPECT_EQ(card.actionButton()->text(), QStringLiteral("Cofnij"));
        // A single click both runs the undo and dismisses the card, each once.
        card.actionButton()->click();
        EXPECT_EQ(undos, 1);
        EXPECT_EQ(dismissed, 1);
    }
}
