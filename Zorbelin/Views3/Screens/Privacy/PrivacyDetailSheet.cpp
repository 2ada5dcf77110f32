/*
 * Builds the sheet that lists one item's details and lets the user choose among them. A tick
 * writes straight into the detail and then runs toggled(), which raises the version counter and
 * has refresh() work out the summary and button texts again from the item. Sorting takes another
 * path: it rebuilds the rows before refresh(), because the row widgets follow the order given by
 * S::ordered(). Flags changed outside a row reach it through selectedChanged, which repaints its
 * check. No choice is staged here, so closing and finishing differ only in the callback they run.
 */
#include "Views3/Screens/Privacy/PrivacyDetailSheet.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Focus/OV3FieldRing.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Platform/Symbols.h"
#include "Views3/Screens/Privacy/MiddleElidedLabel.h"
#include "Views3/Screens/Privacy/PrivacyDetailSelection.h"
#include "Views3/Screens/Privacy/PrivacyRow3.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace S = PrivacyDetailSelection;

namespace
{

// Takes the colour by value, so the caller's copy keeps its own alpha.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// A plain text button of the summary bar.
QPushButton* plainButton(const OV3Font& font, const QColor& color)
{
    auto* button = new QPushButton;
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(font.font);
    // HexArgb carries the alpha into the style sheet, where 0.4 becomes 66 in front of the colour
    // digits. Plain name() would drop it and leave the disabled text as strong as the enabled one.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; "
                       "color: %1; padding: 0; } QPushButton:disabled { color: "
                       "%2; }")
            .arg(color.name(QColor::HexArgb), withAlpha(color, 0.4).name(QColor::HexArgb)));
    return button;
}

// The sort switch: its symbol and its word in one plain button.
class SortSwitch : public QAbstractButton
{
public:
    SortSwitch()
    {
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the switch, while a mouse click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
        setFont(OV3Fonts::system(12, QFont::DemiBold).font);
    }
    // The two words differ in width and sizeHint() measures the current one, so the layout has to
    // be asked again as well as the paint. Symbol and text are empty until the first call, which
    // the sheet's refresh() makes.
    void showOrder(bool sortBySize)
    {
        symbol_ = sortBySize ? QStringLiteral("arrow.down") : QStringLiteral("line.3.horizontal");
        setText(sortBySize ? QStringLiteral("Wg rozmiaru") : QStringLiteral("Kolejność"));
        updateGeometry();
        update();
    }
    const QString& symbol() const { return symbol_; }
    // Rounds the glyph up and adds the same gap of 4 that paintEvent() leaves. A glyph 9.3 wide
    // beside a word of 70 asks for 10 + 4 + 70 = 84; the word is then drawn from 13.3 and has 70.7
    // to fit in.
    QSize sizeHint() const override
    {
        const QSizeF glyph = Platform::Symbols::size(10);
        return { int(std::ceil(glyph.width())) + 4 + fontMetrics().horizontalAdvance(text()),
            std::max(int(std::ceil(glyph.height())), fontMetrics().height()) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QSizeF glyph = Platform::Symbols::size(10);
        const QRectF box(0, (height() - glyph.height()) / 2, glyph.width(), glyph.height());
        Platform::Symbols::draw(painter, symbol_, box, 10, QFont::Bold, OV3::Palette::ink2());
        painter.setPen(OV3::Palette::ink2());
        painter.setFont(font());
        painter.drawText(QRectF(box.right() + 4, 0, width() - box.right() - 4, height()),
            Qt::AlignLeft | Qt::AlignVCenter, text());
        // The inset leaves room for the ring's stroke, since painting beyond the widget's
        // rectangle is clipped.
        OV3FocusRing::paint(painter, *this,
            OV3Shapes::continuousRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), 5));
    }

private:
    QString symbol_;
};

// One detail: a check or a lock, the path, and the size or the access badge. A click outside
// the check flips a readable detail.
class PrivacyDetailRow : public QWidget
{
public:
    // Whether the detail is blocked is read once, to choose lock or check and badge or size. A
    // detail whose access or size changes later therefore needs a new row. check_ stays null for a
    // blocked one.
    PrivacyDetailRow(PrivacyDetailPtr detail, bool showsDivider, std::function<void()> onToggle)
        : detail_(std::move(detail))
        , showsDivider_(showsDivider)
        , onToggle_(std::move(onToggle))
    {
        setObjectName(QStringLiteral("detail-row"));
        auto* column = new QVBoxLayout(this);
        // Keeps one pixel free at the bottom for the line that paintEvent() draws; the last row
        // has no line and no gap.
        column->setContentsMargins(0, 0, 0, showsDivider_ ? 1 : 0);
        column->setSpacing(0);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(20, 11, 20, 11);
        line->setSpacing(12);
        const bool blocked = detail_->blocked();
        if (blocked) {
            auto* lock = new SymbolGlyph(QStringLiteral("lock.fill"), 12, OV3::Palette::ink3());
            lock->setWeight(QFont::Bold);
            lock->setFixedSize(22, 22);
            lock->setObjectName(QStringLiteral("detail-lock"));
            line->addWidget(lock);
        } else {
            // The check holds no flag of its own: it reads the detail through the first closure
            // and writes through the second. The detail is written before onToggle_ runs, because
            // the sheet recomputes its summary from the details inside that call.
            const PrivacyDetail* shown = detail_.get();
            check_ = new OV3Check({ [shown] { return shown->selected(); },
                                      [this](bool on) {
                                          detail_->setSelected(on);
                                          onToggle_();
                                      } },
                QStringLiteral("Zaznacz element"));
            check_->setObjectName(QStringLiteral("detail-check"));
            check_->setAccessibleName(detail_->name());
            line->addWidget(check_);
        }
        auto* name = new MiddleElidedLabel(detail_->name(), OV3Fonts::monospaced(12),
            blocked ? OV3::Palette::ink3() : OV3::Palette::ink2());
        name->setTextInteractionFlags(Qt::TextSelectableByMouse);
        name->setToolTip(OV3DisplayName::toolTip(detail_->name()));
        name->setObjectName(QStringLiteral("detail-name"));
        line->addWidget(name, 1);
        line->addSpacing(12);
        if (blocked) {
            auto* badge = new OV3Badge(QStringLiteral("Czeka na zgodę"), OV3BadgeKind::warn);
            badge->setObjectName(QStringLiteral("detail-badge"));
            line->addWidget(badge, 0, Qt::AlignVCenter);
        } else {
            auto* size = OV3Stack::text(OV3::Format::fileSize(detail_->sizeBytes()),
                OV3Fonts::system(12, QFont::DemiBold, true), OV3::Palette::ink3());
            size->setObjectName(QStringLiteral("detail-size"));
            line->addWidget(size, 0, Qt::AlignVCenter);
        }
        column->addLayout(line);
        // Select-all and clicks on the row change the flag without going through the check, so it
        // must be told to repaint. With the row as context, the connection ends when the row is
        // destroyed, which happens when the list is rebuilt while the detail lives on.
        connect(detail_.get(), &PrivacyDetail::selectedChanged, this, [this] {
            if (check_)
                check_->update();
        });
    }

    const PrivacyDetailPtr& detail() const { return detail_; }

protected:
    // Acts on release, and only inside the row, so dragging off before letting go cancels the
    // click. The flag is written before onToggle_, as with the check.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && !detail_->blocked()) {
            detail_->setSelected(!detail_->selected());
            onToggle_();
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!showsDivider_)
            return;
        QPainter painter(this);
        // The line starts under the name, past the left margin, the mark and the spacing: 20 + 22
        // + 12 = 54. Changing any of those in the constructor means changing this number too.
        painter.fillRect(
            QRectF(54, height() - 1, width() - 54, 1), QColor::fromRgbF(1, 1, 1, 0.091f));
    }

private:
    PrivacyDetailPtr detail_;
    bool showsDivider_;
    std::function<void()> onToggle_;
    OV3Check* check_ = nullptr;
};

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("QFrame { border: none; background: rgba(255,255,255,26); }"));
    return line;
}

} // namespace

// Needs a non-null item, which is dereferenced at once; either callback may be empty. Widgets made
// here without a parent get one when their layout is nested under the sheet's.
PrivacyDetailSheet::PrivacyDetailSheet(PrivacyItemPtr item, std::function<void()> onDone,
    std::function<void()> onClose, QWidget* parent)
    : OV3SheetPanel(parent)
    , item_(std::move(item))
    , onDone_(std::move(onDone))
    , onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("privacy-detail-sheet"));
    setFixedSize(fixedSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 20, 16);
    headerRow->setSpacing(12);
    headerRow->addWidget(
        new OV3Icon3D(OV3::IconStyle::blue, 40, PrivacyCategories::icon(item_->category())));
    // Only the title part of the source name is shown; the part in brackets or after the dash is
    // dropped here.
    auto* title = OV3Stack::text(PrivacyRow3::splitSourceName(item_->name()).title,
        OV3Fonts::system(16, QFont::Bold), OV3::Palette::ink());
    title->setObjectName(QStringLiteral("sheet-title"));
    auto* hint = OV3Stack::text(
        QStringLiteral("Zaznacz, co usunąć. Odznaczone pozycje zostaną nietknięte."),
        OV3Fonts::system(12), OV3::Palette::ink3());
    headerRow->addWidget(OV3Stack::column({ title, hint }, 2), 1);
    auto* close = new OV3SymbolButton(
        QStringLiteral("xmark"), 13, QFont::Bold, OV3::Palette::ink3(), QSize(28, 28));
    close->setDisc(QColor::fromRgbF(1, 1, 1, 0.08f));
    close->setObjectName(QStringLiteral("sheet-close"));
    close->setAccessibleName(QStringLiteral("Zamknij"));
    // Runs the callback and restores nothing: flags ticked in the list were already written to the
    // details.
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (onClose_)
            onClose_();
    });
    close_ = close;
    headerRow->addWidget(close_, 0, Qt::AlignVCenter);
    column->addWidget(header);
    column->addWidget(divider());

    auto* summaryBar = new QWidget;
    auto* summaryRow = new QHBoxLayout(summaryBar);
    summaryRow->setContentsMargins(20, 12, 20, 12);
    summaryRow->setSpacing(14);
    // Starts empty and gets its text from the refresh() at the end of the constructor.
    summary_
        = OV3Stack::text(QString(), OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::ink());
    summary_->setObjectName(QStringLiteral("sheet-summary"));
    summaryRow->addWidget(summary_);
    summaryRow->addStretch(1);
    auto* sort = new SortSwitch;
    sort->setObjectName(QStringLiteral("sheet-sort"));
    ovInstantTooltip(sort, QStringLiteral("Sortuj listę według rozmiaru pliku"), std::nullopt, 220);
    // The flag flips first, because both calls read it: rebuildList() for the order and refresh()
    // for the word and symbol. selectionVersion_ stays as it is, since sorting does not alter the
    // choice.
    connect(sort, &QAbstractButton::clicked, this, [this] {
        sortBySize_ = !sortBySize_;
        rebuildList();
        refresh();
    });
    sort_ = sort;
    summaryRow->addWidget(sort_);
    auto* selectAll = plainButton(OV3Fonts::system(12, QFont::DemiBold), OV3::Palette::blue());
    selectAll->setObjectName(QStringLiteral("sheet-select-all"));
    // However many details toggleAll() changes, toggled() runs once, so one click raises the
    // version by one.
    connect(selectAll, &QAbstractButton::clicked, this, [this] {
        S::toggleAll(*item_);
        toggled();
    });
    selectAll_ = selectAll;
    summaryRow->addWidget(selectAll_);
    column->addWidget(summaryBar);
    column->addWidget(divider());

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sheet-list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listHost = new QWidget;
    scroll->viewport()->setAutoFillBackground(false);
    list_ = new QVBoxLayout(listHost);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    // The rows get a column of their own inside list_, followed by the stretch that pushes a short
    // list to the top. Clearing that inner column removes the rows and leaves the stretch in
    // place.
    auto* listColumn = new QVBoxLayout;
    list_->addLayout(listColumn);
    list_->addStretch(1);
    scroll->setWidget(listHost);
    // The sheet's fill shows through; setWidget() turns the fill of its widget on.
    listHost->setAutoFillBackground(false);
    // Tab stops on the list, to scroll it with the arrows: the ring shows it is there.
    OV3FieldRing::around(scroll, scroll, 0);
    column->addWidget(scroll, 1);
    column->addWidget(divider());

    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(20, 14, 20, 14);
    footerRow->setSpacing(0);
    auto* note = OV3Stack::text(
        QStringLiteral("Pliki trafiają do Kosza - w razie potrzeby przywrócisz je stamtąd."),
        OV3Fonts::system(11.5), OV3::Palette::ink3());
    footerRow->addWidget(note, 1);
    footerRow->addSpacing(16);
    done_ = new OV3Button(QStringLiteral("Gotowe"), std::nullopt,
        OV3ButtonStyleKind::primary(OV3::Theme::privacy), false, [this] {
            if (onDone_)
                onDone_();
        });
    done_->setObjectName(QStringLiteral("sheet-done"));
    footerRow->addWidget(done_, 0, Qt::AlignVCenter);
    column->addWidget(footer);

    // These come last because they use summary_, sort_, selectAll_ and the nested column without
    // checking them for null.
    rebuildList();
    refresh();
}

QString PrivacyDetailSheet::summaryText() const
{
    return summary_->text();
}

// Relies on the rows' column being item 0 of list_, as does rebuildList(). Putting anything in
// front of it in the constructor would break the cast in both.
QList<QWidget*> PrivacyDetailSheet::rows() const
{
    QList<QWidget*> found;
    auto* column = static_cast<QVBoxLayout*>(list_->itemAt(0)->layout());
    for (int i = 0; i < column->count(); ++i)
        if (QWidget* w = column->itemAt(i)->widget(); w && !w->isHidden())
            found << w;
    return found;
}

// Called after the details have been changed, never before. The counter lets a caller notice that
// the choice was touched even if the summary reads the same, for example after a tick is set and
// cleared again.
void PrivacyDetailSheet::toggled()
{
    ++selectionVersion_;
    refresh();
}

// Reads everything anew from the item and leaves the rows alone: their order depends on access and
// size, not on what is selected. The cast holds because the constructor stores a SortSwitch in
// sort_.
void PrivacyDetailSheet::refresh()
{
    summary_->setText(S::summary(*item_));
    static_cast<SortSwitch*>(sort_)->showOrder(sortBySize_);
    selectAll_->setText(S::selectAllLabel(*item_));
    // With only blocked details, or none, the button would have nothing to change, so it is
    // disabled.
    selectAll_->setEnabled(!S::readable(*item_).isEmpty());
}

// Throws away the old rows and makes new ones, so no row state survives a change of order; the
// selection does, as it lives in the details. The row after i decides the divider: of three rows,
// 0 and 1 get one and 2 does not.
void PrivacyDetailSheet::rebuildList()
{
    auto* column = static_cast<QVBoxLayout*>(list_->itemAt(0)->layout());
    OV3Stack::clear(column);
    const QList<PrivacyDetailPtr> details = S::ordered(*item_, sortBySize_);
    for (qsizetype i = 0; i < details.size(); ++i)
        column->addWidget(
            new PrivacyDetailRow(details[i], i + 1 < details.size(), [this] { toggled(); }));
}

// Paints the fill and the border itself, leaving the corners outside the curve unpainted. The
// inset of half a pixel centres the one-pixel pen so that its outer half stays inside the widget
// instead of being clipped.
void PrivacyDetailSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(outline, QColor(30, 28, 36));
    painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
    painter.drawPath(outline);
}
