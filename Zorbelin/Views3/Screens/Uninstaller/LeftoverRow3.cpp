#include "Views3/Screens/Uninstaller/LeftoverRow3.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Foundation/ByteCountText.h"
#include "Services/FileWalk/RawPath.h"
#include "Views3/Components/PathRowActions.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace
{

constexpr int kDivider = PathRowActions::dividerHeight;
// The narrowest row that still shows the badge beside the path.
constexpr int kBadgeBesideWidth = 380;

} // namespace

LeftoverRow3::LeftoverRow3(AppLeftoverPtr item, bool appIsChecked, bool showsDivider,
    std::function<void(bool)> onToggle, QWidget* parent)
    : QWidget(parent)
    , item_(std::move(item))
    , appIsChecked_(appIsChecked)
    , showsDivider_(showsDivider)
    , onToggle_(std::move(onToggle))
{
    setObjectName(QStringLiteral("leftover-row"));
    const QString path = FileWalk::RawPath::display(item_->path);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 10, 18, 10 + (showsDivider ? kDivider : 0));
    row->setSpacing(12);

    QPointer<LeftoverRow3> self(this);
    OV3Binding<bool> ticked { [self] {
                                 return self && self->appIsChecked_ && self->item_->selected;
                             },
        [self](bool on) {
            if (!self)
                return;
            self->item_->selected = on;
            // The owner may rebuild the detail: the row must not be needed after this.
            const auto toggle = self->onToggle_;
            toggle(on);
        } };
    check_ = new OV3Check(std::move(ticked), QStringLiteral("Zaznacz element"));
    check_->setObjectName(QStringLiteral("leftover-check"));
    check_->setAccessibleName(path);
    row->addWidget(check_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* shown
        = new OV3TextBlock(OV3DisplayName::oneLine(path), OV3::Font2::path(), OV3::Palette::ink2());
    shown->setObjectName(QStringLiteral("leftover-path"));
    shown->setMaxLines(1);
    shown->setElideMode(Qt::ElideMiddle);
    shown->setToolTip(path);
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(shown);
    row->addLayout(texts, 1);
    row->setAlignment(texts, Qt::AlignVCenter);
    row->addSpacing(8);

    if (item_->risk == LeftoverRisk::caution) {
        badge_ = new OV3Badge(QStringLiteral("Dane programu"), OV3BadgeKind::warn);
        badge_->setObjectName(QStringLiteral("leftover-badge"));
        // Under the path until the row is known to be wide enough for it beside.
        texts->addWidget(badge_, 0, Qt::AlignLeft);
        texts_ = texts;
        row_ = row;
    }
    auto* size = new OV3SizeLabel(OV3::Format::fileSize(item_->size), std::nullopt);
    size->setObjectName(QStringLiteral("leftover-size"));
    row->addWidget(size, 0, Qt::AlignVCenter);

    setAttribute(Qt::WA_Hover);
    connect(&hover_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

void LeftoverRow3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!badge_)
        return;
    // In a narrow column the badge goes under the path, so the size stays in sight.
    const bool under = width() < kBadgeBesideWidth;
    if (under == (texts_->indexOf(badge_) >= 0))
        return;
    if (under)
        texts_->addWidget(badge_, 0, Qt::AlignLeft);
    else
        row_->insertWidget(row_->count() - 1, badge_, 0, Qt::AlignVCenter);
}

void LeftoverRow3::setAppIsChecked(bool checked)
{
    if (checked == appIsChecked_)
        return;
    appIsChecked_ = checked;
    check_->update();
}

QMenu* LeftoverRow3::makeMenu(QWidget* parent)
{
    return PathRowActions::makeMenu(parent, FileWalk::RawPath::display(item_->path));
}

void LeftoverRow3::revealInFileManager() const
{
    PathRowActions::reveal(FileWalk::RawPath::display(item_->path));
}

void LeftoverRow3::copyPath() const
{
    PathRowActions::copy(FileWalk::RawPath::display(item_->path));
}

void LeftoverRow3::setHovered(bool hovered)
{
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    hover_.change(hovered ? 1 : 0, OV3Motion::hover());
}

void LeftoverRow3::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void LeftoverRow3::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void LeftoverRow3::contextMenuEvent(QContextMenuEvent* event)
{
    makeMenu(this)->popup(event->globalPos());
    event->accept();
}

void LeftoverRow3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PathRowActions::paintBackground(painter, rect(), hover_.value(), showsDivider_);
}
