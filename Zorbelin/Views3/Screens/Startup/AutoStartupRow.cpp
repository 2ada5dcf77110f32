/*
 * Shows one startup item with its icon, texts, switch and, when there is one, a notice below. It
 * follows two sources: the AutoRowState, for whether a switch is under way and which notice is
 * open, and the StartupItem, for whether it is enabled. A click goes to the state's toggle(), and
 * the outcome comes back through the `changed` signals of both, which refreshState() and
 * refreshItem() turn into visible changes.
 */
#include "Views3/Screens/Startup/AutoStartupRow.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Services/Startup/StartupOwnerResolver.h"
#include "Views3/Components/ErrorNoticeBox.h"
#include "Views3/Screens/Startup/AutoRowState.h"
#include "Views3/Screens/Startup/AutoStartupTexts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = AutoStartupTexts;

// The icon, badge, name and detail text are set only here; the refresh methods leave them alone. A
// new listing brings new rows, so they need no update of their own.
AutoStartupRow::AutoStartupRow(AutoRowState& state, StartupOwnerResolver& owners, QWidget* parent)
    : QWidget(parent)
    , state_(&state)
    , item_(state.sharedItem())
{
    setObjectName(QStringLiteral("startup-row"));
    const StartupItem& item = state.item();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* icon = new OV3ObjectIcon(
        owners.appPath(item), item.displayName(), 40, T::iconSymbol(item), T::iconStyle(item));
    icon->setObjectName(QStringLiteral("startup-icon"));

    auto* end = new QWidget;
    auto* endRow = new QHBoxLayout(end);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(10);
    if (const auto badge = T::verdictBadge(item)) {
        auto* verdict = new OV3Badge(badge->text, badge->kind);
        verdict->setObjectName(QStringLiteral("verdict-badge"));
        endRow->addWidget(verdict, 0, Qt::AlignVCenter);
    }
    status_ = OV3Stack::text(
        T::statusText(item), OV3Fonts::system(11, QFont::DemiBold), OV3::Palette::ink());
    status_->setObjectName(QStringLiteral("startup-status"));
    endRow->addWidget(status_, 0, Qt::AlignVCenter);

    // The getter holds its own copy of the item pointer and so does not depend on the row state.
    // The setter only forwards the request: the item changes later, once the result shows that the
    // switch took effect.
    toggle_ = new OV3Toggle({ [shared = item_] { return shared->enabled(); },
                                [this](const bool& on) {
                                    if (state_)
                                        state_->toggle(on);
                                } },
        QStringLiteral("Włącz opcję"));
    toggle_->setObjectName(QStringLiteral("startup-toggle"));
    toggle_->setAccessibleName(QStringLiteral("Automatyczne uruchamianie: ") + item.displayName());
    tooltip_ = ovInstantTooltip(toggle_, T::tooltipTitle(item), T::tooltipOpis(item), 320);
    endRow->addWidget(toggle_, 0, Qt::AlignVCenter);

    // Stands in for the switch while it is under way. The 16-point spinner is centred in the 46 by
    // 22 frame: (46 - 16) / 2 = 15 and (22 - 16) / 2 = 3.
    spinnerFrame_ = new QWidget;
    spinnerFrame_->setFixedSize(46, 22);
    spinner_ = new OV3Spinner(OV3::Palette::ink2(), 2, spinnerFrame_);
    spinner_->setObjectName(QStringLiteral("startup-spinner"));
    spinner_->setGeometry(15, 3, 16, 16);
    endRow->addWidget(spinnerFrame_, 0, Qt::AlignVCenter);

    row_ = new OV3Row(item.displayName(), T::detailText(item), state.rowDividerShown(), icon, end);
    // The screen asks the user to read what is said under the name before switching an item
    // off, a finding's warning first: in a narrow window it takes the lines it needs.
    row_->detailText()->setMaxLines(0);
    column->addWidget(row_);

    // Starts empty; refreshState() fills it when the state has a message and hides it otherwise.
    noticeSlot_ = new QWidget;
    noticeSlot_->setObjectName(QStringLiteral("startup-notice"));
    noticeHost_ = new QVBoxLayout(noticeSlot_);
    noticeHost_->setContentsMargins(18, 0, 18, 12);
    column->addWidget(noticeSlot_);

    noticeDivider_ = new QWidget;
    noticeDivider_->setObjectName(QStringLiteral("startup-notice-divider"));
    noticeDivider_->setFixedHeight(1);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // line would be invisible.
    noticeDivider_->setAutoFillBackground(true);
    QPalette line = noticeDivider_->palette();
    line.setColor(QPalette::Window, QColor::fromRgbF(1, 1, 1, 0.091f));
    noticeDivider_->setPalette(line);
    column->addWidget(noticeDivider_);

    connect(&state, &AutoRowState::changed, this, &AutoStartupRow::refreshState);
    connect(item_.get(), &StartupItem::changed, this, &AutoStartupRow::refreshItem);
    // The signals report only later changes, so the first visibility is set here. This call covers
    // the item too, as it ends in refreshItem().
    refreshState();
}

QWidget* AutoStartupRow::errorBox(const QString& message, std::function<void()> onClose)
{
    return errorNoticeBox(message, std::move(onClose), QStringLiteral("startup"));
}

// Also reached when nothing changed: after a refused or failed switch the row state sets the item
// to the value it already has, to bring the switch back in line.
void AutoStartupRow::refreshItem()
{
    const StartupItem& item = *item_;
    status_->setText(T::statusText(item));
    tooltip_->setTexts(T::tooltipTitle(item), T::tooltipOpis(item));
    // The switch reads the item when it paints: a refused switch springs back here.
    toggle_->update();
}

void AutoStartupRow::refreshState()
{
    const AutoRowState& s = *state_;
    // A switch cannot show a state nobody could read, and launchd, which it would ask, is
    // the very thing that could not be reached.
    toggle_->setVisible(!s.busy() && item_->enabledKnown());
    // When the item's state is unknown and no switch runs, both the switch and the spinner are
    // hidden and the status text stands alone.
    spinnerFrame_->setVisible(s.busy());
    row_->setShowsDivider(s.rowDividerShown());
    noticeDivider_->setVisible(s.noticeDividerShown());
    // The box is rebuilt only when the message differs, so other changes leave an open notice in
    // place. A second failure with the same text still gets a new box, because toggle() clears the
    // message and emits `changed` first.
    if (s.errorMessage() != shownNotice_) {
        shownNotice_ = s.errorMessage();
        OV3Stack::clear(noticeHost_);
        if (shownNotice_) {
            // Closing clears the message in the state, whose `changed` signal leads back here and
            // empties the host.
            noticeHost_->addWidget(errorBox(*shownNotice_, [state = state_] {
                if (state)
                    state->dismissNotice();
            }));
        }
    }
    // Hidden as a whole, since the layout's bottom margin of 12 would otherwise leave a gap under
    // the row.
    noticeSlot_->setVisible(s.errorMessage().has_value());
    refreshItem();
}
