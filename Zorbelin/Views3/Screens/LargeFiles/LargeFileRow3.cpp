/*
 * Builds one row of the large-files list, paints its background and answers the pointer over it.
 * The constructor lays out the child widgets once, from the file, the home folder and the moment
 * it is given. Enter and leave events go through setHovered(), which starts a transition between 0
 * and 1; each step of it asks for a repaint, and paintEvent() reads the current value. The menu
 * and the path actions pass the file's path on to PathRowActions.
 */
#include "Views3/Screens/LargeFiles/LargeFileRow3.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Graphics/OV3FileIcon.h"
#include "DesignSystem3/Measures/OV3Meter.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Theme/OV3.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Models/LargeFile.h"
#include "Views3/Components/PathRowActions.h"
#include "Views3/Screens/LargeFiles/LargeFileFilter.h"
#include "Views3/Screens/LargeFiles/LargeRowTexts.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace
{

constexpr int kDivider = PathRowActions::dividerHeight;

// One line of text from outside, shortened in the middle so its start and its end (a file's
// extension) stay in view.
class MiddleLine : public QWidget
{
public:
    MiddleLine(const QString& text, const OV3Font& font, const QColor& color)
        : text_(text)
        , font_(font)
        , color_(color)
    {
        // Screen readers get the whole text, even where the drawn one is shortened.
        setAccessibleName(text);
        // Ignored lets the layout give the line whatever width is left, down to 40, so a long name
        // cannot push the badge and the size out of the row.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setMinimumWidth(40);
        // Rounded up, so that a font height of 16.3 gives 17 and no part of a letter is cut off.
        setFixedHeight(int(std::ceil(QFontMetricsF(font_.font).height())));
    }
    QString text() const { return text_; }
    // Worked out from the current width at each call, so a resized row needs no stored text
    // brought up to date.
    QString shown() const
    {
        return OV3DisplayName::fitted(text_, QFontMetricsF(font_.font), width(), Qt::ElideMiddle);
    }
    QSize sizeHint() const override
    {
        return { int(std::ceil(QFontMetricsF(font_.font).horizontalAdvance(text_))), height() };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font_.font);
        painter.setPen(color_);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown());
    }

private:
    QString text_;
    OV3Font font_;
    QColor color_;
};

} // namespace

LargeFileRow3::LargeFileRow3(std::shared_ptr<LargeFile> file, OV3Binding<bool> isSelected,
    double meterFraction, bool showsDivider, const QString& home, const QDateTime& now,
    QWidget* parent)
    : QWidget(parent)
    , file_(std::move(file))
    , showsDivider_(showsDivider)
{
    setObjectName(QStringLiteral("file-row"));
    // Read through file_, since the parameter is empty after the move above; the file must not be
    // null.
    const LargeFile& f = *file_;
    auto* row = new QHBoxLayout(this);
    // The divider's height is added below the contents, so they stay centred in the space above
    // the line.
    row->setContentsMargins(18, 13, 18, 13 + (showsDivider ? kDivider : 0));
    row->setSpacing(14);

    auto* check = new OV3Check(std::move(isSelected), QStringLiteral("Zaznacz element"));
    check->setObjectName(QStringLiteral("file-check"));
    check->setAccessibleName(LargeRowTexts::name(f));
    row->addWidget(check, 0, Qt::AlignVCenter);
    auto* tile = new OV3FileIcon(LargeRowTexts::extensionLabel(f),
        OV3::fileIconStyleForExtension(LargeFileFilters::extension(f.url())));
    tile->setObjectName(QStringLiteral("file-tile"));
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* name
        = new MiddleLine(LargeRowTexts::name(f), OV3::Font2::rowTitle(), OV3::Palette::ink());
    name->setObjectName(QStringLiteral("file-name"));
    name_ = name;
    texts->addWidget(name);
    auto* detail = new MiddleLine(
        LargeRowTexts::detailText(f, home, now), OV3::Font2::rowDetail(), OV3::Palette::ink3());
    detail->setObjectName(QStringLiteral("file-detail"));
    texts->addWidget(detail);
    texts->addSpacing(4);
    auto* meter = new OV3Meter(meterFraction, OV3::Theme::large);
    meter->setObjectName(QStringLiteral("file-meter"));
    texts->addWidget(meter);
    // Stretch 1 goes to the texts alone: they take the spare width, and the tick box, tile, badge
    // and size keep theirs.
    row->addLayout(texts, 1);
    row->addSpacing(8);

    const LargeRowTexts::Badge age = LargeRowTexts::ageBadge(f, now);
    auto* badge = new OV3Badge(age.text, age.kind);
    badge->setObjectName(QStringLiteral("file-age"));
    row->addWidget(badge, 0, Qt::AlignVCenter);
    auto* size = new OV3SizeLabel(LargeRowTexts::size(f), std::nullopt);
    size->setObjectName(QStringLiteral("file-size"));
    row->addWidget(size, 0, Qt::AlignVCenter);

    setAttribute(Qt::WA_Hover);
    // QWidget::update has several overloads; the empty qOverload picks the one without arguments.
    connect(&hover_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

QString LargeFileRow3::nameAsDrawn() const
{
    // The header knows this child just as a QWidget, because MiddleLine is local to this source.
    // The constructor stores nothing else in name_, which is what makes the static cast valid.
    return static_cast<const MiddleLine*>(name_)->shown();
}

QMenu* LargeFileRow3::makeMenu(QWidget* parent)
{
    return PathRowActions::makeMenu(parent, file_->url());
}

void LargeFileRow3::revealInFileManager() const
{
    PathRowActions::reveal(file_->url());
}

void LargeFileRow3::copyPath() const
{
    PathRowActions::copy(file_->url());
}

void LargeFileRow3::setHovered(bool hovered)
{
    // A repeated event for the same state must not start the transition again.
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    hover_.change(hovered ? 1 : 0, OV3Motion::hover());
}

void LargeFileRow3::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void LargeFileRow3::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void LargeFileRow3::contextMenuEvent(QContextMenuEvent* event)
{
    // popup() returns at once, so the row goes on handling events while the menu is open.
    makeMenu(this)->popup(event->globalPos());
    event->accept();
}

void LargeFileRow3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PathRowActions::paintBackground(painter, rect(), hover_.value(), showsDivider_);
}
