/*
 * Covers its parent with a dimmed, blurred backdrop and a centred card that follows an export's
 * phase. Each phase change is turned into plain content, from which layout() computes the
 * rectangles used both for the buttons and for painting. The overlay shows and fades with the
 * state's active flag, not with the phase. Its buttons only call cancel() or reset() on the state,
 * and the overlay reacts to the signals that come back. The state is held by reference and must
 * outlive the overlay.
 */
#include "Views3/Components/TreeMapExportHUD.h"

#include "DesignSystem/OVComponents/OVButton.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Material.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/OV3Format.h"
#include "Platform/Symbols.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QtMath>

namespace
{

using Kind = TreeMapExportState::Phase::Kind;

constexpr qreal spacing = 14;
constexpr qreal margin = 28;
constexpr qreal cornerRadius = 14;
constexpr qreal spinnerSide = 32;
constexpr qreal subtitleWidth = 420;
constexpr qreal progressWidth = 360;
constexpr qreal progressHeight = 6;
// Sets both the drawing and the pace: the timer fires every 1000 / 12 = 83 ms, so a full turn
// takes about a second.
constexpr int spinnerSpokes = 12;

OV3Font headline()
{
    return OV3Fonts::system(13, QFont::DemiBold);
}

OV3Font caption()
{
    return OV3Fonts::system(10);
}

QString progressText(const std::pair<int, int>& progress)
{
    return OV3::Format::count(progress.first) + QStringLiteral(" / ")
        + OV3::Format::count(progress.second);
}

// At most two lines; long paths break anywhere rather than overflow the card.
QRectF subtitleBounds(const QString& text)
{
    // An empty rectangle tells layout() to leave the row out, gap included.
    if (text.isEmpty())
        return {};
    const QFontMetricsF metrics(caption().font);
    // The height of 1e6 stands for no limit, so the text wraps at 420 wide and its full height is
    // measured before the cut to two lines.
    const QRectF wrapped = metrics.boundingRect(
        QRectF(0, 0, subtitleWidth, 1e6), Qt::AlignHCenter | Qt::TextWrapAnywhere, text);
    return QRectF(0, 0, std::min(wrapped.width(), subtitleWidth),
        std::min(wrapped.height(), 2 * metrics.lineSpacing()));
}

} // namespace

// Starts from fresh content each time, so nothing of the previous phase, such as a progress bar or
// a button, carries over. Cancelling is offered only while scanning or making thumbnails, closing
// only after a failure.
TreeMapExportHUDContent TreeMapExportHUDContent::of(const TreeMapExportState::Phase& phase)
{
    TreeMapExportHUDContent content;
    switch (phase.kind) {
    case Kind::idle:
    case Kind::cancelled:
        break;
    case Kind::scanning:
        content.title = QStringLiteral("Skanuję katalog…");
        content.subtitle
            = OV3::Format::count(phase.scanned) + QStringLiteral(" plików - ") + phase.path;
        content.showsCancel = true;
        break;
    case Kind::thumbnails:
        content.title = QStringLiteral("Generuję miniatury…");
        content.subtitle = QStringLiteral("Miniatury: ") + OV3::Format::count(phase.done)
            + QStringLiteral(" / ") + OV3::Format::count(phase.total);
        // No bar without a total: paintEvent() divides by it.
        if (phase.total > 0)
            content.progress = std::pair { phase.done, phase.total };
        content.showsCancel = true;
        break;
    case Kind::writing:
        content.title = QStringLiteral("Zapisuję raport HTML…");
        content.subtitle = QStringLiteral("Eksport danych do pliku HTML…");
        break;
    case Kind::done:
        content.title = QStringLiteral("Gotowe");
        content.subtitle = QStringLiteral("Raport: ") + QFileInfo(phase.url).fileName();
        content.symbol = TreeMapExportHUDContent::Symbol::done;
        break;
    case Kind::failed:
        content.title = QStringLiteral("Błąd");
        content.subtitle = phase.message;
        content.showsClose = true;
        content.symbol = TreeMapExportHUDContent::Symbol::failed;
        break;
    }
    return content;
}

// The card and its parts in the widget's coordinates. Parts the current content lacks stay null
// rectangles.
struct TreeMapExportHUD::Layout {
    QRectF card;
    QRectF spinner;
    QRectF title;
    QRectF subtitle;
    QRectF progressBar;
    QRectF progressLabel;
    QRectF button;
};

TreeMapExportHUD::TreeMapExportHUD(TreeMapExportState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
{
    setFocusPolicy(Qt::StrongFocus);
    cancel_ = new OVButton(
        QStringLiteral("Anuluj"), OVButtonStyle::destructive, OVButtonSize::regular,
        [this] { state_.cancel(); }, this);
    // Resets the state rather than hiding the overlay, which fades out once the state reports that
    // it is no longer active.
    close_ = new OVButton(
        QStringLiteral("Zamknij"), OVButtonStyle::soft, OVButtonSize::regular,
        [this] { state_.reset(); }, this);
    spin_.setInterval(1000 / spinnerSpokes);
    connect(&spin_, &QTimer::timeout, this, [this] {
        spinStep_ = (spinStep_ + 1) % spinnerSpokes;
        // Repaints only the spinner's area on each tick, not the whole overlay.
        update(layout().spinner.toAlignedRect());
    });
    connect(&fade_, &OV3Transition::changed, this, [this] {
        // Both are checked because a fade-in also starts at 0: there the target is 1, and the
        // overlay must stay visible.
        if (fade_.value() <= 0 && fade_.target() <= 0) {
            hide();
            spin_.stop();
        }
        update();
    });
    connect(&state_, &TreeMapExportState::phaseChanged, this, &TreeMapExportHUD::refresh);
    connect(&state_, &TreeMapExportState::isActiveChanged, this, &TreeMapExportHUD::activeChanged);
    // The overlay is in no layout of its parent, so it follows the parent's size through this
    // filter. The parent must not be null.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    hide();
    refresh();
    // An export already running sent its signal before the connection above was made, so the
    // overlay is shown here.
    if (state_.isActive())
        activeChanged();
}

QRectF TreeMapExportHUD::cardRect() const
{
    return layout().card;
}

// Works in two passes: first it adds up the rows' heights and finds the widest one to size the
// card, then it places the rows from top to bottom. The conditions and heights of both passes must
// match, or the rows no longer fill the card. It hides QWidget::layout(); the children here are
// placed by hand.
TreeMapExportHUD::Layout TreeMapExportHUD::layout() const
{
    Layout l;
    const QSizeF title
        = content_.title.isEmpty() ? QSizeF() : OV3Text::size(headline(), content_.title);
    const QRectF subtitle = subtitleBounds(content_.subtitle);
    const OVButton* button = content_.showsCancel ? cancel_
        : content_.showsClose                     ? close_
                                                  : nullptr;
    const QSizeF buttonSize = button ? QSizeF(button->sizeHint()) : QSizeF();
    const qreal progressLine = OV3Text::lineHeight(caption());

    std::vector<qreal> heights { spinnerSide, OV3Text::lineHeight(headline()) };
    qreal width = std::max({ spinnerSide, title.width(), subtitle.width(), buttonSize.width() });
    if (!subtitle.isEmpty())
        heights.push_back(subtitle.height());
    if (content_.progress) {
        heights.push_back(progressHeight + 4 + progressLine);
        width = std::max(width, progressWidth);
    }
    if (button)
        heights.push_back(buttonSize.height());
    // One gap fewer than rows: with spinner, title, subtitle and button that is 3 * 14 = 42, and
    // the card adds 2 * 28 = 56 of margins.
    qreal height = spacing * qreal(heights.size() - 1);
    for (qreal h : heights)
        height += h;

    const QSizeF cardSize(width + 2 * margin, height + 2 * margin);
    l.card = QRectF(
        QPointF((this->width() - cardSize.width()) / 2, (this->height() - cardSize.height()) / 2),
        cardSize);
    const qreal centre = l.card.center().x();
    qreal y = l.card.top() + margin;
    // Centres a row in the card and moves y past it and one gap, so the order of the calls is the
    // order on screen.
    const auto place = [&](qreal w, qreal h) {
        const QRectF rect(centre - w / 2, y, w, h);
        y += h + spacing;
        return rect;
    };
    l.spinner = place(spinnerSide, spinnerSide);
    l.title = place(width, OV3Text::lineHeight(headline()));
    // Placed at the full 420, even on a narrower card, so the text wraps when drawn just as it did
    // when measured.
    if (!subtitle.isEmpty())
        l.subtitle = place(subtitleWidth, subtitle.height());
    if (content_.progress) {
        const QRectF block = place(progressWidth, progressHeight + 4 + progressLine);
        l.progressBar = QRectF(block.topLeft(), QSizeF(progressWidth, progressHeight));
        l.progressLabel
            = QRectF(block.left(), block.top() + progressHeight + 4, progressWidth, progressLine);
    }
    if (button)
        l.button = place(buttonSize.width(), buttonSize.height());
    return l;
}

// Brings content, buttons and spinner in line with the state. It runs on phase changes, on a
// parent resize and when the export becomes active, so it has to be repeatable at any time.
void TreeMapExportHUD::refresh()
{
    content_ = TreeMapExportHUDContent::of(state_.phase());
    const Layout l = layout();
    cancel_->setVisible(content_.showsCancel);
    close_->setVisible(content_.showsClose);
    // Both get the same place, as no phase shows more than one of them.
    for (OVButton* button : { cancel_, close_ })
        button->setGeometry(l.button.toAlignedRect());
    const bool spins
        = content_.symbol == TreeMapExportHUDContent::Symbol::spinner && state_.isActive();
    // A running timer is left alone: starting it again resets its interval, and phase changes
    // arriving faster than 83 ms would keep the spinner still.
    if (spins && !spin_.isActive())
        spin_.start();
    else if (!spins)
        spin_.stop();
    update();
}

void TreeMapExportHUD::activeChanged()
{
    if (state_.isActive()) {
        setGeometry(parentWidget()->rect());
        // Dropped so that the next paint captures what lies behind the overlay now, not what lay
        // there during an earlier export.
        backdrop_ = QImage();
        raise();
        show();
        setFocus();
        refresh();
        fade_.change(1, OV3Animation::easeInOut(200));
    } else {
        // Only starts the fade; the handler of fade_ hides the widget when it reaches 0.
        fade_.change(0, OV3Animation::easeInOut(200));
    }
}

bool TreeMapExportHUD::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // The backdrop was captured at the old size and would be stretched to the new one.
        backdrop_ = QImage();
        refresh();
    }
    return QWidget::eventFilter(watched, event);
}

void TreeMapExportHUD::keyPressEvent(QKeyEvent* event)
{
    // Escape does what the close button does, and only while that button is offered; during a
    // running export it goes to the base class like other keys.
    if (event->key() == Qt::Key_Escape && content_.showsClose) {
        state_.reset();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TreeMapExportHUD::mousePressEvent(QMouseEvent* event)
{
    // The content under the backdrop is out of reach while the export runs.
    event->accept();
}

void TreeMapExportHUD::paintSpinner(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.translate(rect.center());
    QPen pen(OV3::Palette::ink());
    pen.setWidthF(3);
    pen.setCapStyle(Qt::RoundCap);
    for (int spoke = 0; spoke < spinnerSpokes; ++spoke) {
        // The newest spoke is brightest; the trail fades behind it.
        const int age = (spinStep_ - spoke + spinnerSpokes) % spinnerSpokes;
        QColor color = OV3::Palette::ink();
        // From 1.0 at age 0 down to 0.25 at age 11, so the oldest spoke stays faintly visible.
        color.setAlphaF(float(1.0 - 0.75 * age / (spinnerSpokes - 1)));
        pen.setColor(color);
        painter.setPen(pen);
        // Spoke 0 points up and the rest follow clockwise, since y grows downwards: spoke 3 is at
        // 90 degrees and points right.
        const qreal angle = 2 * M_PI * spoke / spinnerSpokes;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(direction * rect.width() * 0.26, direction * rect.width() * 0.46);
    }
    painter.restore();
}

void TreeMapExportHUD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(fade_.value());
    painter.fillRect(rect(), QColor(0, 0, 0, int(0.35 * 255)));

    const Layout l = layout();
    const QPainterPath card = OV3Shapes::continuousRect(l.card, cornerRadius);
    OV3Blur::drawShadow(painter, card, QColor(0, 0, 0, int(0.33 * 255)), 22);
    // Captured and blurred on the first paint after a reset, then reused, so spinner ticks and
    // fade steps do not pay for the blur again.
    if (backdrop_.isNull())
        backdrop_ = OV3Blur::gaussian(OV3Material::behind(this), OV3Blur::sigmaForRadius(30));
    painter.save();
    // The image spans the whole overlay, which keeps it aligned with what lies behind; the clip
    // leaves it visible inside the card only.
    painter.setClipPath(card);
    painter.drawImage(QRectF(rect()), backdrop_);
    painter.fillPath(card, OV3Material::regularTint());
    painter.restore();

    if (content_.symbol == TreeMapExportHUDContent::Symbol::spinner) {
        paintSpinner(painter, l.spinner);
    } else {
        const bool done = content_.symbol == TreeMapExportHUDContent::Symbol::done;
        Platform::Symbols::draw(painter,
            done ? QStringLiteral("checkmark.circle.fill")
                 : QStringLiteral("exclamationmark.triangle.fill"),
            l.spinner, 26, QFont::Bold, done ? OV3::Palette::vOK() : OV3::Palette::vBad());
    }
    painter.setPen(OV3::Palette::ink());
    OV3Text::draw(painter, l.title, Qt::AlignCenter, headline(), content_.title);
    if (!l.subtitle.isEmpty()) {
        painter.setPen(OV3::Palette::ink2());
        painter.setFont(caption().font);
        painter.save();
        // Text wrapped beyond the two measured lines would otherwise run into the row below.
        painter.setClipRect(l.subtitle);
        painter.drawText(
            l.subtitle, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, content_.subtitle);
        painter.restore();
    }
    if (content_.progress) {
        const auto [done, total] = *content_.progress;
        const QPainterPath track = OV3Shapes::capsule(l.progressBar);
        painter.fillPath(track, QColor(255, 255, 255, 38));
        const qreal fraction = std::clamp(qreal(done) / qreal(total), 0.0, 1.0);
        if (fraction > 0) {
            QRectF filled = l.progressBar;
            // Never narrower than it is high, which keeps the capsule's ends round: 1 of 100 would
            // be 3.6 wide and is drawn 6 wide. At 0 nothing is filled.
            filled.setWidth(std::max(filled.height(), filled.width() * fraction));
            painter.fillPath(OV3Shapes::capsule(filled), OV3::Palette::blue());
        }
        painter.setPen(OV3::Palette::ink2());
        OV3Text::draw(
            painter, l.progressLabel, Qt::AlignCenter, caption(), progressText(*content_.progress));
    }
}
