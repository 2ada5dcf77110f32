/*
 * Checks the wording, layout and behaviour of the protection screen. The text functions are called
 * directly with tables of inputs, while the remaining tests build a whole OchronaScreen3, press
 * its buttons and read back its title, tiles, rows and dialogs. Tests that need findings fill the
 * fixture's canned results, such as wynikSkanu, slady, safari and chromium, before they start a
 * check. The run then waits in Faza::sprawdzanie until finishListing hands over the startup items,
 * and settle carries it on to the result. Confirmed removals are read from recycledBytes and
 * requests to open another screen from opened.
 */
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Menu.h"
#include "DesignSystem3/Controls/OV3TextButton.h"
#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Graphics/OV3Tarcza.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "OchronaScreenFixture.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Screens/Protection/OchronaKafelek.h"
#include "Views3/Screens/Protection/OchronaScreen3.h"
#include "Views3/Screens/Protection/OchronaScreenTexts.h"
#include "Views3/Screens/Protection/OchronaWiersze.h"
#include "Views3/SheetHost3.h"
#include "support/Screenshots.h"

#include <QTest>

using Faza = OchronaScreenState::Faza;
using Etap = OchronaScreenState::Etap;
using StanEtapu = OchronaScreenState::StanEtapu;

namespace
{

// Looks a button up by object name and as QAbstractButton, so one helper serves the design's
// different button classes. findChild gives null when nothing matches and the callers use the
// result at once, so the name must exist on the screen.
QAbstractButton* ochronaButton(const QWidget& screen, const QString& name)
{
    return screen.findChild<QAbstractButton*>(name);
}

} // namespace

// The total is the sum of checked and skipped files, so 37 and 167 read as 204. The noun follows
// Polish plural rules: 1 takes "plik", 22 and 204 take "pliki", 12 and 1500 take "plików".
TEST(OchronaScreenTexts, SummaryCountsEveryFileAndTheProgramsAmongThem)
{
    struct Case {
        bool dostepny;
        qint64 sprawdzonych;
        qint64 pominietych;
        QString expected;
    };
    const Case cases[] = {
        { true, 37, 167,
            QStringLiteral("Przejrzałem 204 pliki, z tego 37 to programy i instalatory - te "
                           "sprawdziłem dokładnie.") },
        { true, 0, 12, QStringLiteral("Przejrzałem 12 plików i żaden nie był programem.") },
        { true, 0, 1, QStringLiteral("Przejrzałem 1 plik i żaden nie był programem.") },
        { true, 2, 20,
            QStringLiteral("Przejrzałem 22 pliki, z tego 2 to programy i instalatory - te "
                           "sprawdziłem dokładnie.") },
        { true, 1500, 0,
            QStringLiteral("Przejrzałem 1\u00A0500 plików, z tego 1\u00A0500 to programy i "
                           "instalatory - te sprawdziłem dokładnie.") },
        { false, 5, 5, QString() },
    };
    for (const Case& c : cases) {
        WynikSkanuRegul wynik;
        wynik.dostepny = c.dostepny;
        wynik.plikowSprawdzonych = c.sprawdzonych;
        wynik.plikowPominietych = c.pominietych;
        EXPECT_EQ(OchronaScreenTexts::podsumowanieLiczb(wynik), c.expected) << c.sprawdzonych;
    }
    // Having no result at all reads the same as an unavailable one.
    EXPECT_EQ(OchronaScreenTexts::podsumowanieLiczb(std::nullopt), QString());
}

// One item read "1 pozycję oznaczyłeś jako swoje i ich nie pokazuję": the rest of the sentence
// follows the count too.
TEST(OchronaScreenTexts, FooterDeclinesItsNounAndTheWordsAfterIt)
{
    // Shared by every count but 1, whose row is spelled out whole because its pronouns are
    // singular.
    const QString many = QStringLiteral(" oznaczyłeś jako swoje i ich nie pokazuję.");
    // The noun depends on the last two digits, not just the last one: 22 gives "pozycje" but 12
    // gives "pozycji". 1204 ends in 04 and so goes with 3 and 22; unlike in the summary, its
    // thousands are not separated.
    const std::pair<qint64, QString> cases[] = {
        { 1, QStringLiteral("1 pozycję oznaczyłeś jako swoją i jej nie pokazuję.") },
        { 3, QStringLiteral("3 pozycje") + many },
        { 12, QStringLiteral("12 pozycji") + many },
        { 22, QStringLiteral("22 pozycje") + many },
        { 25, QStringLiteral("25 pozycji") + many },
        { 1204, QStringLiteral("1204 pozycje") + many },
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(OchronaScreenTexts::stopka(n), text) << n;
}

// The stage's own state is what mainly picks the text, and the phase matters for a waiting stage:
// "Za chwilę" during a check, a description of what the tile covers before one.
TEST(OchronaScreenTexts, TileStatusFollowsTheStageAndThePhase)
{
    struct Case {
        Etap etap;
        StanEtapu stan;
        Faza faza;
        qint64 postep;
        QString tekst;
        bool symbol;
        bool trwa;
    };
    // A finished stage shows its count, or "W porządku" for 0, and is the one kind here with a
    // symbol. A skipped stage shows the reason it carries. A running file stage says "Sprawdzam…"
    // while its progress is 0 and turns to the count after that, so 250 reads "250 plików".
    const Case cases[] = {
        { Etap::siec, StanEtapu::gotowe(0), Faza::wynik, 0, QStringLiteral("W porządku"), true,
            false },
        { Etap::siec, StanEtapu::gotowe(1204), Faza::wynik, 0,
            QStringLiteral("1204 do przejrzenia"), true, false },
        { Etap::pliki, StanEtapu::pominiety(QStringLiteral("Nie udało się sprawdzić")), Faza::wynik,
            0, QStringLiteral("Nie udało się sprawdzić"), false, false },
        { Etap::pliki, StanEtapu::trwa(), Faza::sprawdzanie, 0, QStringLiteral("Sprawdzam…"), false,
            true },
        { Etap::pliki, StanEtapu::trwa(), Faza::sprawdzanie, 250, QStringLiteral("250 plików"),
            false, true },
        { Etap::pliki, StanEtapu::trwa(), Faza::sprawdzanie, 2, QStringLiteral("2 pliki"), false,
            true },
        // Only the file stage counts its progress.
        { Etap::siec, StanEtapu::trwa(), Faza::sprawdzanie, 2, QStringLiteral("Sprawdzam…"), false,
            true },
        { Etap::przegladarki, StanEtapu::czeka(), Faza::sprawdzanie, 0, QStringLiteral("Za chwilę"),
            false, false },
        { Etap::przegladarki, StanEtapu::czeka(), Faza::start, 0,
            QStringLiteral("Dodatki w Safari i Chrome"), false, false },
    };
    for (const Case& c : cases) {
        const auto status = OchronaScreenTexts::statusKafla(c.etap, c.stan, c.faza, c.postep);
        EXPECT_EQ(status.tekst, c.tekst);
        // Compares just the presence of a symbol, not which one it is.
        EXPECT_EQ(status.symbol.has_value(), c.symbol) << c.tekst.toStdString();
        EXPECT_EQ(status.trwa, c.trwa) << c.tekst.toStdString();
    }
}

// Gives each test a fresh screen over the fixture's services, with a sheet host standing in for
// the window's and a callback that records which screens were asked for. The helpers read the
// widgets themselves, so a test sees what the screen displays and not just what its state holds.
class OchronaScreenViewTest : public OchronaScreenFixture
{
protected:
    // The screen gets a pointer to this host, so the host has to outlive it;
    // LeavingTakesTheQuestionOffTheWindow also reads it after the screen is gone.
    SheetHost3 sheets;
    QList<OV3Screen> opened;
    std::unique_ptr<OchronaScreen3> screen;

    void SetUp() override
    {
        // The base goes first because the screen below is built from its services().
        OchronaScreenFixture::SetUp();
        sheets.resize(1360, 850);
        screen = std::make_unique<OchronaScreen3>(
            services(), &sheets, [this](OV3Screen s) { opened.append(s); });
        screen->resize(1360, 850);
        screen->show();
    }
    void TearDown() override
    {
        // The screen goes before the base is torn down, since it was built on the base's services.
        // A test may already have reset it; resetting an empty unique_ptr does nothing.
        screen.reset();
        OchronaScreenFixture::TearDown();
    }
    // Goes through the screen pointer, so it must not be called after a test has reset the screen.
    OchronaScreenState& view() { return screen->state(); }
    QString title() const
    {
        return screen->findChild<OV3TextBlock*>(QStringLiteral("ochrona-tytul"))->text();
    }
    QString subtitle() const
    {
        return screen->findChild<OV3TextBlock*>(QStringLiteral("ochrona-podtytul"))->text();
    }
    // Visibility is judged relative to the screen, so the answer doesn't depend on whether the
    // window itself is on display. A widget that doesn't exist counts as not shown, which lets
    // tests ask about parts the screen may not have built.
    bool shown(const QString& name) const
    {
        auto* widget = screen->findChild<QWidget*>(name);
        return widget && widget->isVisibleTo(screen.get());
    }
    // A whole run driven through the screen's own button.
    void runFromButton(const QString& button, Items items = {})
    {
        // The click alone leaves the phase at start; it takes settle to bring the run to
        // sprawdzanie, where it waits for the startup listing.
        ochronaButton(*screen, button)->click();
        settle();
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_EQ(view().faza(), Faza::sprawdzanie);
        // Supplies the listing the run is waiting for. The default empty list means no startup
        // findings, and the settle after it takes the run through the other stages.
        finishListing(std::move(items));
        settle();
    }
    // Null both when no sheet is open and when the open one is of another type. Tests call this
    // afresh each time, because a new question can replace the dialog.
    JunkConfirmDialog* dialog() const
    {
        return qobject_cast<JunkConfirmDialog*>(sheets.currentSheet());
    }
    // Returns an empty string if no tile stands for the stage, so a comparison fails with a
    // readable message instead of crashing.
    QString statusOf(Etap etap) const
    {
        for (auto* kafelek : screen->findChildren<OchronaKafelek*>())
            if (kafelek->etap() == etap)
                return kafelek->status();
        return {};
    }
};

TEST_F(OchronaScreenViewTest, StartShowsTheInvitationAndTheWaitingTiles)
{
    EXPECT_EQ(title(), QStringLiteral("Sprawdź, czy Twój Mac jest bezpieczny"));
    EXPECT_TRUE(shown(QStringLiteral("ochrona-sprawdz")));
    EXPECT_FALSE(shown(QStringLiteral("ochrona-przerwij")));
    EXPECT_FALSE(shown(QStringLiteral("ochrona-jeszcze-raz")));
    EXPECT_FALSE(shown(QStringLiteral("ochrona-lista")));
    EXPECT_EQ(statusOf(Etap::pliki), QStringLiteral("Programy i instalatory"));
    EXPECT_EQ(screen->tarcza()->stan(), StanTarczy::spoczynek);
    // The shield is larger on the start page than with a result, where the next test expects 104.
    EXPECT_EQ(screen->tarcza()->rozmiar(), 138);
    EXPECT_TRUE(screen->kafleWRzedzie());
}

TEST_F(OchronaScreenViewTest, ACheckRunsFromTheButtonAndStopsFromTheNextOne)
{
    ochronaButton(*screen, QStringLiteral("ochrona-sprawdz"))->click();
    // Still start right after the click: the phase moves on only when events are processed.
    EXPECT_EQ(view().faza(), Faza::start);
    settle();
    ASSERT_EQ(view().faza(), Faza::sprawdzanie);
    EXPECT_EQ(title(), QStringLiteral("Sprawdzam Twojego Maca…"));
    EXPECT_TRUE(shown(QStringLiteral("ochrona-przerwij")));
    // The startup stage is held open by the unanswered listing, so its tile is the running one and
    // the file stage still waits its turn.
    EXPECT_EQ(statusOf(Etap::autostart), QStringLiteral("Sprawdzam…"));
    EXPECT_EQ(statusOf(Etap::pliki), QStringLiteral("Za chwilę"));
    EXPECT_EQ(screen->tarcza()->stan(), StanTarczy::sprawdzanie);

    ochronaButton(*screen, QStringLiteral("ochrona-przerwij"))->click();
    // Stopping raises the cancel flag at once, but the result phase is checked only after the
    // outstanding listing has been answered and events have run.
    EXPECT_TRUE(view().zatrzymanie()->isCancelled());
    finishListing({});
    settle();
    EXPECT_EQ(view().faza(), Faza::wynik);
    EXPECT_EQ(title(), QStringLiteral("Sprawdzanie przerwane"));
    EXPECT_TRUE(shown(QStringLiteral("ochrona-jeszcze-raz")));
    // Stages left out are not a clean Mac: the shield shows no check mark.
    EXPECT_EQ(screen->tarcza()->stan(), StanTarczy::spoczynek);
    EXPECT_EQ(screen->tarcza()->rozmiar(), 104);
}

TEST_F(OchronaScreenViewTest, ACleanCheckSaysSoWithTheFileSummaryAndNoList)
{
    runFromButton(QStringLiteral("ochrona-sprawdz"));
    EXPECT_EQ(title(), QStringLiteral("Twój Mac jest bezpieczny"));
    // The reassurance is followed by the file summary. 14 takes "plików" although it ends in 4,
    // because the teens are an exception to the rule that gives "204 pliki".
    EXPECT_EQ(subtitle(),
        QStringLiteral("Nie ma tu nic, czym trzeba się martwić. Przejrzałem 14 plików, z tego 10 "
                       "to programy i instalatory - te sprawdziłem dokładnie."));
    EXPECT_FALSE(shown(QStringLiteral("ochrona-lista")));
    EXPECT_FALSE(shown(QStringLiteral("ochrona-sledzenie")));
    EXPECT_FALSE(shown(QStringLiteral("ochrona-stopka")));
    EXPECT_EQ(statusOf(Etap::siec), QStringLiteral("W porządku"));
    // Without a harmful file there is nothing to ask, so the run ends with no dialog over the
    // window.
    EXPECT_EQ(sheets.currentSheet(), nullptr);
}

TEST_F(OchronaScreenViewTest, FindingsListEveryRowAndAskAboutTheHarmfulFilesAfterTheRun)
{
    const QString app = mac.paths()->system(QStringLiteral("/Applications/X.app"));
    // The hit is a file deep inside the bundle, yet the row is titled X.app and the removal below
    // takes the whole bundle path.
    wynikSkanu = dostepnyWynik({ hit(app + QStringLiteral("/Contents/MacOS/x")) });
    slady = { hostsEntry(QStringLiteral("ads.example"), 6) };
    // Tracking firms get a section of their own and don't enter the count in the title: one file
    // and one hosts entry make 2, whatever the 3 here says.
    raport.dostepny = true;
    raport.firmNatretnych = 3;
    runFromButton(QStringLiteral("ochrona-sprawdz"));

    EXPECT_EQ(title(), QStringLiteral("Znalazłem 2 rzeczy do przejrzenia"));
    EXPECT_TRUE(shown(QStringLiteral("ochrona-lista")));
    EXPECT_TRUE(shown(QStringLiteral("ochrona-sledzenie")));
    EXPECT_EQ(screen->tarcza()->stan(), StanTarczy::znaleziono);
    const auto rows = screen->rows();
    ASSERT_EQ(rows.size(), 2);
    auto* first = qobject_cast<OV3Row*>(rows[0]);
    auto* last = qobject_cast<OV3Row*>(rows[1]);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->titleText()->text(), QStringLiteral("X.app"));
    // Dividers stand between rows, so the last row has none.
    EXPECT_TRUE(first->showsDivider());
    EXPECT_FALSE(last->showsDivider());

    // The question after the run, in the window's sheet host, with this screen's cancel.
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->title(), view().pytanie()->tytul);
    QStringList labels;
    for (auto* b : dialog()->findChildren<OV3Button*>())
        labels.append(b->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("Nie teraz"))) << labels.join(u',').toStdString();
    // Cancelling has to clear the question in the state as well as the sheet, and must move
    // nothing to the Trash.
    dialog()->cancel();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view().pytanie());
    EXPECT_EQ(sheets.currentSheet(), nullptr);
    EXPECT_TRUE(recycledBytes.isEmpty());

    // The row's own action asks again; confirming moves the bundle by its bytes.
    first->findChild<OV3Button*>(QStringLiteral("ochrona-akcja"))->click();
    ASSERT_TRUE(dialog());
    dialog()->confirm();
    settle();
    // Exactly one move, of the bundle's path as UTF-8 bytes; the cancelled question before it left
    // no trace.
    EXPECT_EQ(recycledBytes, QList<QByteArray> { app.toUtf8() });
    EXPECT_FALSE(view().pytanie());
    // The hosts entry remains, and the title's noun turns from "2 rzeczy" to "1 rzecz" with it.
    EXPECT_EQ(screen->rows().size(), 1);
    EXPECT_EQ(title(), QStringLiteral("Znalazłem 1 rzecz do przejrzenia"));
}

// The row's "…" menu was the platform's plain menu, opened at the button's left edge, so at the
// window's right it hung outside the window. It takes the design's look and stays inside.
TEST_F(OchronaScreenViewTest, ARowsMoreMenuIsDarkAndStaysInsideTheWindow)
{
    const QString app = mac.paths()->system(QStringLiteral("/Applications/X.app"));
    wynikSkanu = dostepnyWynik({ hit(app + QStringLiteral("/Contents/MacOS/x")) });
    slady = { hostsEntry(QStringLiteral("ads.example"), 6) };
    runFromButton(QStringLiteral("ochrona-sprawdz"));
    // The harmful file raises its question after the run; it is put away first so that the menu is
    // opened on a screen with no dialog over it.
    if (dialog())
        dialog()->cancel();
    QCoreApplication::processEvents();
    const auto rows = screen->rows();
    ASSERT_FALSE(rows.isEmpty());
    auto* more = rows.last()->findChild<QAbstractButton*>(QStringLiteral("ochrona-wiecej"));
    ASSERT_TRUE(more);
    more->click();
    QCoreApplication::processEvents();
    // The menu is looked up beneath the button, so it has to be created as that button's
    // descendant.
    auto* menu = more->findChild<OV3Menu*>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    // A popup's geometry is in global coordinates, so the window's corner is mapped to global ones
    // before the two are compared.
    const QRect inside(screen->window()->mapToGlobal(QPoint()), screen->window()->size());
    EXPECT_TRUE(inside.contains(menu->geometry()))
        << menu->geometry().x() << "," << menu->geometry().y() << " " << menu->width() << "x"
        << menu->height() << " in " << inside.width() << "x" << inside.height();
    menu->close();
}

TEST_F(OchronaScreenViewTest, ANewQuestionReplacesTheOpenDialog)
{
    const QString a = mac.paths()->system(QStringLiteral("/Applications/A.app"));
    const QString b = mac.paths()->system(QStringLiteral("/Applications/B.app"));
    wynikSkanu = dostepnyWynik({ hit(a), hit(b) });
    runFromButton(QStringLiteral("ochrona-sprawdz"));
    ASSERT_TRUE(dialog());
    // Asks about B alone while the question about both files is still open. Processing events
    // gives the sheet host its chance to swap the dialogs.
    view().zapytajOPlik(view().trafieniaPlikow().at(1));
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->title(), view().pytanie()->tytul);
    dialog()->confirm();
    settle();
    // Only the question on screen acted: B, not every file.
    EXPECT_EQ(recycledBytes, QList<QByteArray> { b.toUtf8() });
}

TEST_F(OchronaScreenViewTest, LeavingTakesTheQuestionOffTheWindow)
{
    wynikSkanu = dostepnyWynik({ hit(mac.paths()->system(QStringLiteral("/Applications/A.app"))) });
    runFromButton(QStringLiteral("ochrona-sprawdz"));
    ASSERT_TRUE(dialog());
    // The sheet host outlives the screen, so the screen has to withdraw its question when
    // destroyed; otherwise the dialog would stay over the window with nothing behind it.
    screen.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheets.currentSheet(), nullptr);
}

TEST_F(OchronaScreenViewTest, ANarrowWindowStandsTheTilesTwoByTwo)
{
    // The arrangement depends on width: one row at 1360, no longer one at 760. Widening again
    // shows that the change works in both directions.
    screen->resize(760, 700);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->kafleWRzedzie());
    screen->resize(1360, 850);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->kafleWRzedzie());
}

TEST_F(OchronaScreenViewTest, TrustedFindingsShowTheFooterWhichShowsThemAgain)
{
    slady = { hostsEntry(QStringLiteral("ads.example"), 6) };
    runFromButton(QStringLiteral("ochrona-sprawdz"));
    // The list is a copy made before the trust changes, so its key can still be used after the row
    // has left the screen. The empty callback will do because no row action is run here.
    const auto rows = wiersze(view(), {});
    ASSERT_EQ(rows.size(), 1);
    // Trusting takes effect without a new check: the only row goes, the list hides with it and the
    // footer appears.
    view().zaufaj(rows[0].kluczZaufania, rows[0].tytul, rows[0].id);
    EXPECT_TRUE(shown(QStringLiteral("ochrona-stopka")));
    EXPECT_FALSE(shown(QStringLiteral("ochrona-lista")));
    EXPECT_TRUE(zaufane.zaufany(rows[0].kluczZaufania));

    // The footer's button both forgets the trusted items and starts a whole new check, which is
    // why the same helper can drive it.
    runFromButton(QStringLiteral("ochrona-pokaz-znowu"));
    EXPECT_FALSE(zaufane.zaufany(rows[0].kluczZaufania));
    EXPECT_EQ(screen->rows().size(), 1);
}

TEST_F(OchronaScreenViewTest, ThePanelOpensAndCloses)
{
    EXPECT_FALSE(shown(QStringLiteral("ochrona-jak-to-dziala")) && view().pokazOpis());
    auto* toggle = ochronaButton(*screen, QStringLiteral("ochrona-jak-przycisk"));
    toggle->click();
    EXPECT_TRUE(view().pokazOpis());
    EXPECT_TRUE(shown(QStringLiteral("ochrona-jak-to-dziala")));
    // Checks where the chevron is heading rather than where it is, so the test needs no wait for
    // the animation.
    EXPECT_EQ(screen->chevronTurn()->target(), 90);
    toggle->click();
    EXPECT_FALSE(view().pokazOpis());
    EXPECT_EQ(screen->chevronTurn()->target(), 0);
}

TEST_F(OchronaScreenViewTest, ThePanelsChevronTurnsAlongTheCardMotionOrAtOnceUnderReduceMotion)
{
    auto* toggle = screen->findChild<OV3TextButton*>(QStringLiteral("ochrona-jak-przycisk"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->leadingSymbol(), QStringLiteral("chevron.right"));
    qint64 now = 5'000;
    // The clock is replaced before the click, so the turn starts from this time and moves only
    // when the test advances it.
    screen->chevronTurn()->setClock([&now] { return now; });

    toggle->click();
    EXPECT_EQ(screen->chevronTurn()->value(), 0);
    now += 110;
    // 110 ms into a turn that is complete at 220 ms. The bounds are wide because the motion need
    // not be linear; they only show that the chevron is between its two ends.
    const qreal halfway = screen->chevronTurn()->value();
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, 80);
    now += 110;
    EXPECT_EQ(screen->chevronTurn()->value(), 90);
    // The button draws what the turn has reached on its next frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggle->symbolRotation() == 90; }, 5'000));

    // The clock is not advanced from here on, so the angles checked after each click can only come
    // from an immediate jump, and no frame is waited for.
    accessibility->reduce = true;
    toggle->click();
    EXPECT_FALSE(screen->chevronTurn()->isRunning());
    EXPECT_EQ(toggle->symbolRotation(), 0);
    toggle->click();
    EXPECT_EQ(toggle->symbolRotation(), 90);
}

TEST_F(OchronaScreenViewTest, ARowsAdviceWrapsInFullInANarrowWindow)
{
    SladSieciowy slad = hostsEntry(QStringLiteral("www.example.com"), 6, 2);
    slad.ustalenie.zalecenie
        = QStringLiteral("Jeśli nie dodałeś tego wpisu sam, usuń go. Do tego "
                         "czasu ta strona może pokazywać coś innego, niż "
                         "powinna, a każda wizyta na niej trafia gdzie indziej.");
    slady = { slad };
    runFromButton(QStringLiteral("ochrona-sprawdz"));
    // Narrows the screen after the run, so rows that already exist have to wrap their text again.
    screen->resize(700, 700);
    settle();
    ASSERT_EQ(screen->rows().size(), 1);
    auto* row = qobject_cast<OV3Row*>(screen->rows()[0]);
    ASSERT_NE(row, nullptr);
    OV3TextBlock* detail = row->detailText();
    EXPECT_FALSE(detail->isTruncated()) << detail->lines().join(u'|').toStdString();
    // Confirms that the text really needs several lines at this width; with a short text the other
    // checks would prove little.
    EXPECT_GT(detail->lines().size(), 2);
    // A row that kept its earlier height would cut off the last lines even though the text itself
    // isn't shortened.
    EXPECT_GE(detail->height(), detail->heightForWidth(detail->width()));
}

TEST_F(OchronaScreenViewTest, TheRunningStateIsOnePictureAtAPinnedMomentWithItsArcTurning)
{
    // The arc turns even when motion is reduced; with the clocks pinned, a frame is exact.
    accessibility->reduce = true;
    qint64 now = 10'000;
    const auto pinned = [&now] { return now; };
    // The shield and the spinners each keep a clock, and all of them are pinned to the same
    // variable. One left on real time could make two grabs of the same moment differ.
    screen->tarcza()->setClock(pinned);
    for (auto* spinner : screen->findChildren<OV3Spinner*>())
        spinner->setClock(pinned);
    ochronaButton(*screen, QStringLiteral("ochrona-sprawdz"))->click();
    settle();
    ASSERT_EQ(view().faza(), Faza::sprawdzanie);
    now += 600;

    // Over the window's backdrop, which the screen otherwise leaves to the window.
    QPalette backdrop = screen->palette();
    backdrop.setColor(QPalette::Window, OV3::Palette::windowBgStart());
    screen->setPalette(backdrop);
    // Without this Qt would not fill the widget with the palette's window colour, and the backdrop
    // set above would be missing from the picture.
    screen->setAutoFillBackground(true);
    const auto picture = [&] { return screen->grab().toImage(); };
    const QImage running = picture();
    // Two grabs at one pinned time must match exactly; only then does the difference after the
    // next 250 ms prove that time moved the arc.
    EXPECT_EQ(picture(), running) << "nothing but the clocks moves the picture";
    Screenshots::save(running, QStringLiteral("ochrona-sprawdzanie"));
    const double arc = screen->tarcza()->frame().arcTurn;
    now += 250;
    EXPECT_NE(screen->tarcza()->frame().arcTurn, arc);
    EXPECT_NE(picture(), running);
    // Answers the listing that the run is still waiting for, so the test doesn't end with it
    // pending.
    finishListing({});
}

TEST_F(OchronaScreenViewTest, RowsOfEverySectionInOrderWithTheirActions)
{
    const QString app = mac.paths()->system(QStringLiteral("/Applications/S.app"));
    const QString dmg = mac.paths()->home() + QStringLiteral("/Downloads/setup.dmg");
    wynikSkanu = dostepnyWynik({ hit(dmg) });
    OcenaPersystencji brak = ocena(6, QStringLiteral("brak-programu"), QStringLiteral("Brak"));
    brak.poziom = PoziomUwagi::podejrzane;
    // The last argument says whether the item is switched on. This entry is off, as is the next
    // one, but its program is missing, so it keeps an action, "Usuń wpis", where the next one has
    // none.
    const auto missing = startupItem(QStringLiteral("/L/missing.plist"), brak, false);
    const auto off = startupItem(QStringLiteral("/L/off.plist"), ocena(2), false);
    const auto on = startupItem(QStringLiteral("/L/on.plist"), ocena(2), true);
    safari = { safariExtension(QStringLiteral("pl.s"), app, 6) };
    chromium = { chromiumExtension(QStringLiteral("abc"), QStringLiteral("Nieznana"), 3) };
    SladSieciowy dns;
    dns.rodzaj = SladSieciowy::Rodzaj::serweryNazw;
    dns.szczegol = QStringLiteral("9.9.9.9");
    dns.wymagaKonsultacji = true;
    slady = { dns };
    runFromButton(QStringLiteral("ochrona-sprawdz"), { missing, off, on });

    // Sections come in a fixed order: one file, three startup items, one Safari extension, one
    // Chromium extension and one network entry, 7 rows in all.
    const QList<Wiersz> rows = wiersze(view(), [this](OV3Screen s) { opened.append(s); });
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0].tytul, QStringLiteral("setup.dmg"));
    EXPECT_EQ(rows[0].id, QStringLiteral("plik:") + dmg);
    EXPECT_EQ(rows[0].akcja->tytul, QStringLiteral("Usuń"));
    // Startup rows by their points: the missing program first.
    EXPECT_EQ(rows[1].id, QStringLiteral("auto:/L/missing.plist"));
    // The trust key is the bare path while the row id carries the "auto:" prefix, so the two can't
    // stand in for each other.
    EXPECT_EQ(rows[1].kluczZaufania, QStringLiteral("/L/missing.plist"));
    EXPECT_EQ(rows[1].akcja->tytul, QStringLiteral("Usuń wpis"));
    EXPECT_TRUE(rows[1].grozne);
    EXPECT_EQ(rows[1].opis, QStringLiteral("Zalecenie brak-programu"));
    // Both items have the same score of 2, so their order is left open and each is found by its
    // id.
    const Wiersz& wylaczony = rows[2].id.endsWith(QLatin1String("off.plist")) ? rows[2] : rows[3];
    const Wiersz& wlaczony = rows[2].id.endsWith(QLatin1String("off.plist")) ? rows[3] : rows[2];
    EXPECT_EQ(wylaczony.opis, QStringLiteral("Już wyłączone. Nie uruchomi się z Makiem."));
    EXPECT_FALSE(wylaczony.akcja);
    EXPECT_EQ(wlaczony.akcja->tytul, QStringLiteral("Wyłącz"));
    EXPECT_EQ(rows[4].id, QStringLiteral("safari:pl.s"));
    EXPECT_EQ(rows[4].kluczZaufania, QStringLiteral("rozszerzenie:pl.s"));
    EXPECT_EQ(rows[4].opis,
        QStringLiteral("Rozszerzenie Safari z programu S. Zniknie razem z tym programem."));
    // A Safari extension belongs to a program, so the action offered is to remove that program, as
    // the description warns.
    EXPECT_EQ(rows[4].akcja->tytul, QStringLiteral("Usuń program"));
    EXPECT_EQ(rows[5].id, QStringLiteral("ext:Nieznana:abc"));
    EXPECT_EQ(rows[5].akcja->tytul, QStringLiteral("Pokaż w Nieznana"));
    // The browser name is one for which no icon path is found; the row still exists and its action
    // still names the browser.
    EXPECT_FALSE(rows[5].ikonaSciezka);
    EXPECT_EQ(rows[6].id, QStringLiteral("siec:siec:dns:|9.9.9.9"));
    EXPECT_EQ(rows[6].symbol, QStringLiteral("building.2"));
    // The name server entry, marked wymagaKonsultacji, is only reported: it has no action and no
    // file to point at.
    EXPECT_FALSE(rows[6].akcja);
    EXPECT_FALSE(rows[6].plik);
}

TEST_F(OchronaScreenViewTest, ExtensionRowsOfOneNameSayWhoseTheyAre)
{
    const QString app = mac.paths()->system(QStringLiteral("/Applications/S.app"));
    auto inChrome = chromiumExtension(
        QStringLiteral("cjpalhdlnbpafiamejdnhcphjbkeiagm"), QStringLiteral("Chrome"), 3);
    inChrome.fakty.nazwa = QStringLiteral("uBlock Origin");
    // Each copy differs from the first in a single field, here the profile and below the browser,
    // so the titles show that both parts are needed to tell them apart.
    auto inOtherProfile = inChrome;
    inOtherProfile.fakty.profil = QStringLiteral("Profile 1");
    auto inBrave = inChrome;
    inBrave.fakty.przegladarka = QStringLiteral("Brave");
    // The one name that isn't shared, so its title must stay without a suffix.
    auto alone = chromiumExtension(QStringLiteral("abc"), QStringLiteral("Chrome"), 3);
    auto safariCopy = safariExtension(QStringLiteral("pl.s"), app, 3);
    safariCopy.fakty.nazwa = QStringLiteral("uBlock Origin");
    safari = { safariCopy };
    chromium = { inChrome, inOtherProfile, inBrave, alone };
    runFromButton(QStringLiteral("ochrona-sprawdz"));

    QStringList titles;
    for (const Wiersz& row : wiersze(view(), {}))
        titles << row.tytul;
    // Sorted because this test is about the titles and not the order of rows. The Safari copy gets
    // a suffix too, so names are compared across browsers, and it names no profile.
    titles.sort();
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("Dodatek abc"),
            QStringLiteral("uBlock Origin (Brave, profil Default)"),
            QStringLiteral("uBlock Origin (Chrome, profil Default)"),
            QStringLiteral("uBlock Origin (Chrome, profil Profile 1)"),
            QStringLiteral("uBlock Origin (Safari)") }));
}

TEST_F(OchronaScreenViewTest, ADirectionControlInAnOutsideNameIsShownAndTurnsNothingAround)
{
    // U+202E makes the text after it run right to left, so this name would be drawn as
    // "fakturaexe.pdf" and pass for a document.
    const QString rlo(QChar(0x202E));
    const QString file = mac.paths()->inHome(
        QStringLiteral("Downloads/faktura") + rlo + QStringLiteral("fdp.exe"));
    const QString other = mac.paths()->inHome(QStringLiteral("Downloads/b.dmg"));
    wynikSkanu = dostepnyWynik({ hit(file), hit(other) });
    auto extension = chromiumExtension(QStringLiteral("abc"), QStringLiteral("Chrome"), 3);
    extension.fakty.nazwa = QStringLiteral("Zły") + rlo + QStringLiteral("dodatek");
    extension.fakty.profil = QStringLiteral("Pro") + rlo + QStringLiteral("fil");
    // The same name in a second browser forces the suffix with browser and profile, which brings
    // the control character in the profile onto the screen as well.
    auto twin = extension;
    twin.fakty.przegladarka = QStringLiteral("Brave");
    chromium = { extension, twin };
    runFromButton(QStringLiteral("ochrona-sprawdz"));

    // The control character is replaced by a visible marker, and the letters after it keep their
    // real order, so the .exe ending can be read.
    const QString shown = QStringLiteral("faktura⟨RLO⟩fdp.exe");
    QStringList titles;
    for (QWidget* widget : screen->rows())
        if (auto* row = qobject_cast<OV3Row*>(widget))
            titles << row->titleText()->text();
    titles.sort();
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("Zły⟨RLO⟩dodatek (Brave, profil Pro⟨RLO⟩fil)"),
            QStringLiteral("Zły⟨RLO⟩dodatek (Chrome, profil Pro⟨RLO⟩fil)"), QStringLiteral("b.dmg"),
            shown }));

    // The question about every harmful file, and the one about this file alone.
    ASSERT_TRUE(view().pytanie());
    // The question about all files joins their names with a comma in the order of the hits, and
    // uses the same marked form as the rows.
    EXPECT_TRUE(view().pytanie()->tresc.contains(shown + QStringLiteral(", b.dmg")))
        << view().pytanie()->tresc.toStdString();
    EXPECT_FALSE(view().pytanie()->tresc.contains(rlo));
    view().zapytajOPlik(view().trafieniaPlikow().at(0));
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(
        dialog()->title(), QStringLiteral("Przenieść „") + shown + QStringLiteral("” do Kosza?"));
}

TEST_F(OchronaScreenViewTest, AStartupRowOfUnknownStateIsNotCalledOffAndCanBeSwitchedOff)
{
    // enabledKnown is false, so whether the item is on can't be told. Treating that as off would
    // show "Już wyłączone" and take away the action.
    auto unknown = StartupItems::make({ .name = "unknown",
        .displayName = "unknown",
        .filePath = "/L/unknown.plist",
        .enabledKnown = false,
        .startsByItself = true,
        .ocena = ocena(2) });
    runFromButton(QStringLiteral("ochrona-sprawdz"), { unknown });

    const QList<Wiersz> rows = wiersze(view(), [](OV3Screen) {});
    ASSERT_EQ(rows.size(), 1);
    // The description falls back to the recommendation carried by the assessment, as it does for
    // the missing program in the sections test.
    EXPECT_EQ(rows[0].opis, QStringLiteral("Zalecenie znak"));
    ASSERT_TRUE(rows[0].akcja);
    EXPECT_EQ(rows[0].akcja->tytul, QStringLiteral("Wyłącz"));
}

TEST_F(OchronaScreenViewTest, NetworkAndSystemRowsOfferOnlyWhatIsSafe)
{
    slady = { hostsEntry(QStringLiteral("ads.example"), 6, 3) };
    // The program that carries this extension lies under /System/Applications, unlike the one in
    // the sections test, whose row does offer "Usuń program".
    safari = { safariExtension(QStringLiteral("pl.sys"),
        mac.paths()->system(QStringLiteral("/System/Applications/Sys.app")), 6) };
    runFromButton(QStringLiteral("ochrona-sprawdz"));
    const QList<Wiersz> rows = wiersze(view(), [this](OV3Screen s) { opened.append(s); });
    ASSERT_EQ(rows.size(), 2);
    // A system application is never offered for the Trash.
    EXPECT_FALSE(rows[0].akcja);
    EXPECT_EQ(rows[1].plik, mac.paths()->system(QStringLiteral("/etc/hosts")));
    EXPECT_TRUE(rows[1].grozne);
    ASSERT_TRUE(rows[1].akcja);
    // Running the action leads to the maintenance screen through the callback given to wiersze.
    // The comparison with a one-element list also rules out any earlier request to open a screen.
    rows[1].akcja->wykonaj();
    EXPECT_EQ(opened, QList<OV3Screen> { OV3Screen::maintenance });
}
