/*
 * Lays the update sheet out as a scrolling column of cards over a footer, and paints its own
 * rounded backdrop. The constructor builds content and footer first, then the floating close
 * button, and only then applies the installer's phase, because that step touches widgets made by
 * both. From there each phaseChanged signal runs the same step again, which picks the footer's
 * texts and buttons. Release notes pass through a line splitter before the column decides how to
 * show them.
 */
#include "Views3/Screens/Updates/UpdateAvailableView.h"

#include "App/UpdateInstaller.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3ScrollIndicator.h"
#include "DesignSystem3/Focus/OV3DefaultButton.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/AppVersion.h"
#include "Platform/Symbols.h"
#include "Views3/Components/SheetBody.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace
{

// The round close control over the sheet's top right corner; brighter under the pointer.
class UpdateCircleClose : public QAbstractButton
{
public:
    static constexpr int diameter = 30;

    explicit UpdateCircleClose(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(diameter, diameter);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Zamknij"));
        setObjectName(QStringLiteral("update-close"));
        setFocusPolicy(Qt::StrongFocus);
    }

    bool hovered() const { return hovered_; }

protected:
    void enterEvent(QEnterEvent*) override
    {
        hovered_ = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        hovered_ = false;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(hovered_ ? 1.0 : 0.85);
        // A one-point pen straddles its path, so the half-point inset keeps the whole stroke
        // inside the widget: on the 30-point square the path runs from 0.5 to 29.5 and the line
        // covers 0 to 30.
        const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor ring = OV3::Palette::ink();
        ring.setAlphaF(0.10f);
        painter.setPen(QPen(ring, 1));
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.112f));
        painter.drawEllipse(disc);
        QRectF glyph(QPointF(), Platform::Symbols::size(12));
        glyph.moveCenter(QRectF(rect()).center());
        Platform::Symbols::draw(
            painter, QStringLiteral("xmark"), glyph, 12, QFont::Bold, OV3::Palette::ink2());
        if (hasFocus()) {
            painter.setOpacity(1);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(OV3::Palette::blue(), 2));
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    bool hovered_ = false;
};

// The cards' surface: faint white under a hairline of ink.
class UpdateCard : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = OV3::Palette::ink();
        border.setAlphaF(0.08f);
        painter.setPen(QPen(border, 1));
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.1152f));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

// Installs the layout on the card itself and returns it with the label already in first place, so
// callers only append their rows below. The card owns the returned layout.
QVBoxLayout* cardColumn(QWidget* card, const QString& label)
{
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* eyebrow = new OV3TextBlock(label, OV3::Font2::eyebrow(), OV3::Palette::ink3());
    eyebrow->setTracking(1.8);
    column->addWidget(eyebrow);
    return column;
}

// Builds the row without a parent; the card's layout takes it over once the caller adds it. Both
// parts align to the top, so the tick stays beside the first line when the text runs over several.
QWidget* tickRow(const QString& line)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* tick = new SymbolGlyph(QStringLiteral("checkmark.circle.fill"), 13, OV3::Palette::vOK());
    tick->setContentsMargins(0, 1, 0, 0);
    layout->addWidget(tick, 0, Qt::AlignTop);
    auto* text = new OV3TextBlock(line, OV3Fonts::system(13), OV3::Palette::ink2());
    text->setObjectName(QStringLiteral("release-line"));
    layout->addWidget(text, 1, Qt::AlignTop);
    return row;
}

// A step's number, white on its 20-point disc.
class StepNumber : public QWidget
{
public:
    explicit StepNumber(int number)
        : number_(number)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(92, 90, 120));
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(Qt::white);
        painter.setFont(OV3Fonts::system(12, QFont::ExtraBold).font);
        painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
};

QWidget* installStep(int number, const QString& text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new StepNumber(number), 0, Qt::AlignTop);
    layout->addWidget(new OV3TextBlock(text, OV3Fonts::system(13), OV3::Palette::ink2()), 1);
    return row;
}

} // namespace

// onDownload is not stored here: footer() hands it on to two buttons. onClose is kept and called
// without a test for emptiness, so it must hold a callable. The installer is held by reference and
// must outlive the sheet.
UpdateAvailableView::UpdateAvailableView(const AppUpdateInfo& update,
    std::function<void()> onDownload, UpdateInstaller& instalator, std::function<void()> onClose,
    QWidget* parent)
    : OV3SheetPanel(parent)
    , instalator_(instalator)
    , onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("update-sheet"));
    setFixedSize(fixedSize);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    scroll_ = SheetBody::scrollArea(content(update));
    stack->addWidget(scroll_, 1);
    stack->addWidget(SheetBody::divider(0.5));
    stack->addWidget(footer(update, onDownload));
    new OV3ScrollIndicator(scroll_, -(OV3ScrollIndicator::width + 6), this);

    close_ = new UpdateCircleClose(this);
    connect(close_, &QAbstractButton::clicked, this, [this] { onClose_(); });
    // The button is in no layout: it floats over the scroll area, and raise() puts it above the
    // siblings created earlier. resizeEvent() gives it its place.
    close_->raise();

    connect(&instalator_, &UpdateInstaller::phaseChanged, this, &UpdateAvailableView::showPhase);
    // footer() has already created the widgets this sets, and close_ exists for the focus
    // hand-over. The call is needed because the connection alone would leave the footer unset
    // until the next phase change.
    showPhase();
    setTabOrder(close_, later_);
    setTabOrder(later_, download_);
}

// Notes made of "A", an empty line, a line holding only a tab, and "B " yield the two entries "A"
// and "B": the empty line goes in the split, the blank one in the trim.
QStringList UpdateAvailableView::releaseLines(const QString& releaseNotes)
{
    // Static, so the pattern is set up once for all calls. The CR LF pair stands first in the
    // alternation, so it is taken as one break and not two.
    static const QRegularExpression breaks(
        QStringLiteral("\\r\\n|[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    QStringList lines;
    for (const QString& piece : releaseNotes.split(breaks, Qt::SkipEmptyParts)) {
        qsizetype start = 0;
        qsizetype end = piece.size();
        // The separator category includes the no-break space, so that is trimmed as well; the tab
        // is a control character and needs its own test.
        const auto isBlank = [](QChar c) {
            return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
        };
        // start and end bound a half-open range. For "  a b " it shrinks from 0..6 to 2..5, and
        // mid(2, 3) gives "a b" with the inner space kept. A line of blanks ends with start equal
        // to end and is dropped below.
        while (start < end && isBlank(piece.at(start)))
            ++start;
        while (end > start && isBlank(piece.at(end - 1)))
            --end;
        if (end > start)
            lines.append(piece.mid(start, end - start));
    }
    return lines;
}

QString UpdateAvailableView::progressText(double progress)
{
    return UpdateInstaller::progressText(progress);
}

QWidget* UpdateAvailableView::content(const AppUpdateInfo& update)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(20);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(
        new OV3Orb(OV3::OrbStyle::brand, 56, QStringLiteral("arrow.down.circle.fill"), 0.44), 0,
        Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = new OV3TextBlock(QStringLiteral("Dostępna aktualizacja"),
        OV3Fonts::system(22, QFont::ExtraBold), OV3::Palette::ink());
    title->setObjectName(QStringLiteral("update-title"));
    titles->addWidget(title);
    auto* subtitle = new OV3TextBlock(QStringLiteral("Zorbelin ") + update.latestVersion
            + QStringLiteral(" - masz v") + AppVersion::shortVersion(),
        OV3::Font2::subtitle(), OV3::Palette::ink2());
    subtitle->setObjectName(QStringLiteral("update-subtitle"));
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    column->addLayout(header);

    const QStringList lines = releaseLines(update.releaseNotes);
    // Testing the split lines and not the raw notes means that notes made only of blanks and
    // breaks produce no empty card.
    if (!lines.isEmpty()) {
        auto* card = new UpdateCard;
        card->setObjectName(QStringLiteral("update-whats-new"));
        QVBoxLayout* rows = cardColumn(card, QStringLiteral("CO NOWEGO"));
        if (lines.size() <= tickedLines) {
            for (const QString& line : lines)
                rows->addWidget(tickRow(line));
        } else {
            // Long notes are one text the sheet scrolls through: a row of widgets per line
            // would take the main thread for as long as there are lines.
            auto* text
                = new OV3TextBlock(lines.join(u'\n'), OV3Fonts::system(13), OV3::Palette::ink2());
            text->setObjectName(QStringLiteral("release-notes"));
            rows->addWidget(text);
        }
        column->addWidget(card);
    }

    auto* install = new UpdateCard;
    install->setObjectName(QStringLiteral("update-install"));
    QVBoxLayout* steps = cardColumn(install, QStringLiteral("JAK ZAINSTALOWAĆ"));
    steps->addWidget(installStep(
        1, QStringLiteral("Kliknij „Pobierz”. Plik pobierze się sam, zobaczysz postęp.")));
    steps->addWidget(installStep(
        2, QStringLiteral("Otworzy się instalator. Kliknij „Zainstaluj i uruchom Zorbelin”.")));
    steps->addWidget(installStep(3,
        QStringLiteral("Instalator sam zamknie starą wersję i otworzy nową. Twoje ustawienia "
                       "zostaną bez zmian.")));
    column->addWidget(install);
    column->addStretch(1);
    return content;
}

// Creates both texts and all four buttons at once and keeps them in members; showPhase() decides
// which are visible, so nothing is rebuilt on a phase change. onDownload comes by const reference
// because both download_ and retry_ need it, so it cannot be moved into the first.
QWidget* UpdateAvailableView::footer(
    const AppUpdateInfo& update, const std::function<void()>& onDownload)
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(12);
    row->addStretch(1);
    status_ = new OV3TextBlock(QString(), OV3Fonts::system(13), OV3::Palette::ink2());
    status_->setObjectName(QStringLiteral("update-status"));
    row->addWidget(status_);
    failure_ = new OV3TextBlock(QString(), OV3Fonts::system(12.5), OV3::Palette::vWarn());
    failure_->setObjectName(QStringLiteral("update-failure"));
    // Takes the width it needs before the space does; a long text wraps towards the button.
    failure_->setAlignment(Qt::AlignRight);
    failure_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(failure_);
    later_ = new OV3Button(QStringLiteral("Później"), std::nullopt, OV3ButtonStyleKind::ghost(),
        false, [this] { onClose_(); });
    later_->setObjectName(QStringLiteral("update-later"));
    download_ = new OV3Button(QStringLiteral("Pobierz ") + update.latestVersion,
        QStringLiteral("arrow.down.circle"), OV3ButtonStyleKind::primary(OV3::Theme::settings),
        false, onDownload);
    download_->setObjectName(QStringLiteral("update-download"));
    cancel_ = new OV3Button(QStringLiteral("Anuluj"), std::nullopt, OV3ButtonStyleKind::ghost(),
        false, [this] { instalator_.cancel(); });
    cancel_->setObjectName(QStringLiteral("update-cancel"));
    retry_ = new OV3Button(QStringLiteral("Spróbuj ponownie"), QStringLiteral("arrow.down.circle"),
        OV3ButtonStyleKind::primary(OV3::Theme::settings), false, onDownload);
    retry_->setObjectName(QStringLiteral("update-retry"));
    for (OV3Button* button : { later_, download_, cancel_, retry_ })
        row->addWidget(button);
    return footer;
}

// Idle shows later_ and download_; downloading shows the progress text and cancel_; opening shows
// its line and none of the four buttons; failed shows the failure's text and retry_. Each call
// sets all the texts and buttons anew, so the result does not depend on the phase before.
void UpdateAvailableView::showPhase()
{
    using Kind = UpdateInstaller::Phase::Kind;
    const UpdateInstaller::Phase& phase = instalator_.phase();
    QString text;
    if (phase.kind == Kind::downloading)
        text = progressText(phase.progress);
    else if (phase.kind == Kind::opening)
        text = QStringLiteral("Otwieram instalator…");
    status_->setText(text);
    status_->setVisible(!text.isEmpty());
    failure_->setText(phase.kind == Kind::failed ? phase.text : QString());
    failure_->setVisible(!failure_->text().isEmpty());
    // A button about to hide hands its focus to what stays, so the keyboard never lands
    // outside the sheet.
    QWidget* focused = focusWidget();
    // The focus holder is read before these calls because hiding a focused widget makes Qt move
    // the focus on, and the old holder would be lost.
    later_->setVisible(phase.kind == Kind::idle);
    download_->setVisible(phase.kind == Kind::idle);
    cancel_->setVisible(phase.kind == Kind::downloading);
    retry_->setVisible(phase.kind == Kind::failed);
    OV3DefaultButton::set(*download_, phase.kind == Kind::idle);
    OV3DefaultButton::set(*retry_, phase.kind == Kind::failed);
    // If download_ had the focus when the download began, it is hidden by now and close_ takes
    // over. That button can be the fallback because no phase hides it.
    if (focused && !focused->isVisible())
        close_->setFocus();
}

void UpdateAvailableView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // Both fills below cover the full rectangle, so this clip is what rounds their corners. It is
    // lifted again before the outline, which follows a rounded path of its own.
    painter.setClipPath(shape);
    painter.fillRect(rect(), QColor::fromRgb(22, 26, 34));
    QRadialGradient glow(QPointF(width() * 0.18, 0), 460);
    QColor blue = OV3::Palette::blue();
    blue.setAlphaF(0.12f);
    glow.setColorAt(0, blue);
    blue.setAlphaF(0);
    glow.setColorAt(1, blue);
    painter.fillRect(rect(), glow);
    painter.setClipping(false);
    QPen outline(OV3::Palette::lineGlass(), 1);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

// Puts the close button 16 points from the top and right edges: at the fixed width x is 560 - 16 -
// 30 = 514. Although setFixedSize() runs before close_ is created, Qt holds back the resize event
// of a widget not yet shown until it is about to be shown, and by then close_ is set.
void UpdateAvailableView::resizeEvent(QResizeEvent* event)
{
    OV3SheetPanel::resizeEvent(event);
    close_->move(width() - 16 - close_->width(), 16);
}
