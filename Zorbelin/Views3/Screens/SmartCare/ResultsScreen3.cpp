/*
 * Shows the outcome of a check, or an invitation to start one while there are no results. Both
 * faces live in one stack, and every result change runs a rebuild that picks the face and, when
 * there are results, throws the old content away and builds it afresh from ResultsContent's texts.
 * Clicks leave through the application state, which opens the target screen, or through the clean
 * action. The pointers kept to cards and buttons belong to the current content and are renewed
 * with it.
 */
#include "Views3/Screens/SmartCare/ResultsScreen3.h"

#include "App/AppState.h"
#include "App/SafeCleanAction.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3TaskCard.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/Screens/SmartCare/ResultsContent.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace
{

constexpr int kResultsMaxWidth = 1400;

OV3TextBlock* text(const QString& value, const OV3Font& font, const QColor& color, QWidget* parent)
{
    return new OV3TextBlock(value, font, color, parent);
}

// The large figure of a card on one line, shrunk down to 0.6 of its size when narrow.
class StatLine : public QWidget
{
public:
    StatLine(const QString& text, QWidget* parent)
        : QWidget(parent)
        , text_(text)
    {
        // The width hint is ignored, so a long figure never widens its card. The height is that of
        // the unshrunk font, so it stays the same however small the text is drawn.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(OV3Text::lineHeight(OV3::Font2::cardStat()))));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(OV3::Palette::ink());
        // Shrinking comes first and eliding second, measured with the shrunk font: a text that
        // fits after shrinking keeps all its characters, and one too wide even at 0.6 ends in an
        // ellipsis.
        const QFont font = OV3Text::shrunkToFit(OV3::Font2::cardStat().font, text_, width(), 0.6);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(font).elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QString text_;
};

// The inside of a task card: title and icon on top, figure and detail at the bottom. It is made
// without a parent and handed straight to its OV3TaskCard.
class CardFace : public QWidget
{
public:
    explicit CardFace(const ResultsContent::Card& card)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(0);
        auto* head = new QHBoxLayout;
        head->addWidget(
            text(card.title, OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink(), this), 1,
            Qt::AlignTop);
        head->addWidget(new OV3Icon3D(card.style, 44, card.systemImage, this), 0, Qt::AlignTop);
        column->addLayout(head);
        column->addSpacing(16);
        // Spare height goes here, between head and figure, when a neighbour's longer detail makes
        // the row taller.
        column->addStretch(1);
        column->addWidget(new StatLine(card.stat, this));
        // Every line of the detail is shown: the cards of a row grow together to the tallest,
        // and a narrow window would otherwise cut the privacy card's note mid-sentence.
        column->addWidget(text(card.detail, OV3Fonts::system(13), OV3::Palette::ink2(), this));
    }
    // The detail wraps, so a narrower card needs more height; the layout is asked for it at the
    // given width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
};

// One row of the manual list: a click anywhere on it or on its button opens its screen.
class ManualRowView : public QWidget
{
public:
    // The new button is also appended to the caller's list, which holds a plain pointer; the row
    // stays its parent.
    ManualRowView(const ResultsContent::ManualRow& row, std::function<void()> action,
        QList<OV3Button*>& buttons, QWidget* parent)
        : QWidget(parent)
        , action_(std::move(action))
        , divider_(row.showsDivider)
    {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(24, 14, 24, 14);
        line->setSpacing(14);
        line->addWidget(new OV3Icon3D(row.style, 32, row.systemImage, this), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(
            text(row.title, OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink(), this));
        auto* detail = text(row.detail, OV3Fonts::system(13), OV3::Palette::ink2(), this);
        detail->setMaxLines(2);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        line->addSpacing(12);
        if (row.size)
            line->addWidget(text(*row.size, OV3::Font2::rowSize(), OV3::Palette::ink(), this));
        // The member is passed, not the parameter, which was moved from above and may be empty by
        // now.
        auto* button = new OV3Button(QStringLiteral("Przejrzyj"), std::nullopt,
            OV3ButtonStyleKind::ghostSmall(), false, action_, this);
        line->addWidget(button, 0, Qt::AlignVCenter);
        buttons << button;
        setAccessibleName(row.title + QStringLiteral(", ") + row.detail);
        setCursor(Qt::PointingHandCursor);
    }
    bool showsDivider() const { return divider_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that is dragged off the row and released outside it does nothing, so a click can
        // still be called off.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            action_();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!divider_)
            return;
        QPainter painter(this);
        // One unit high on the bottom edge, inset by the row's side margins: in a row 600 wide it
        // runs from 24 to 576.
        painter.fillRect(QRectF(24, height() - 1, width() - 48, 1), OV3::Palette::lineGlass());
    }

private:
    std::function<void()> action_;
    bool divider_;
};

} // namespace

ResultsScreen3::ResultsScreen3(AppState& app, SmartCareOrchestrator& orchestrator, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , orchestrator_(orchestrator)
{
    setObjectName(QStringLiteral("screen-results"));
    stack_ = new QStackedLayout(this);
    empty_ = makeEmptyState();
    stack_->addWidget(empty_);
    auto* page = new ScreenPage(this);
    page_ = page;
    column_ = page->column();
    stack_->addWidget(page_);
    // The stack, both faces and the column must exist before this point, since the rebuild uses
    // them all. The direct call below draws the present state; the signal brings just later
    // changes.
    connect(&orchestrator_, &SmartCareOrchestrator::resultChanged, this, &ResultsScreen3::rebuild);
    rebuild();
}

QWidget* ResultsScreen3::make(const ScreenContext& context, QWidget* parent)
{
    return new ResultsScreen3(context.app, context.orchestrator, parent);
}

QWidget* ResultsScreen3::makeEmptyState()
{
    auto* empty = new QWidget(this);
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(44, 0, 44, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new OV3Orb(OV3::OrbStyle::brand, 104, QStringLiteral("magnifyingglass"), 0.44,
                          true, {}, empty),
        0, Qt::AlignHCenter);
    column->addSpacing(26);
    auto* title = text(QStringLiteral("Najpierw sprawdźmy Twój Mac"), OV3::Font2::screenTitle(),
        OV3::Palette::ink(), empty);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(8);
    auto* line = text(QStringLiteral("Wyniki pojawią się tutaj po zakończeniu sprawdzania."),
        OV3Fonts::system(15), OV3::Palette::ink2(), empty);
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    column->addSpacing(24);
    emptyButton_ = new OV3Button(
        QStringLiteral("Sprawdź mojego Maca"), QStringLiteral("magnifyingglass"),
        OV3ButtonStyleKind::primary(OV3::Theme::smart), false,
        [this] {
            // The scan is asked for before the switch, so the scan screen opens with the request
            // already made.
            orchestrator_.scanAll();
            app_.go(OV3Screen::scan);
        },
        empty);
    column->addWidget(emptyButton_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return empty;
}

// Answers from the face on show, not from the orchestrator, so it tells what the last rebuild
// chose.
bool ResultsScreen3::showsEmptyState() const
{
    return stack_->currentWidget() == empty_;
}

// The title of the last results built. A rebuild that ends in the empty state leaves it as it was,
// so it describes the page just while results show.
QString ResultsScreen3::heroTitle() const
{
    return heroTitle_;
}

void ResultsScreen3::rebuild()
{
    // Returns before anything is deleted: the earlier content stays behind the empty face until
    // results come again.
    if (!orchestrator_.hasResults()) {
        stack_->setCurrentWidget(empty_);
        return;
    }
    stack_->setCurrentWidget(page_);
    // Deleting the content also takes it out of the column's layout and destroys its cards and
    // buttons. The two lists still point at those, so they are emptied before anything can read
    // them.
    delete content_;
    cards_.clear();
    rowButtons_.clear();
    const ResultsContent::TileLookup tile
        = [this](SmartCareCategory category) { return orchestrator_.tile(category); };

    // Built without a parent and added to the column as the last step, so the page receives it
    // whole.
    content_ = new QWidget;
    auto* blocks = new QVBoxLayout(content_);
    blocks->setContentsMargins(30, 8, 24, 24);
    blocks->setSpacing(16);

    const auto hero = ResultsContent::hero(tile);
    heroTitle_ = hero.title;
    auto* heroBody = new QWidget;
    auto* heroRow = new QHBoxLayout(heroBody);
    heroRow->setContentsMargins(32, 28, 32, 28);
    heroRow->setSpacing(28);
    heroRow->addWidget(new OV3Orb(OV3::OrbStyle::brand, 104, QStringLiteral("sparkles"), 0.44,
                           false, {}, heroBody),
        0, Qt::AlignVCenter);
    auto* heroTexts = new QVBoxLayout;
    heroTexts->setSpacing(8);
    heroTexts->addWidget(text(hero.eyebrow, OV3::Font2::eyebrow(), OV3::Palette::ink2(), heroBody));
    auto* title = text(hero.title, OV3::Font2::resultsTitle(), OV3::Palette::ink(), heroBody);
    title->setObjectName(QStringLiteral("results-title"));
    heroTexts->addWidget(title);
    heroTexts->addWidget(text(hero.subtitle, OV3Fonts::system(15), OV3::Palette::ink2(), heroBody));
    heroRow->addLayout(heroTexts, 1);
    // The previous button went with the old content; without this reset the pointer would dangle
    // whenever the new hero offers no cleaning. Null means that there is no button.
    clean_ = nullptr;
    if (hero.showsClean) {
        clean_ = new OV3Button(
            QStringLiteral("Posprzątaj bezpiecznie"), std::nullopt,
            OV3ButtonStyleKind::primary(OV3::Theme::smart), false,
            [this] { SafeCleanAction { app_ }.run(); }, heroBody);
        heroRow->addWidget(clean_, 0, Qt::AlignVCenter);
    }
    blocks->addWidget(ov3Glass(heroBody, 26));

    auto* cardRow = new QHBoxLayout;
    cardRow->setSpacing(16);
    for (const auto& card : ResultsContent::cards(tile)) {
        // Copied out because the click comes long after the loop, when the list of cards and this
        // reference are gone.
        const OV3Screen target = card.opens;
        auto* view = new OV3TaskCard(
            [this, target] { app_.go(target); }, new CardFace(card), 200, 0, 26, content_);
        view->setAccessibleName(ResultsContent::cardAccessibility(card));
        // Equal stretch shares the row's width evenly among the cards.
        cardRow->addWidget(view, 1);
        cards_ << view;
    }
    blocks->addLayout(cardRow);

    auto* manualBody = new QWidget;
    auto* manual = new QVBoxLayout(manualBody);
    manual->setContentsMargins(0, 20, 0, 6);
    manual->setSpacing(0);
    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(24, 0, 24, 6);
    headingRow->addWidget(text(QStringLiteral("DO PRZEJRZENIA RĘCZNIE - NIE RUSZAMY BEZ CIEBIE"),
        OV3::Font2::eyebrow(), OV3::Palette::ink2(), manualBody));
    manual->addLayout(headingRow);
    for (const auto& row : ResultsContent::manualRows(tile)) {
        const OV3Screen target = row.opens;
        // Rows add their buttons as they are made, so the list follows the order on the page: two
        // entries, or three when the disk has a warning.
        manual->addWidget(new ManualRowView(
            row, [this, target] { app_.go(target); }, rowButtons_, manualBody));
    }
    blocks->addWidget(ov3Glass(manualBody, 20));
    // Takes up the height left over, so the blocks keep to the top of a tall window.
    blocks->addStretch(1);

    column_->addWidget(content_);
}

void ResultsScreen3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The column is at most 1400 pt wide, centred in wider windows.
    const int side = std::max(0, (width() - kResultsMaxWidth) / 2);
    // A width of 1600 leaves 100 on each side; at 1000 the difference is negative and is held at
    // 0, so the column fills the window.
    column_->setContentsMargins(side, 0, side, 0);
}
