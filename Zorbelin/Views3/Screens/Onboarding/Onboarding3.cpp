/*
 * Runs the first-run flow on one card whose right half is refilled for each step. The constructor
 * builds the lasting parts once; after that setStepIndex() is the way to move, and showStep() sets
 * the texts, replaces the step's blocks and puts the tab order right. The choices live in the
 * OnboardingState: the check boxes and the texts beside them write there, and its changed signal
 * brings the boxes and the forward button up to date. On the last step forward() leads to
 * finish(), which ends the flow through onFinish_.
 */
#include "Views3/Screens/Onboarding/Onboarding3.h"

#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Controls/OV3TextButton.h"
#include "DesignSystem3/Focus/OV3DefaultButton.h"
#include "DesignSystem3/Focus/OV3TabChain.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Overlays/OVInstantTooltipHost.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3FilledCard.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/OnboardingState.h"
#include "Platform/Settings.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Views3/Components/MakerPages.h"
#include "Views3/Screens/Onboarding/OBLeftColumn.h"
#include "Views3/Screens/Onboarding/OBStepIndicator.h"
#include "Views3/Screens/Onboarding/OnboardingSteps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace
{

// Shared by the card, its left column and the shadow painted behind it; the three corners must
// match.
constexpr double cardRadius = 22;
constexpr int titleMinimumHeight = 84;
constexpr int bodyMinimumHeight = 115;

// Texts beside a check box toggle it too. The text itself lets the pointer through, so the
// click lands on this frame around it.
class ClickToggles : public QWidget
{
public:
    ClickToggles(QWidget* text, std::function<void()> toggle, QWidget* parent)
        : QWidget(parent)
        , toggle_(std::move(toggle))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(text);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // A release outside the frame does nothing, so a press can be called off by dragging away.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()))
            toggle_();
    }

private:
    std::function<void()> toggle_;
};

// A glass card whose content sits in a row, with the card's padding around it.
OV3GlassCard* glassCard(QBoxLayout* content)
{
    // The card starts without a parent and gets one when showStep() or rebuildAccessBlock() puts
    // it into blocks_. The content row is handed over empty, and the callers fill it afterwards.
    auto* card = new OV3GlassCard(14, 14);
    card->contentLayout()->addLayout(content);
    return card;
}

// Later, because a click inside the block may be what replaces it.
void discard(QLayout* layout, QWidget* block)
{
    // showStep() passes all three block pointers, and those of the other steps are null.
    if (!block)
        return;
    // Leaving the layout does not hide a widget, and the deletion waits for the event loop;
    // without this the old block could still show over the new one.
    block->hide();
    layout->removeWidget(block);
    block->deleteLater();
}

} // namespace

Onboarding3::Onboarding3(AppState& app, std::function<void()> onFinish, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , onFinish_(std::move(onFinish))
    , consents_(std::make_unique<OnboardingState>(Platform::settings()))
    , tooltipScheduler_(OV3Scheduler::mainThread())
{
    setObjectName(QStringLiteral("onboarding"));
    card_ = new OV3FilledCard(OV3::Palette::glass(), cardRadius, this);
    auto* halves = new QHBoxLayout(card_);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);
    left_ = new OBLeftColumn(cardRadius, card_);
    halves->addWidget(left_, 1);

    auto* right = new QWidget(card_);
    halves->addWidget(right, 1);
    // The dashes answer clicks beyond their bars; the column's insets make room for that.
    auto* column = new QVBoxLayout(right);
    // The column gives up this margin at the sides and the content layout below adds it back, so
    // the texts stay 44 from the edge whatever its value. The gap under the dashes is shortened by
    // it for the same reason.
    const int hit = OBStepIndicator::hitMargin;
    column->setContentsMargins(44 - hit, 48 - hit, 44 - hit, 48);
    column->setSpacing(0);
    indicator_ = new OBStepIndicator(
        int(OnboardingSteps::all().size()), [this](int step) { setStepIndex(step); }, right);
    column->addWidget(indicator_);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(hit, 0, hit, 0);
    content->setSpacing(0);
    column->addLayout(content, 1);
    // This spacer and the one above the button both expand, so spare height is shared above and
    // below the texts and blocks.
    content->addSpacerItem(
        new QSpacerItem(0, 26 - hit, QSizePolicy::Minimum, QSizePolicy::Expanding));
    title_
        = new OV3TextBlock({}, OV3Fonts::system(33, QFont::ExtraBold), OV3::Palette::ink(), right);
    title_->setTracking(-0.8);
    title_->setLineSpacing(2);
    content->addWidget(title_);
    content->addSpacing(16);
    body_ = new OV3TextBlock({}, OV3Fonts::system(16), OV3::Palette::ink2(), right);
    body_->setLineSpacing(6);
    content->addWidget(body_);
    blocks_ = new QVBoxLayout;
    blocks_->setSpacing(0);
    content->addLayout(blocks_);
    content->addSpacerItem(new QSpacerItem(0, 26, QSizePolicy::Minimum, QSizePolicy::Expanding));
    forward_ = new OV3Button(
        QStringLiteral("Dalej"), std::nullopt, OV3ButtonStyleKind::dark(), false,
        [this] { forward(); }, right);
    // Return goes forward, as the button does.
    OV3DefaultButton::set(*static_cast<OV3Button*>(forward_), true);
    content->addWidget(forward_, 0, Qt::AlignLeft);

    connect(consents_.get(), &OnboardingState::changed, this, [this] {
        // A text click changes the choice without the box: its checked state follows here,
        // not only at its next repaint, so accessibility reads it right.
        for (auto* check : findChildren<OV3Check*>()) {
            check->setChecked(check->isOn());
            check->update();
        }
        updateForward();
    });
    // Access can be granted while its step is on screen, so the block is swapped in place.
    connect(&app_, &AppState::fullDiskAccessChanged, this, &Onboarding3::rebuildAccessBlock);
    tooltips_ = new OVInstantTooltipHost(this);
    // Comes after everything above is built: it uses the indicator, the texts, blocks_ and the
    // button without checking them for null.
    showStep();
    // The keyboard starts on the step's button, where Return goes, not on a step marker.
    forward_->setFocus(Qt::OtherFocusReason);
}

void Onboarding3::setTooltipScheduler(std::shared_ptr<OV3Scheduler> scheduler)
{
    // Read only when updateForward() makes the tooltip, so it has to be set before the last step
    // is shown with the terms unaccepted.
    tooltipScheduler_ = std::move(scheduler);
}

// Defined here because the header only declares OnboardingState, and the unique_ptr needs the
// whole type to delete it.
Onboarding3::~Onboarding3() = default;

// The inset is the total for both sides, so a small window keeps 24 around the card. An area of
// 1200 × 700 gives the full 980 × 560 at (110, 70); one of 800 × 500 gives 752 × 452 at (24, 24).
// Areas under 48 give a size of zero, not a negative one.
QRect Onboarding3::cardRect(const QSize& area)
{
    const int width = std::max(0, std::min(area.width() - cardInset, cardMaximumWidth));
    const int height = std::max(0, std::min(area.height() - cardInset, cardMaximumHeight));
    return { (area.width() - width) / 2, (area.height() - height) / 2, width, height };
}

void Onboarding3::setStepIndex(int step)
{
    const int last = int(OnboardingSteps::all().size()) - 1;
    // Steps out of range land on the nearest end, so a caller may pass any number. The list of
    // steps must not be empty, as the clamp needs an upper end of at least 0.
    step = std::clamp(step, 0, last);
    // Asking for the current step keeps its blocks and the keyboard focus inside them.
    if (step == stepIndex_)
        return;
    stepIndex_ = step;
    showStep();
}

void Onboarding3::showStep()
{
    const OnboardingStep& step = OnboardingSteps::all().at(stepIndex_);
    indicator_->setCurrent(stepIndex_);
    title_->setText(step.title);
    body_->setText(step.body);
    // The reserved heights keep the button still while only texts change; the last step's
    // two blocks need that room, or the card clips them at its largest height.
    const bool last = stepIndex_ == OnboardingSteps::lastStep;
    title_->setMinimumHeight(last ? 0 : titleMinimumHeight);
    body_->setMinimumHeight(last ? 0 : bodyMinimumHeight);

    for (QWidget* block : { accessBlock_, termsBlock_, statisticsBlock_ })
        discard(blocks_, block);
    // The old blocks live on until the event loop deletes them, but from here nothing may reach
    // them through these members; rebuildAccessBlock() takes null as "not on screen".
    accessBlock_ = termsBlock_ = statisticsBlock_ = nullptr;
    // discard() took out the widgets, so what is left are the spacings. Without this loop each
    // visit to a step with blocks would leave another gap behind. takeAt() hands over the item,
    // hence the delete.
    while (QLayoutItem* item = blocks_->takeAt(0))
        delete item;
    if (stepIndex_ == OnboardingSteps::accessStep) {
        blocks_->addSpacing(18);
        accessBlock_ = buildAccessBlock();
        blocks_->addWidget(accessBlock_);
    } else if (stepIndex_ == OnboardingSteps::lastStep) {
        blocks_->addSpacing(18);
        termsBlock_ = buildTermsBlock();
        blocks_->addWidget(termsBlock_);
        blocks_->addSpacing(10);
        statisticsBlock_ = buildStatisticsBlock();
        blocks_->addWidget(statisticsBlock_);
    }
    forward_->setText(stepIndex_ == OnboardingSteps::lastStep
            ? QStringLiteral("Rozpocznij pierwsze skanowanie")
            : QStringLiteral("Dalej"));
    // The last step's title is much longer, so the layout must measure the button again.
    forward_->updateGeometry();
    updateForward();
    // A step's own controls are made after the button; Tab still reaches them first, as they
    // are read.
    QWidget* lastOfStep = nullptr;
    // Blocks are walked from top to bottom and the last widget that takes Tab wins, so the button
    // ends up behind the whole step. Steps without blocks leave lastOfStep null and skip the move.
    for (QWidget* block : { accessBlock_, termsBlock_, statisticsBlock_ }) {
        if (!block)
            continue;
        for (QWidget* widget : block->findChildren<QWidget*>())
            if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                lastOfStep = widget;
    }
    if (lastOfStep)
        QWidget::setTabOrder(lastOfStep, forward_);
    // The step markers come after the step and its button: the page is what Tab reads first,
    // and the markers are one stop, for going back or ahead with the arrows.
    QList<QWidget*> chain { forward_ };
    for (int i = 0; i < int(OnboardingSteps::all().size()); ++i)
        chain << indicator_->dash(i);
    OV3TabChain::order(chain);
}

void Onboarding3::rebuildAccessBlock()
{
    // The signal may come on any step. Elsewhere there is nothing to swap, and buildAccessBlock()
    // reads the access afresh when its step is next shown.
    if (!accessBlock_)
        return;
    // Taken before the discard, which removes the block from the layout. The spacing sits at 0 and
    // the block at 1, so the new one goes back to 1, under the same gap.
    const int at = blocks_->indexOf(accessBlock_);
    discard(blocks_, accessBlock_);
    accessBlock_ = buildAccessBlock();
    blocks_->insertWidget(at, accessBlock_);
}

void Onboarding3::updateForward()
{
    // Only the last step waits, and only for the terms; the statistics choice never holds the
    // button back.
    const bool waiting = stepIndex_ == OnboardingSteps::lastStep && !consents_->acceptedTerms();
    forward_->setEnabled(!waiting);
    if (waiting && !forwardTip_) {
        // Runs on each step change and each change of the choices, so the null check keeps a
        // second tooltip from being made while one is there.
        forwardTip_ = new OVInstantTooltipBinding(forward_,
            QStringLiteral("Najpierw zaznacz akceptację Regulaminu i Polityki prywatności."),
            std::nullopt, 320, tooltipScheduler_);
    } else if (!waiting && forwardTip_) {
        // The source takes its bubble with it.
        delete forwardTip_;
        // Must be null again, so that unticking the terms can make a new tooltip and a later call
        // does not delete this one twice.
        forwardTip_ = nullptr;
        forward_->setAccessibleDescription(QString());
    }
}

void Onboarding3::forward()
{
    // Earlier steps move on without conditions, the access step too; the terms are checked only in
    // finish().
    if (stepIndex_ < OnboardingSteps::lastStep)
        setStepIndex(stepIndex_ + 1);
    else
        finish();
}

void Onboarding3::finish()
{
    // The button is disabled in this state already; the check keeps the rule here too, whatever
    // calls this.
    if (!consents_->acceptedTerms())
        return;
    // Comes before the hand-over, so the run is recorded by the time the main window takes over.
    consents_->complete();
    app_.services().logger->write(QStringLiteral("INFO"), QStringLiteral("onboarding"),
        QStringLiteral("Onboarding 3.0 ukończony - telemetria: ")
            + (consents_->telemetryOptIn() ? QStringLiteral("włączona")
                                           : QStringLiteral("wyłączona")));
    // The window replaces this view from here; nothing of it is touched afterwards.
    const auto done = onFinish_;
    // Called through the local copy: if the callback deletes this view, onFinish_ goes with it,
    // and a function must not be destroyed while it runs.
    done();
}

// Picks one of two forms by the access at this moment: a card saying it is granted, or a button
// with a note. The block does not change by itself; the constructor's connection to
// fullDiskAccessChanged has it rebuilt.
QWidget* Onboarding3::buildAccessBlock()
{
    if (app_.hasFullDiskAccess()) {
        auto* row = new QHBoxLayout;
        auto* card = glassCard(row);
        row->setSpacing(12);
        auto* seal = new SymbolGlyph(
            QStringLiteral("checkmark.seal.fill"), 18, OV3::Palette::green(), card);
        seal->setWeight(QFont::DemiBold);
        row->addWidget(seal, 0, Qt::AlignVCenter);
        row->addWidget(OV3Stack::text(QStringLiteral("Dostęp przyznany. Zorbelin widzi cały dysk."),
                           OV3Fonts::system(13, QFont::Medium), OV3::Palette::ink(), card),
            1, Qt::AlignVCenter);
        return card;
    }
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The button only asks the app for the warning sheet and leaves the step as it is; the user
    // can still go forward without access.
    column->addWidget(new OV3Button(
                          QStringLiteral("Odblokuj pełny dostęp"), QStringLiteral("lock.open"),
                          OV3ButtonStyleKind::primary(OV3::Theme::smart), false,
                          [this] { app_.setActiveSheet(ActiveSheet::fdaWarning); }, block),
        0, Qt::AlignLeft);
    column->addWidget(
        OV3Stack::text(QStringLiteral("Możesz pominąć i włączyć później w Ustawieniach "
                                      "Zorbelin. Bez tego skan pomija część plików."),
            OV3Fonts::system(13), OV3::Palette::ink2(), block));
    return block;
}

QWidget* Onboarding3::buildTermsBlock()
{
    auto* column = new QVBoxLayout;
    auto* card = glassCard(column);
    column->setSpacing(8);

    // One string serves as the visible text and as the box's accessible name, so the two cannot
    // drift apart.
    const QString label = QStringLiteral("Akceptuję Regulamin i Politykę prywatności");
    // Flips the value held at the moment of the click, while the box passes the state it wants.
    // Both end in setAcceptedTerms(), so neither has to know of the other.
    auto toggle = [this] { consents_->setAcceptedTerms(!consents_->acceptedTerms()); };
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new OV3Check({ [this] { return consents_->acceptedTerms(); },
                                    [this](bool on) { consents_->setAcceptedTerms(on); } },
                       label, card),
        0, Qt::AlignTop);
    row->addWidget(new ClickToggles(OV3Stack::text(label, OV3Fonts::system(13, QFont::Medium),
                                        OV3::Palette::ink(), card),
                       toggle, card),
        1, Qt::AlignVCenter);
    column->addLayout(row);

    const QFont linkFont = OV3Fonts::system(11.5, QFont::Medium).font;
    auto* links = new QHBoxLayout;
    links->setContentsMargins(34, 0, 0, 0);
    links->setSpacing(12);
    auto* terms
        = new OV3TextButton(QStringLiteral("Regulamin"), linkFont, OV3::Palette::link(), card);
    // The links stand outside the ClickToggles frame, so opening a document does not tick or
    // untick the terms.
    connect(terms, &QAbstractButton::clicked, this,
        [] { Platform::workspace().openUrl(MakerPages::terms()); });
    auto* privacy = new OV3TextButton(
        QStringLiteral("Polityka prywatności"), linkFont, OV3::Palette::link(), card);
    connect(privacy, &QAbstractButton::clicked, this,
        [] { Platform::workspace().openUrl(MakerPages::privacyPolicy()); });
    auto* dot = new QLabel(QStringLiteral("·"), card);
    dot->setTextFormat(Qt::PlainText);
    dot->setFont(linkFont);
    // Starts from the label's own palette, so that only the text colour changes.
    QPalette ink = dot->palette();
    ink.setColor(QPalette::WindowText, OV3::Palette::ink3());
    dot->setPalette(ink);
    links->addWidget(terms);
    links->addWidget(dot);
    links->addWidget(privacy);
    links->addStretch(1);
    column->addLayout(links);
    return card;
}

// Built like the terms block, but its choice is optional: updateForward() does not look at it.
QWidget* Onboarding3::buildStatisticsBlock()
{
    auto* row = new QHBoxLayout;
    auto* card = glassCard(row);
    row->setSpacing(12);
    const QString label = QStringLiteral("Pomóż nam ulepszać ten program");
    row->addWidget(new OV3Check({ [this] { return consents_->telemetryOptIn(); },
                                    [this](bool on) { consents_->setTelemetryOptIn(on); } },
                       label, card),
        0, Qt::AlignTop);
    auto toggle = [this] { consents_->setTelemetryOptIn(!consents_->telemetryOptIn()); };
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    auto* title
        = OV3Stack::text(label, OV3Fonts::system(13, QFont::Medium), OV3::Palette::ink(), card);
    auto* detail
        = OV3Stack::text(QStringLiteral("Wysyłamy tylko model Maca, wersję i zbiorcze statystyki "
                                        "skanu. Nigdy Twoich plików, ich nazw ani haseł. Możesz to "
                                        "zmienić w Ustawieniach."),
            OV3Fonts::system(11.5), OV3::Palette::ink2(), card);
    texts->addWidget(title);
    texts->addWidget(detail);
    // ClickToggles takes a single widget, so the title and the detail are put into one, and a
    // click on either toggles the choice. This plain widget ignores mouse events, which then go on
    // to the frame around it.
    auto* both = new QWidget(card);
    both->setLayout(texts);
    row->addWidget(new ClickToggles(both, toggle, card), 1);
    return card;
}

void Onboarding3::resizeEvent(QResizeEvent*)
{
    // No layout manages this widget, so the card is placed by hand here; the layout inside the
    // card then follows its new size.
    card_->setGeometry(cardRect(size()));
}

void Onboarding3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), OV3::Palette::windowBgStart());
    // Drawn by the parent because the shadow reaches beyond the card, where the card itself cannot
    // paint. Children are painted after their parent, so the card covers the part beneath it.
    OV3Blur::drawShadow(painter, OV3Shapes::continuousRect(QRectF(card_->geometry()), cardRadius),
        OV3::rgb(0, 0, 0, 0.18), 40, QPointF(0, 18));
}
