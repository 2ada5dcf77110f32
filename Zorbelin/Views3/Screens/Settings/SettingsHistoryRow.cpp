/*
 * Lays out one history entry as an icon, a title over its detail, and an end chosen by what became
 * of the entry. The choice is made once, in the constructor, so a changed entry needs a new row.
 * The end is either the undo button or a label, and the accessors report whichever was made.
 */
#include "Views3/Screens/Settings/SettingsHistoryRow.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QPainter>

using End = SettingsScreenState::HistoryRow::End;

// The entry is copied, so the row does not depend on the caller's list. The undo callback is used
// only when the entry can still be undone.
SettingsHistoryRow::SettingsHistoryRow(const SettingsScreenState::HistoryRow& row, bool ruleAbove,
    std::function<void()> undo, QWidget* parent)
    : QWidget(parent)
    , row_(row)
    , ruleAbove_(ruleAbove)
{
    setObjectName(QStringLiteral("settings-history-row"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 12, 18, 12);
    layout->setSpacing(14);
    // Only a finished undo changes the icon; an entry still being restored keeps the blue trash.
    const bool undone = row.end == End::restored;
    layout->addWidget(new OV3Icon3D(undone ? OV3::IconStyle::grey : OV3::IconStyle::blue, 34,
        undone ? QStringLiteral("arrow.uturn.backward") : QStringLiteral("trash")));
    auto* title = OV3Stack::text(row.title, OV3Fonts::system(14, QFont::Bold), OV3::Palette::ink());
    auto* detail = OV3Stack::text(row.detail, OV3Fonts::system(12.5), OV3::Palette::ink2());
    detail->setObjectName(QStringLiteral("settings-history-detail"));
    // The stretch gives the texts all spare width and so keeps the end at the right edge.
    layout->addWidget(OV3Stack::column({ title, detail }, 2), 1);
    switch (row.end) {
    case End::restored:
        endLabel_ = OV3Stack::text(QStringLiteral("Przywrócone"),
            OV3Fonts::system(12, QFont::DemiBold), OV3::Palette::vOK());
        layout->addWidget(endLabel_);
        break;
    case End::undo:
        undo_ = new OV3Button(QStringLiteral("Przywróć"), QStringLiteral("arrow.uturn.backward"),
            OV3ButtonStyleKind::ghostSmall(), false, std::move(undo));
        layout->addWidget(undo_);
        break;
    case End::undoing:
        // In place of the button, so a second press cannot start the undo again.
        endLabel_ = OV3Stack::text(
            QStringLiteral("Przywracam…"), OV3Fonts::system(12), OV3::Palette::ink2());
        layout->addWidget(endLabel_);
        break;
    case End::emptied:
        endLabel_ = OV3Stack::text(
            QStringLiteral("Kosz opróżniony"), OV3Fonts::system(12), OV3::Palette::ink3());
        layout->addWidget(endLabel_);
        break;
    }
}

// The label is missing when the row has the undo button, which gives an empty string.
QString SettingsHistoryRow::endText() const
{
    return endLabel_ ? endLabel_->text() : QString();
}

void SettingsHistoryRow::paintEvent(QPaintEvent*)
{
    if (!ruleAbove_)
        return;
    QPainter painter(this);
    // Starts at the layout's left margin and runs to the right edge: a row 600 wide gets a line of
    // 582 from x = 18.
    painter.fillRect(QRect(18, 0, width() - 18, 1), OV3::Palette::lineGlass());
}
