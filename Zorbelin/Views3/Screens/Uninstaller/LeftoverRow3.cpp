#include "Views3/Screens/Uninstaller/LeftoverRow3.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Foundation/ByteCountText.h"
#include "Services/FileWalk/RawPath.h"
#include "Views3/Components/PathRowActions.h"
#include "Views3/Screens/Uninstaller/AppListRow3.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace
{

constexpr int kDivider = PathRowActions::dividerHeight;
// The narrowest row that still shows the badge and the size beside the path.
constexpr int kWideWidth = 380;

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
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(18, 10, 18, 10 + (showsDivider ? kDivider : 0));
    lines->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    lines->addLayout(row);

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

    auto* shown
        = new OV3TextBlock(OV3DisplayName::oneLine(path), OV3::Font2::path(), OV3::Palette::ink2());
    shown->setObjectName(QStringLiteral("leftover-path"));
    shown->setMaxLines(1);
    shown->setElideMode(Qt::ElideMiddle);
    shown->setKeepsLastName(true);
    shown->setSelectable(true);
    shown->setToolTip(OV3DisplayName::toolTip(path));
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(shown, 1, Qt::AlignVCenter);
    row->addSpacing(8);

    if (item_->risk == LeftoverRisk::caution) {
        badge_ = new OV3Badge(QStringLiteral("Dane programu"), OV3BadgeKind::warn);
        badge_->setObjectName(QStringLiteral("leftover-badge"));
        row->addWidget(badge_, 0, Qt::AlignVCenter);
    }
    size_ = new OV3SizeLabel(OV3::Format::fileSize(item_->size), std::nullopt);
    size_->setObjectName(QStringLiteral("leftover-size"));
    row->addWidget(size_, 0, Qt::AlignVCenter);
    row_ = row;
    // The line a narrow row moves the badge and the size to, starting under the path. In the
    // narrowest rows the indent and the gap give way before the badge or the size would.
    secondLine_ = new QHBoxLayout;
    secondLine_->setSpacing(0);
    secondLine_->addSpacerItem(new QSpacerItem(check_->sizeHint().width() + row->spacing(), 0,
        QSizePolicy::Preferred, QSizePolicy::Minimum));
    secondLine_->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    secondLine_->addStretch(1);
    lines->addLayout(secondLine_);
    setNarrow(true);

    setAttribute(Qt::WA_Hover);
    connect(&hover_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

void LeftoverRow3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setNarrow(width() < kWideWidth);
}

// A narrow row gives the path the whole first line beside the tick and puts the badge and the
// size on a line under it, so that the row asks no more width than either line's whole
// parts: the badge and the size are never cut or pushed past the row's edge.
void LeftoverRow3::setNarrow(bool narrow)
{
    if (narrow == narrow_)
        return;
    narrow_ = narrow;
    QHBoxLayout* from = narrow ? row_ : secondLine_;
    QHBoxLayout* to = narrow ? secondLine_ : row_;
    const Qt::Alignment align = narrow ? Qt::Alignment() : Qt::AlignVCenter;
    for (QWidget* part : { static_cast<QWidget*>(badge_), static_cast<QWidget*>(size_) })
        if (part)
            from->removeWidget(part);
    // On the second line the badge comes after the indent and the size after the stretch.
    if (badge_)
        to->insertWidget(narrow ? 1 : to->count(), badge_, 0, align);
    to->addWidget(size_, 0, align);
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
    hover_.change(hovered ? 1 : 0, AppListRow3::hoverMotion());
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
