/*
 * Drives the onboarding flow with real mouse events and checks what it shows, what it stores on
 * finishing and how the shell then replaces it with the main window. The OnboardingTest fixture
 * holds a harness, an application state made from it and the flow, which exists only after open();
 * the helpers that read view need that call first. Tooltips run on a manual scheduler and the step
 * dashes are jumped to their final fill before pictures, so timing does not affect the outcome.
 * The storage and shell tests build their own harness, since they depend on what is stored
 * beforehand or between starts.
 */
#include "Views3/Screens/Onboarding/Onboarding3.h"
#include "App/AppState.h"
#include "App/BugReportState.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Controls/OV3TextButton.h"
#include "DesignSystem3/Overlays/OVInstantTooltipHost.h"
#include "DesignSystem3/Overlays/OVInstantTooltipSource.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Models/OnboardingState.h"
#include "Views3/Components/MakerPages.h"
#include "Views3/MainWindow3.h"
#include "Views3/Screens/Onboarding/OBLeftColumn.h"
#include "Views3/Screens/Onboarding/OBStepIndicator.h"
#include "Views3/Screens/Onboarding/OnboardingSteps.h"
#include "Views3/ShellWindow3.h"
#include "support/FakeFullDiskAccessGuide.h"
#include "support/ManualScheduler.h"
#include "support/Screenshots.h"
#include "support/ShellHarness.h"
#include "support/WidgetStage.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// Matched exactly, both as the accessible name of a box and as the text of the visible block
// beside it.
const QString termsLabel = QStringLiteral("Akceptuję Regulamin i Politykę prywatności");
const QString statisticsLabel = QStringLiteral("Pomóż nam ulepszać ten program");
const QString waitingTip
    = QStringLiteral("Najpierw zaznacz akceptację Regulaminu i Polityki prywatności.");

class OnboardingTest : public ::testing::Test
{
protected:
    // Runs after every member is initialised, so the guide fake is already installed when the
    // state is made.
    OnboardingTest() { app = shell.makeState(); }

    // The finish callback only counts, so the flow stays in place after a finish and can still be
    // inspected. The scheduler is handed over before show(), ahead of any pointer event that could
    // start a tooltip.
    void open()
    {
        view = std::make_unique<Onboarding3>(*app, [this] { ++finished; });
        view->setTooltipScheduler(scheduler);
        view->resize(1100, 700);
        view->show();
        QCoreApplication::processEvents();
    }

    // Searches anew on each call, so tests can leave a step and come back without holding on to a
    // box. The result is null when no box has that name, as on steps without consent blocks;
    // callers go to the last step first.
    OV3Check* check(const QString& label) const
    {
        for (OV3Check* box : view->findChildren<OV3Check*>())
            if (box->accessibleName() == label)
                return box;
        return nullptr;
    }
    // Null when the block has no such text. The access test relies on that to tell whether the
    // confirmation is there.
    OV3TextBlock* textOf(QWidget* block, const QString& text) const
    {
        for (OV3TextBlock* item : block->findChildren<OV3TextBlock*>())
            if (item->text() == text)
                return item;
        return nullptr;
    }
    void clickDash(int index)
    {
        QTest::mouseClick(view->indicator()->dash(index), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QString forwardTitle() const { return view->forwardButton()->text(); }
    // A picture of the step at rest, the dashes' fill no longer on its way.
    void shoot(const QString& name)
    {
        view->indicator()->transition().jumpTo(view->indicator()->transition().target());
        Screenshots::grab(*view, name);
    }
    // The bubble that the pointer resting on the forward button brings up, if any; the
    // pointer then leaves again.
    std::optional<QString> tooltipOnRest(const QString& screenshot = {})
    {
        QTest::mouseMove(view->forwardButton(), QPoint(8, 8));
        // Goes 0.05 s past the show delay, so a bubble due exactly at the delay has had its turn.
        scheduler->advance(OVInstantTooltipSource::kShowDelaySeconds + 0.05);
        const auto current = view->tooltipHost()->center().current();
        const bool drawn = view->tooltipHost()->bubble() != nullptr;
        // The centre's record and the drawn bubble have to agree, whether a tooltip is up or not.
        EXPECT_EQ(drawn, current.has_value());
        if (!screenshot.isEmpty())
            shoot(screenshot);
        // The scheduler is not advanced here, so the bubble has to go as soon as the pointer
        // leaves. The title returned below comes from the copy taken before that.
        QTest::mouseMove(view.get(), QPoint(4, 4));
        EXPECT_FALSE(view->tooltipHost()->center().current().has_value());
        if (!current)
            return std::nullopt;
        return current->title;
    }

    ShellHarness shell;
    std::shared_ptr<FakeFullDiskAccessGuide> guide = std::make_shared<FakeFullDiskAccessGuide>();
    Platform::ScopedSeam<FullDiskAccessGuide> guideSeam { guide };
    std::unique_ptr<AppState> app;
    // Declared after app and so destroyed before it: the flow is built on a reference to that
    // state.
    std::unique_ptr<Onboarding3> view;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    int finished = 0;
};

} // namespace

TEST_F(OnboardingTest, StartsOnTheFirstStepAndDalejWalksThroughAllFive)
{
    open();
    EXPECT_EQ(view->stepIndex(), 0);
    // The fill moves through a transition; jumping to its target makes the exact comparisons with
    // 1.0 and 0.0 hold.
    view->indicator()->transition().jumpTo(view->indicator()->transition().target());
    EXPECT_EQ(view->indicator()->fillOf(0), 1.0);
    for (int dash = 1; dash < 5; ++dash)
        EXPECT_EQ(view->indicator()->fillOf(dash), 0.0) << dash;
    EXPECT_TRUE(view->indicator()->dash(0)->isChecked());
    // Indexes start at zero but the spoken names at one, so dash 3 is step 4 of 5.
    EXPECT_EQ(view->indicator()->dash(3)->accessibleName(), QStringLiteral("Krok 4 z 5"));

    // What one step must show. termsBlocks covers two blocks, the terms and the statistics, which
    // appear together.
    struct Step {
        const char* title;
        bool accessBlock;
        bool termsBlocks;
        const char* forward;
    };
    const Step steps[] {
        { "Sprawdzimy Twój Mac w minutę", false, false, "Dalej" },
        { "Wszystko trafia do Kosza", false, false, "Dalej" },
        { "Twoje pliki zostają na Macu", false, false, "Dalej" },
        { "Pozwól Zorbelin zajrzeć do plików", true, false, "Dalej" },
        { "Zaczynamy?", false, true, "Rozpocznij pierwsze skanowanie" },
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->stepIndex(), i);
        EXPECT_EQ(view->title()->text(), QString::fromUtf8(steps[i].title));
        EXPECT_EQ(view->body()->text(), OnboardingSteps::all().at(i).body);
        // An accessor returns null when its block is not part of the current step, so presence is
        // tested by comparing pointers.
        EXPECT_EQ(view->accessBlock() != nullptr, steps[i].accessBlock);
        EXPECT_EQ(view->termsBlock() != nullptr, steps[i].termsBlocks);
        EXPECT_EQ(view->statisticsBlock() != nullptr, steps[i].termsBlocks);
        EXPECT_EQ(forwardTitle(), QString::fromUtf8(steps[i].forward));
        // Only the first four steps are left by the forward button. On the fifth it would mean
        // finishing, and the checks after the loop need an unfinished flow.
        if (i < 4) {
            shoot(QStringLiteral("onboarding-step-%1").arg(i));
            QTest::mouseClick(view->forwardButton(), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
    }
    // Nothing is stored before the finish.
    EXPECT_FALSE(shell.settings->contains(QStringLiteral("orvelune.hasCompletedOnboarding")));
    EXPECT_EQ(finished, 0);
}

TEST_F(OnboardingTest, TheBodiesAreTheFixedParagraphs)
{
    const auto& steps = OnboardingSteps::all();
    // Stops the test here if the count is wrong, since steps[4] below would be out of range with
    // fewer.
    ASSERT_EQ(steps.size(), 5);
    EXPECT_EQ(steps[0].body,
        QStringLiteral("Jeden skan sprawdza dysk, baterię, miejsce i prywatność. Nic nie zniknie "
                       "bez Twojej zgody."));
    EXPECT_EQ(steps[4].body,
        QStringLiteral("Pierwszy skan niczego nie usunie. Zobaczysz werdykt o stanie Maca i sam "
                       "zdecydujesz, co dalej. Pomoc: ")
            + BugReportState::supportEmail()
            + QStringLiteral(" - odpisuje technik z serwisu Quorvelbrandhaus w Brzelinie."));
    // The expected paragraph above is built from the same address, so it would match whatever that
    // was; this line checks the address itself.
    EXPECT_TRUE(BugReportState::supportEmail().contains(QLatin1Char('@')));
    EXPECT_EQ(MakerPages::terms().path(), QStringLiteral("/zorbelin/regulamin.html"));
    EXPECT_EQ(MakerPages::privacyPolicy().host(), MakerPages::terms().host());
    EXPECT_EQ(MakerPages::terms().scheme(), QStringLiteral("https"));
}

TEST_F(OnboardingTest, TheLastStepWaitsForTheTermsWhicheverWayTheyAreTicked)
{
    open();
    clickDash(4);
    EXPECT_EQ(view->stepIndex(), 4);
    EXPECT_EQ(forwardTitle(), QStringLiteral("Rozpocznij pierwsze skanowanie"));
    EXPECT_FALSE(view->forwardButton()->isEnabled());
    shoot(QStringLiteral("onboarding-step-4"));
    EXPECT_EQ(tooltipOnRest(QStringLiteral("onboarding-step-4-tooltip")), waitingTip);
    // Qt's own tooltip stays out of it: the bubble is the window's one layer.
    EXPECT_TRUE(view->forwardButton()->toolTip().isEmpty());

    // A refused finish stores nothing.
    QTest::mouseClick(view->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(finished, 0);

    QTest::mouseClick(check(termsLabel), Qt::LeftButton);
    EXPECT_TRUE(view->consents().acceptedTerms());
    EXPECT_TRUE(view->forwardButton()->isEnabled());
    EXPECT_EQ(tooltipOnRest(), std::nullopt);
    shoot(QStringLiteral("onboarding-step-4-accepted"));

    // The visible text toggles as the box does.
    QTest::mouseClick(textOf(view->termsBlock(), termsLabel), Qt::LeftButton);
    EXPECT_FALSE(view->consents().acceptedTerms());
    EXPECT_FALSE(check(termsLabel)->isChecked());
    EXPECT_FALSE(view->forwardButton()->isEnabled());
    EXPECT_EQ(tooltipOnRest(), waitingTip);

    // The choices outlive moves between steps; the dashes go backwards too.
    QTest::mouseClick(textOf(view->termsBlock(), termsLabel), Qt::LeftButton);
    clickDash(1);
    EXPECT_EQ(view->stepIndex(), 1);
    EXPECT_EQ(forwardTitle(), QStringLiteral("Dalej"));
    EXPECT_TRUE(view->forwardButton()->isEnabled());
    EXPECT_EQ(tooltipOnRest(), std::nullopt);
    clickDash(4);
    // The box is looked up again after the trip to step 1 and has to come back ticked from the
    // kept choice.
    EXPECT_TRUE(check(termsLabel)->isChecked());
    EXPECT_TRUE(view->forwardButton()->isEnabled());
}

TEST_F(OnboardingTest, FinishingStoresTheRunAndTheConsentAndLogsIt)
{
    // storedBefore puts an opt-in into the settings before the flow starts, and tickTexts clicks
    // the statistics text, which flips the box. The expected opt-in is therefore true when exactly
    // one of the two is: stored and then clicked gives false.
    struct Case {
        bool storedBefore;
        bool tickTexts;
        bool expectedOptIn;
        const char* logged;
    };
    const Case cases[] {
        { false, false, false, "Onboarding 3.0 ukończony - telemetria: wyłączona" },
        { false, true, true, "Onboarding 3.0 ukończony - telemetria: włączona" },
        { true, false, true, "Onboarding 3.0 ukończony - telemetria: włączona" },
        { true, true, false, "Onboarding 3.0 ukończony - telemetria: wyłączona" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A harness for each case keeps settings and log lines apart; the log check at the end
        // compares the whole list and would fail on a line left by an earlier case.
        ShellHarness fresh;
        // Has to be stored before the state and the flow are made, because the box is expected to
        // start from it.
        if (c.storedBefore)
            fresh.settings->setValue(QStringLiteral("orvelune.analytics.optIn"), true);
        auto state = fresh.makeState();
        int done = 0;
        Onboarding3 flow(*state, [&done] { ++done; });
        flow.resize(1100, 700);
        flow.show();
        QTest::mouseClick(flow.indicator()->dash(4), Qt::LeftButton);
        auto boxes = flow.findChildren<OV3Check*>();
        OV3Check* stats = nullptr;
        OV3Check* terms = nullptr;
        // Every box not named as the statistics one lands in terms, so this holds only while the
        // last step has just these two boxes.
        for (OV3Check* box : boxes)
            (box->accessibleName() == statisticsLabel ? stats : terms) = box;
        ASSERT_TRUE(stats && terms);
        EXPECT_EQ(stats->isChecked(), c.storedBefore);
        // Without the terms the forward button refuses to finish, and nothing would be stored.
        QTest::mouseClick(terms, Qt::LeftButton);
        if (c.tickTexts) {
            for (OV3TextBlock* text : flow.statisticsBlock()->findChildren<OV3TextBlock*>())
                if (text->text() == statisticsLabel)
                    QTest::mouseClick(text, Qt::LeftButton);
        }
        QTest::mouseClick(flow.forwardButton(), Qt::LeftButton);
        EXPECT_EQ(done, 1);
        // The fallback is the opposite of the expected value, so a key that was never written
        // fails the check. In the first case false is expected and a missing key would read as
        // true.
        EXPECT_EQ(
            fresh.settings->boolValue(QStringLiteral("orvelune.analytics.optIn"), !c.expectedOptIn),
            c.expectedOptIn);
        EXPECT_TRUE(
            fresh.settings->boolValue(QStringLiteral("orvelune.hasCompletedOnboarding"), false));
        // A missing key becomes an invalid QVariant, whose toInt() is 0, so it cannot pass for
        // version 3. The consent version below is read the same way.
        EXPECT_EQ(fresh.settings->value(QStringLiteral("orvelune.onboardingVersion"))
                      .value_or(QVariant())
                      .toInt(),
            3);
        EXPECT_EQ(fresh.settings->value(QStringLiteral("orvelune.analytics.consentVersion"))
                      .value_or(QVariant())
                      .toInt(),
            1);
        EXPECT_EQ(fresh.logLines(QStringLiteral("onboarding")),
            QStringList { QString::fromUtf8(c.logged) });
    }
}

TEST_F(OnboardingTest, TheAccessStepFollowsTheGrantedState)
{
    open();
    clickDash(3);
    ASSERT_NE(view->accessBlock(), nullptr);
    // Found by type alone, as the block's first button; the same search returns null once access
    // is granted.
    auto* unlock = view->accessBlock()->findChild<QAbstractButton*>();
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->text(), QStringLiteral("Odblokuj pełny dostęp"));
    shoot(QStringLiteral("onboarding-step-3-without-access"));

    // The one request for access: System Settings at the pane, no sheet left over the flow.
    QTest::mouseClick(unlock, Qt::LeftButton);
    EXPECT_EQ(app->activeSheet(), std::nullopt);
    EXPECT_EQ(shell.workspace->opened.size(), 1);
    // The click also brings up the guide once, which the fake only counts.
    EXPECT_EQ(guide->presented, 1);
    // Going on without access is allowed.
    EXPECT_TRUE(view->forwardButton()->isEnabled());

    // Back from System Settings with access granted: the confirmation, no button.
    app->setHasFullDiskAccess(true);
    // The change of access may reach the block through queued events. From here on everything is
    // fetched again through the view, because the button behind unlock is expected to be gone.
    QCoreApplication::processEvents();
    ASSERT_NE(view->accessBlock(), nullptr);
    EXPECT_EQ(view->accessBlock()->findChild<QAbstractButton*>(), nullptr);
    EXPECT_NE(
        textOf(view->accessBlock(), QStringLiteral("Dostęp przyznany. Zorbelin widzi cały dysk.")),
        nullptr);
    shoot(QStringLiteral("onboarding-step-3-with-access"));
}

TEST_F(OnboardingTest, TheLinksOpenTheMakersPagesInTheBrowser)
{
    open();
    clickDash(4);
    QStringList titles;
    // Clicks follow the order of findChildren, so the titles and the opened addresses are both
    // compared in that order: terms first, then privacy policy.
    for (OV3TextButton* link : view->termsBlock()->findChildren<OV3TextButton*>()) {
        titles << link->text();
        QTest::mouseClick(link, Qt::LeftButton);
    }
    EXPECT_EQ(titles, (QStringList { "Regulamin", "Polityka prywatności" }));
    EXPECT_EQ(shell.workspace->opened,
        (QList<QUrl> { MakerPages::terms(), MakerPages::privacyPolicy() }));
}

TEST_F(OnboardingTest, TheOrbLiesOnTheColumnsGradientWithNoSquareAroundIt)
{
    open();
    OBLeftColumn* column = view->leftColumn();
    const QImage shot = column->grab().toImage();
    // QTransform applies the last operation first: a point given relative to the orb's centre is
    // rotated by the tilt and then moved to the centre in column coordinates. With y pointing
    // down, -half is the top edge of the square before tilting.
    QTransform toColumn;
    toColumn.translate(column->orbCentre().x(), column->orbCentre().y());
    toColumn.rotate(OBLeftColumn::orbTilt);
    const double half = OBLeftColumn::orbSize / 2;
    // Just inside and just outside the top edge of the orb's square, near both corners: an
    // opaque square would show as a hard step there.
    for (double along : { -half + 6, half - 6 }) {
        // Each pair straddles the top edge by 3 on either side, 6 in from a corner, where the
        // square reaches beyond the round orb.
        SCOPED_TRACE(along);
        const QPoint inside = toColumn.map(QPointF(along, -half + 3)).toPoint();
        const QPoint outside = toColumn.map(QPointF(along, -half - 3)).toPoint();
        // A point outside the picture has no colour to compare, so the test stops instead of
        // judging an invalid one.
        ASSERT_TRUE(shot.rect().contains(inside) && shot.rect().contains(outside));
        EXPECT_TRUE(colorsNear(shot.pixelColor(inside), shot.pixelColor(outside), 6))
            << shot.pixelColor(inside).name().toStdString() << " against "
            << shot.pixelColor(outside).name().toStdString();
    }
    // The sphere itself is there, at the bottom centre.
    const QPoint middle = toColumn.map(QPointF(0, -half / 2)).toPoint();
    // The opposite check, with a wider tolerance of 20: halfway from the centre to the top edge
    // the colour must clearly differ from the background. Without it, an orb that was not drawn at
    // all would pass the comparisons above.
    EXPECT_FALSE(colorsNear(shot.pixelColor(middle),
        shot.pixelColor(toColumn.map(QPointF(-half + 6, -half - 3)).toPoint()), 20));
}

TEST_F(OnboardingTest, EveryStepFitsTheCardWithNothingCutOrOverlapping)
{
    open();
    // By the card table further down, 1028 by 608 is the tightest area that still gives the full
    // 980 by 560 card, with 24 left on each side.
    for (const QSize area : { QSize(1100, 700), QSize(1028, 608) }) {
        view->resize(area);
        for (int step = 0; step < 5; ++step) {
            SCOPED_TRACE(QStringLiteral("%1×%2, step %3")
                             .arg(area.width())
                             .arg(area.height())
                             .arg(step)
                             .toStdString());
            view->setStepIndex(step);
            QCoreApplication::processEvents();
            for (OV3TextBlock* text : view->findChildren<OV3TextBlock*>()) {
                // Hidden blocks are passed over, as their geometry need not match what is on
                // screen.
                if (!text->isVisible())
                    continue;
                // A block lower than its text needs at its present width would cut off wrapped
                // lines.
                EXPECT_GE(text->height(), text->heightForWidth(text->width()))
                    << text->text().toStdString();
            }
            // The button keeps its 48-pt inset from the card's bottom, under everything else.
            QWidget* forward = view->forwardButton();
            // The button and the blocks may have different parents, so all rectangles are mapped
            // into the card's coordinates before they are compared.
            const QRect button(forward->mapTo(view->card(), QPoint()), forward->size());
            EXPECT_LE(button.bottom(), view->card()->height() - 48);
            // Picks the last block above the button: the statistics on step 4, the access block on
            // step 3 and the body text on steps 0 to 2.
            QWidget* lowest = view->statisticsBlock() ? view->statisticsBlock()
                : view->accessBlock()                 ? view->accessBlock()
                                                      : view->body();
            const QRect above(lowest->mapTo(view->card(), QPoint()), lowest->size());
            // QRect::bottom() is the last row inside the rectangle, y + height - 1, so a strict
            // comparison means that the two share no row.
            EXPECT_LT(above.bottom(), button.top());
            if (view->termsBlock()) {
                const QRect terms(
                    view->termsBlock()->mapTo(view->card(), QPoint()), view->termsBlock()->size());
                // Here y + height is the first row below the body, so at least one free row has to
                // remain before the terms. Together with the checks around it, this fixes the
                // order body, terms, statistics, button.
                EXPECT_LT(view->body()->mapTo(view->card(), QPoint()).y() + view->body()->height(),
                    terms.top());
                EXPECT_LT(terms.bottom(), above.top());
            }
        }
    }
}

TEST(OnboardingCard, IsInsetByFortyEightUntilItReachesItsLargestSize)
{
    struct Case {
        QSize area;
        QRect card;
    };
    // The inset of 48 is split into 24 on each side. For 1400 by 900, 1352 by 852 would be left,
    // which is limited to 980 by 560 and centred: (1400 - 980) / 2 = 210 and (900 - 560) / 2 =
    // 170. The axes are independent: 1100 by 500 reaches the limit in width only, so its height is
    // 500 - 48 = 452.
    const Case cases[] {
        { { 900, 600 }, { 24, 24, 852, 552 } },
        { { 1028, 608 }, { 24, 24, 980, 560 } },
        { { 1400, 900 }, { 210, 170, 980, 560 } },
        { { 1100, 500 }, { 60, 24, 980, 452 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Onboarding3::cardRect(c.area), c.card)
            << c.area.width() << "×" << c.area.height();
}

TEST(OnboardingShell, FirstStartShowsTheFlowUntilItIsCompletedForTheCurrentVersion)
{
    // One harness spans all three starts. Each block below makes a new state and window over the
    // same settings and destroys them at its end, as a restart would.
    ShellHarness shell;
    auto guide = std::make_shared<FakeFullDiskAccessGuide>();
    Platform::ScopedSeam<FullDiskAccessGuide> guideSeam(guide);
    {
        auto app = shell.makeState();
        ShellWindow3 window(*app);
        window.show();
        auto* flow = qobject_cast<Onboarding3*>(window.content());
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(window.mainWindow(), nullptr);
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(flow->forwardButton(), Qt::LeftButton);
        // Four clicks must have reached the last step; otherwise there would be no terms box to
        // tick and the next click would not finish.
        ASSERT_EQ(flow->stepIndex(), 4);
        for (OV3Check* box : flow->findChildren<OV3Check*>())
            if (box->accessibleName() == termsLabel)
                QTest::mouseClick(box, Qt::LeftButton);
        QTest::mouseClick(flow->forwardButton(), Qt::LeftButton);
        // Lets any deferred swap of the content take place. The flow pointer is not used after
        // this, since the window now holds the main window instead.
        QCoreApplication::processEvents();
        EXPECT_FALSE(app->showOnboarding());
        EXPECT_NE(window.mainWindow(), nullptr);
        EXPECT_EQ(window.content(), window.mainWindow());
    }
    // Asked once the first state and window are gone, so the completion has to have outlived them.
    EXPECT_FALSE(OnboardingState::needsOnboarding());
    {
        auto app = shell.makeState();
        ShellWindow3 window(*app);
        // The choice between flow and main window is already made on construction; this window is
        // never shown.
        EXPECT_NE(window.mainWindow(), nullptr);
    }
    // A flow of a newer version is due once more.
    shell.settings->setValue(QStringLiteral("orvelune.onboardingVersion"), 2);
    {
        // The finish above stored version 3 and the completed mark, and only the version was
        // lowered to 2. The older number alone therefore brings the flow back.
        auto app = shell.makeState();
        ShellWindow3 window(*app);
        EXPECT_NE(qobject_cast<Onboarding3*>(window.content()), nullptr);
    }
}
