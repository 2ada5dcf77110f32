/*
 * Shows the protection check as one scrolling page: hero, stage tiles, findings, tracking card,
 * footer and an explanatory panel. The constructor builds every section once, and after that
 * OchronaScreenState drives the page through four signals: changed rewrites texts and visibility,
 * listyChanged rebuilds the finding rows, pytanieChanged opens or withdraws the confirmation, and
 * fazaChanged fades the hero. Clicks go the other way: the buttons call the state, or the
 * callbacks it supplied, and the page waits for the signals instead of altering itself. Width is
 * handled apart from all this, by a filter on the scroll viewport that switches the tiles between
 * one row and two.
 */
#include "Views3/Screens/Protection/OchronaScreen3.h"

#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Menu.h"
#include "DesignSystem3/Controls/OV3TextButton.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/OV3Tarcza.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Motion/OV3Animation.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Theme.h"
#include "Platform/Workspace.h"
#include "Services/Protection/ListaZaufanych.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/Protection/OchronaKafelek.h"
#include "Views3/Screens/Protection/OchronaScreenTexts.h"
#include "Views3/Screens/Protection/OchronaWiersze.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/SheetHost3.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using OV3Stack::text;
using Faza = OchronaScreenState::Faza;

namespace
{

// Four tiles of 190 and three gaps of 12: below this the tiles stand two by two.
constexpr int kRowWidth = 4 * 190 + 3 * 12;

// Findings are tested first, so they show even when part of the check was not done. The clean
// shield needs both no findings and everything checked; a result with no findings but with gaps
// falls back to the resting shield, so it does not claim more than was checked.
StanTarczy stanTarczy(const OchronaScreenState& state)
{
    switch (state.faza()) {
    case Faza::start:
        return StanTarczy::spoczynek;
    case Faza::sprawdzanie:
        return StanTarczy::sprawdzanie;
    case Faza::wynik:
        break;
    }
    if (state.znaleziska() > 0)
        return StanTarczy::znaleziono;
    return state.wszystkoSprawdzone() ? StanTarczy::czysto : StanTarczy::spoczynek;
}

// Starts the check a turn later, never inside the click that asked.
void sprawdzPotem(OchronaScreenState* state)
{
    // The state is the timer's context object: if it is destroyed before the turn comes, the call
    // is dropped.
    QTimer::singleShot(0, state, &OchronaScreenState::sprawdzWszystko);
}

QWidget* punkt(const QString& symbol, const QString& tekst)
{
    auto* glyph = new SymbolGlyph(symbol, 12, OV3::Palette::ink3());
    // A fixed box keeps the texts of all points starting at the same x, however wide each symbol
    // is; top alignment keeps the symbol by the first line when the text wraps.
    glyph->setBoxWidth(16);
    auto* line = text(tekst, OV3Fonts::system(13), OV3::Palette::ink2());
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(glyph, 0, Qt::AlignTop);
    layout->addWidget(line, 1);
    return row;
}

// Builds the row for one finding: icon, title, detail, and at the end an optional badge, an
// optional action and the menu button. The Wiersz belongs to a list that lives only as long as
// rebuildRows runs, so whatever a later click needs must be copied out of it here.
QWidget* wierszZnaleziska(const Wiersz& w, bool ostatni, OchronaScreenState& state)
{
    auto* icon = new OV3ObjectIcon(w.ikonaSciezka, w.tytul, 40, w.symbol, OV3::IconStyle::grey);
    auto* end = new QWidget;
    auto* trailing = new QHBoxLayout(end);
    trailing->setContentsMargins(0, 0, 0, 0);
    trailing->setSpacing(10);
    if (w.grozne)
        trailing->addWidget(new OV3Badge(w.plakietka, OV3BadgeKind::impactHigh));
    // A finding may come without an action; its row then has only the menu button. For a serious
    // finding the action takes the danger style, beside the badge added above.
    if (w.akcja) {
        auto* button = new OV3Button(w.akcja->tytul, w.akcja->ikona,
            w.grozne ? OV3ButtonStyleKind::danger() : OV3ButtonStyleKind::ghostSmall(), false,
            w.akcja->wykonaj);
        button->setObjectName(QStringLiteral("ochrona-akcja"));
        trailing->addWidget(button);
    }
    auto* more = new OV3SymbolButton(
        QStringLiteral("ellipsis.circle"), 17, QFont::Normal, OV3::Palette::ink2(), { 26, 26 });
    more->setObjectName(QStringLiteral("ochrona-wiecej"));
    more->setToolTip(QStringLiteral("Więcej"));
    more->setAccessibleName(QStringLiteral("Więcej"));
    trailing->addWidget(more);

    // Held weakly because the menu's action runs long after this function has returned; if the
    // state is gone by then, the choice does nothing.
    QPointer<OchronaScreenState> self(&state);
    const std::optional<QString> plik = w.plik;
    const QString klucz = w.kluczZaufania;
    const QString tytul = w.tytul;
    const QString id = w.id;
    QObject::connect(more, &QAbstractButton::clicked, more, [more, self, plik, klucz, tytul, id] {
        auto* menu = new OV3Menu(more);
        // A new menu is made for each click, so it must delete itself on closing; otherwise they
        // would pile up under the button for as long as the row lives.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // A finding with no file behind it gets no entry for revealing it, and the menu starts
        // with the trust entry.
        if (plik)
            menu->addAction(QStringLiteral("Pokaż w Finderze"), menu,
                [plik] { Platform::workspace().revealFile(*plik); });
        menu->addAction(
            QStringLiteral("To moje, nie pokazuj więcej"), menu, [self, klucz, tytul, id] {
                if (self)
                    self->zaufaj(klucz, tytul, id);
            });
        menu->popupInside(*more, more->mapToGlobal(QPoint(0, more->height())));
    });
    // Every title holds a name from outside (a file, a job, an extension, a profile): on one
    // line, and a direction control in it shown, never turning the row around.
    auto* row = new OV3Row(OV3DisplayName::oneLine(w.tytul), w.opis, !ostatni, icon, end);
    // The detail says what to do about the finding: it wraps in full, however narrow the
    // window, instead of ending in an ellipsis.
    row->detailText()->setMaxLines(0);
    row->setObjectName(QStringLiteral("ochrona-wiersz"));
    return row;
}

} // namespace

// The sections must exist before the signals are connected and before the first rebuildRows and
// refresh, since those use the member widgets without checking them.
OchronaScreen3::OchronaScreen3(OchronaScreenState::Services services, SheetHost3* sheets,
    std::function<void(OV3Screen)> go, QWidget* parent)
    : QWidget(parent)
    , state_(new OchronaScreenState(std::move(services), this))
    , sheets_(sheets)
    , go_(std::move(go))
{
    setObjectName(QStringLiteral("screen-ochrona"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page_ = new ScreenPage(this);
    page_->scrollArea()->setObjectName(QStringLiteral("ochrona-scroll"));
    outer->addWidget(page_);
    QVBoxLayout* column = page_->column();
    column->setContentsMargins(44, 26, 44, 28);
    column->setSpacing(26);
    column->addWidget(makeHero());
    column->addWidget(makeTiles());
    column->addWidget(makeList());
    column->addWidget(makeTracking());
    column->addWidget(makeFooter());
    column->addWidget(makePanel());
    column->addStretch(1);
    // The panel's toggle stands at the column's edge: its focus ring is laid in the page,
    // which has room round the column.
    ov3HostOverflow(panelToggle_, column->parentWidget());

    // Installed after makeTiles, because the filter reads tiles_ and may move the tiles on the
    // first resize.
    page_->scrollArea()->viewport()->installEventFilter(this);
    // Without a host from the caller the screen makes its own as a child. Children are deleted
    // after the destructor's body has run, so the withdrawal there still finds this host alive.
    if (!sheets_)
        sheets_ = new SheetHost3(this);
    connect(state_, &OchronaScreenState::changed, this, &OchronaScreen3::refresh);
    connect(state_, &OchronaScreenState::listyChanged, this, &OchronaScreen3::rebuildRows);
    connect(state_, &OchronaScreenState::pytanieChanged, this, &OchronaScreen3::presentQuestion);
    connect(state_, &OchronaScreenState::fazaChanged, this, &OchronaScreen3::animatePhase);
    // The signals report only later changes, so the first fill is done by hand.
    rebuildRows();
    refresh();
}

OchronaScreen3::~OchronaScreen3()
{
    // The window's host outlives this screen: the question goes with it.
    confirmation_.withdraw(sheets_.data());
}

// Ties the screen to the application's context. The app is captured through a weak pointer, so a
// navigation asked for after it is gone is ignored, and the context itself is not captured, so it
// need not outlive this call.
QWidget* OchronaScreen3::make(const ScreenContext& context, QWidget* parent)
{
    OchronaScreenState::Services services;
    services.toasts = &context.toasts;
    QPointer<AppState> app(&context.app);
    return new OchronaScreen3(
        std::move(services), &context.sheets,
        [app](OV3Screen screen) {
            if (app)
                app->go(screen);
        },
        parent);
}

QList<QWidget*> OchronaScreen3::rows() const
{
    QList<QWidget*> rows;
    QVBoxLayout* column = listCard_->contentLayout();
    for (int i = 0; i < column->count(); ++i)
        if (QWidget* row = column->itemAt(i)->widget())
            rows.append(row);
    return rows;
}

// Builds the hero for all three phases at once. The start block, the stop button and the repeat
// button all sit in the column, and refresh shows the one that fits the phase; the hidden ones
// take up no height.
QWidget* OchronaScreen3::makeHero()
{
    hero_ = new QWidget;
    hero_->setObjectName(QStringLiteral("ochrona-bohater"));
    auto* column = new QVBoxLayout(hero_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tarcza_ = new OV3Tarcza(StanTarczy::spoczynek, 138);
    tarcza_->setObjectName(QStringLiteral("ochrona-tarcza"));
    column->addWidget(tarcza_, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    title_ = text(QString(), OV3Fonts::system(26, QFont::Black), OV3::Palette::ink());
    title_->setObjectName(QStringLiteral("ochrona-tytul"));
    title_->setTracking(-0.4);
    title_->setAlignment(Qt::AlignHCenter);
    column->addWidget(title_);
    column->addSpacing(8);
    subtitle_ = text(QString(), OV3Fonts::system(14), OV3::Palette::ink2());
    subtitle_->setObjectName(QStringLiteral("ochrona-podtytul"));
    subtitle_->setAlignment(Qt::AlignHCenter);
    subtitle_->setMaximumWidth(520);
    // Between two stretches, so that it wraps at its width instead of standing on one line.
    auto* subtitleRow = new QHBoxLayout;
    subtitleRow->addStretch(1);
    // With 100 against 1 and 1 the text takes nearly all the width until it meets its maximum of
    // 520, and the stretches share the rest: in a row of 1000 about 240 is left on each side.
    subtitleRow->addWidget(subtitle_, 100);
    subtitleRow->addStretch(1);
    column->addLayout(subtitleRow);
    column->addSpacing(20);

    auto* start = new OV3Button(QStringLiteral("Sprawdź Maca"), QStringLiteral("checkmark.shield"),
        OV3ButtonStyleKind::primary(OV3::Theme::privacy), false, [this] { sprawdzPotem(state_); });
    start->setObjectName(QStringLiteral("ochrona-sprawdz"));
    auto* hint = text(QStringLiteral("Jeśli Mac zapyta, czy Zorbelin może zajrzeć do przeglądarki, "
                                     "kliknij „Pozwól”."),
        OV3Fonts::system(12), OV3::Palette::ink3());
    hint->setAlignment(Qt::AlignHCenter);
    // Despite its name this is a container for the button and the hint below it, so that refresh
    // hides both with one call.
    startButton_ = new QWidget;
    auto* startColumn = new QVBoxLayout(startButton_);
    startColumn->setContentsMargins(0, 0, 0, 0);
    startColumn->setSpacing(10);
    startColumn->addWidget(start, 0, Qt::AlignHCenter);
    startColumn->addWidget(hint);
    column->addWidget(startButton_);

    // Stopping acts at once, inside the click, unlike starting, which goes through sprawdzPotem.
    stopButton_ = new OV3Button(QStringLiteral("Przerwij"), std::nullopt,
        OV3ButtonStyleKind::ghost(), false, [this] { state_->przerwij(); });
    stopButton_->setObjectName(QStringLiteral("ochrona-przerwij"));
    column->addWidget(stopButton_, 0, Qt::AlignHCenter);
    againButton_
        = new OV3Button(QStringLiteral("Sprawdź jeszcze raz"), QStringLiteral("arrow.clockwise"),
            OV3ButtonStyleKind::ghost(), false, [this] { sprawdzPotem(state_); });
    againButton_->setObjectName(QStringLiteral("ochrona-jeszcze-raz"));
    column->addWidget(againButton_, 0, Qt::AlignHCenter);

    auto* effect = new QGraphicsOpacityEffect(hero_);
    effect->setOpacity(1);
    effect->setEnabled(false);
    hero_->setGraphicsEffect(effect);
    heroFade_ = new OV3Transition(1, this);
    connect(heroFade_, &OV3Transition::changed, this, [this, effect] {
        effect->setOpacity(heroFade_->value());
        // Drawn straight when at rest: an effect repaints through an offscreen picture.
        effect->setEnabled(heroFade_->isRunning());
    });
    return hero_;
}

QWidget* OchronaScreen3::makeTiles()
{
    tiles_ = new QWidget;
    tiles_->setObjectName(QStringLiteral("ochrona-kafle"));
    tiles_->setMaximumWidth(1100);
    tiles_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tilesGrid_ = new QGridLayout(tiles_);
    tilesGrid_->setContentsMargins(0, 0, 0, 0);
    tilesGrid_->setSpacing(12);
    for (const auto etap : OchronaScreenState::etapy) {
        auto* kafelek = new OchronaKafelek(etap);
        // The stage's number is the index here and also picks the grid cell in placeTiles. The
        // stages must therefore be numbered from 0 without gaps, and etapy must name each one,
        // since the later loops use every slot without a null check.
        kafelki_[size_t(etap)] = kafelek;
        // The minimum width goes on the glass card round the tile, because the card is what the
        // grid lays out. It matches the 190 counted in kRowWidth; change both together.
        ov3Glass(kafelek, 20, 14)->setMinimumWidth(190);
    }
    placeTiles();
    return tiles_;
}

// Puts the tiles into the arrangement wRzedzie_ asks for. It can be called again at any time, as
// it takes each card out of the grid before placing it. Tile 2, for example, stands at row 0,
// column 2 in the single row, and at row 1, column 0 when two by two.
void OchronaScreen3::placeTiles()
{
    // Stretch set on a column stays after its widgets leave, so columns 2 and 3 are put back to 0
    // for two by two; otherwise they would still claim half the width while empty.
    for (int i = 0; i < 4; ++i)
        tilesGrid_->setColumnStretch(i, wRzedzie_ || i < 2 ? 1 : 0);
    for (OchronaKafelek* kafelek : kafelki_) {
        // This is the glass card made in makeTiles: the grid holds the card, not the tile inside
        // it.
        QWidget* tile = kafelek->parentWidget();
        tilesGrid_->removeWidget(tile);
        const int i = int(kafelek->etap());
        if (wRzedzie_)
            tilesGrid_->addWidget(tile, 0, i);
        else
            tilesGrid_->addWidget(tile, i / 2, i % 2);
    }
}

bool OchronaScreen3::eventFilter(QObject* watched, QEvent* event)
{
    // The room the column gives, not the tiles' own width: a row of tiles is never narrower
    // than its four tiles.
    if (watched == page_->scrollArea()->viewport() && event->type() == QEvent::Resize) {
        // With side margins of 44 each and kRowWidth of 796, a viewport of 884 leaves exactly 796
        // and gives one row, while 883 gives two by two. The margins are read from the column, so
        // changing them there moves the threshold too.
        const QMargins margins = page_->column()->contentsMargins();
        const int room
            = page_->scrollArea()->viewport()->width() - margins.left() - margins.right();
        const bool wRzedzie = std::min(room, tiles_->maximumWidth()) >= kRowWidth;
        // Most resizes do not cross the threshold, and then the grid is left alone.
        if (wRzedzie != wRzedzie_) {
            wRzedzie_ = wRzedzie;
            placeTiles();
        }
    }
    // The resize is only observed: it goes on to the base class, so the viewport still handles it.
    return QWidget::eventFilter(watched, event);
}

// Only the heading and an empty card are made here. rebuildRows fills the card, and refresh
// decides whether the section shows.
QWidget* OchronaScreen3::makeList()
{
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("ochrona-lista"));
    auto* column = new QVBoxLayout(list_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header
        = text(QStringLiteral("DO PRZEJRZENIA"), OV3::Font2::eyebrow(), OV3::Palette::ink2());
    header->setTracking(1.8);
    column->addWidget(header);
    listCard_ = new OV3ListCard;
    column->addWidget(listCard_);
    return list_;
}

QWidget* OchronaScreen3::makeTracking()
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new OV3Icon3D(OV3::IconStyle::pink, 46, QStringLiteral("hand.raised.fill")), 0,
        Qt::AlignVCenter);
    trackingText_ = text(QString(), OV3Fonts::system(13), OV3::Palette::ink2());
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(text(QStringLiteral("Safari chroni Cię przed śledzeniem"),
        OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink()));
    texts->addWidget(trackingText_);
    row->addLayout(texts, 1);
    auto* ok = new QWidget;
    auto* okRow = new QHBoxLayout(ok);
    okRow->setContentsMargins(0, 0, 0, 0);
    okRow->setSpacing(4);
    okRow->addWidget(
        new SymbolGlyph(QStringLiteral("checkmark.circle.fill"), 12.5, OV3::Palette::vOK()));
    auto* okText = text(QStringLiteral("Nic nie musisz robić"),
        OV3Fonts::system(12.5, QFont::DemiBold), OV3::Palette::vOK());
    okText->setMaxLines(1);
    // The short verdict stays whole on its single line: its minimum width is that of the full
    // text, so in a narrow window the explanation beside it gives way and wraps.
    okText->setMinimumWidth(okText->sizeHint().width());
    okRow->addWidget(okText);
    row->addWidget(ok, 0, Qt::AlignVCenter);
    // The member points to the outer glass, not to content, so that hiding it takes the whole card
    // away and leaves no empty frame.
    tracking_ = ov3Glass(content, 20, 18);
    tracking_->setObjectName(QStringLiteral("ochrona-sledzenie"));
    return tracking_;
}

QWidget* OchronaScreen3::makeFooter()
{
    footer_ = new QWidget;
    footer_->setObjectName(QStringLiteral("ochrona-stopka"));
    auto* row = new QHBoxLayout(footer_);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    footerText_ = text(QString(), OV3Fonts::system(12.5), OV3::Palette::ink2());
    row->addWidget(footerText_, 0, Qt::AlignVCenter);
    auto* again = new OV3TextButton(
        QStringLiteral("Pokaż je znowu"), OV3Fonts::system(12.5).font, OV3::Palette::link());
    connect(again, &QAbstractButton::clicked, this, [this] {
        // The list is cleared before the check is queued, so the new check already runs without
        // the trusted entries and can report those findings again.
        state_->zaufane().wyczysc();
        sprawdzPotem(state_);
    });
    again->setObjectName(QStringLiteral("ochrona-pokaz-znowu"));
    row->addWidget(again, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return footer_;
}

QWidget* OchronaScreen3::makePanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("ochrona-jak-to-dziala"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    panelToggle_ = new OV3TextButton(QStringLiteral("Jak działa Ochrona"),
        OV3Fonts::system(13, QFont::DemiBold).font, OV3::Palette::ink2());
    panelToggle_->setLeadingSymbol(QStringLiteral("chevron.right"), 11, QFont::Bold, 6);
    panelToggle_->setObjectName(QStringLiteral("ochrona-jak-przycisk"));
    connect(panelToggle_, &QAbstractButton::clicked, this,
        [this] { state_->setPokazOpis(!state_->pokazOpis()); });
    chevronTurn_ = new OV3Transition(0, this);
    connect(chevronTurn_, &OV3Transition::changed, this,
        [this] { panelToggle_->setSymbolRotation(chevronTurn_->value()); });
    column->addWidget(panelToggle_, 0, Qt::AlignLeft);
    panelPoints_ = new QWidget;
    auto* points = new QVBoxLayout(panelPoints_);
    points->setContentsMargins(17, 0, 0, 0);
    points->setSpacing(8);
    points->addWidget(punkt(QStringLiteral("power"),
        QStringLiteral("Sprawdzam programy, które włączają się razem z Makiem: skąd są i kto je "
                       "podpisał.")));
    points->addWidget(punkt(QStringLiteral("safari"),
        QStringLiteral("Sprawdzam dodatki w Safari i Chrome. Safari porównuję z listą szkodliwych "
                       "rozszerzeń od Apple.")));
    points->addWidget(punkt(QStringLiteral("wifi"),
        QStringLiteral("Sprawdzam, czy ktoś nie przestawił ustawień internetu, żeby podsuwać Ci "
                       "reklamy.")));
    points->addWidget(punkt(QStringLiteral("doc.viewfinder"),
        QStringLiteral("Przeglądam programy i instalatory na dysku regułami, którymi Apple "
                       "rozpoznaje szkodliwe programy. Nic nie wysyłam poza Twojego Maca.")));
    points->addWidget(punkt(QStringLiteral("arrow.uturn.backward"),
        QStringLiteral("Niczego nie usuwam bez pytania. Wszystko trafia do Kosza, więc da się to "
                       "cofnąć.")));
    column->addWidget(panelPoints_);
    return panel;
}

// Rewrites everything but the finding rows from the current state. It keeps no memory of the
// previous phase, so it may run at any time and any number of times, for example as the file count
// advances during a check.
void OchronaScreen3::refresh()
{
    const OchronaScreenState& s = *state_;
    const Faza faza = s.faza();
    tarcza_->setStan(stanTarczy(s));
    tarcza_->setRozmiar(faza == Faza::wynik ? 104 : 138);
    title_->setText(OchronaScreenTexts::tytul(s));
    title_->setAccessibleName(title_->text());
    subtitle_->setText(OchronaScreenTexts::podtytul(s));
    startButton_->setVisible(faza == Faza::start);
    stopButton_->setVisible(faza == Faza::sprawdzanie);
    againButton_->setVisible(faza == Faza::wynik);
    for (OchronaKafelek* kafelek : kafelki_)
        kafelek->pokaz(s.stan(kafelek->etap()), faza, s.postepPlikow());

    const bool wynik = faza == Faza::wynik;
    // The section is hidden outside the result phase even if the card still holds rows, as those
    // are replaced only by rebuildRows.
    list_->setVisible(wynik && s.znaleziska() > 0);
    const auto& raport = s.sledzenie();
    // The order of the tests matters: the report may be missing, so it is checked before its
    // fields are read. The card stays hidden when the report is unavailable or counts no
    // companies, and the text is filled only when it will be seen.
    const bool sledzenie = wynik && raport && raport->dostepny && raport->firmNatretnych > 0;
    tracking_->setVisible(sledzenie);
    if (sledzenie)
        trackingText_->setText(OchronaScreenState::opisSledzenia(*raport));
    footer_->setVisible(wynik && s.pominietych() >= 1);
    footerText_->setText(OchronaScreenTexts::stopka(s.pominietych()));
    // The chevron turns down while the panel is open; it stands there at once when motion is
    // reduced.
    const qreal turn = s.pokazOpis() ? 90 : 0;
    // Refresh also runs for changes that have nothing to do with the panel; comparing targets
    // keeps those from restarting a turn already under way.
    if (chevronTurn_->target() != turn)
        chevronTurn_->change(turn, OV3Motion::card());
    panelPoints_->setVisible(s.pokazOpis());
}

void OchronaScreen3::animatePhase()
{
    // The new phase's hero fades in along the state's spring; it stands at once when motion
    // is reduced.
    const auto& spring = state_->animacjaFazy();
    // No spring means no animation for this phase. The jump to 1 also ends the hero at full
    // strength if an earlier fade had left it partway.
    if (!spring) {
        heroFade_->jumpTo(1);
        return;
    }
    // The fade starts from 0.2, not from nothing, so the hero stays faintly visible as its
    // contents change. The jump has to come first: animateTo alone would start from the resting
    // value of 1 and have nothing to do.
    heroFade_->jumpTo(0.2);
    heroFade_->animateTo(1, OV3Animation::springy(*spring));
}

// Replaces all rows instead of matching old ones with new, so pointers from rows() must not be
// kept across a listyChanged. With no findings the card is simply left empty.
void OchronaScreen3::rebuildRows()
{
    OV3Stack::clear(listCard_->contentLayout());
    const QList<Wiersz> all = wiersze(*state_, go_);
    // The last row is told apart by i + 1 == size: of three rows, index 2; a single row is both
    // first and last.
    for (qsizetype i = 0; i < all.size(); ++i)
        listCard_->addRow(wierszZnaleziska(all[i], i + 1 == all.size(), *state_));
}

// Mirrors the state's question in the dialog. With no question it passes false and empty
// callbacks, which need no copy of anything; otherwise it asks with callbacks that work from their
// own copy.
void OchronaScreen3::presentQuestion()
{
    const auto& pytanie = state_->pytanie();
    if (!pytanie) {
        confirmation_.follow(sheets_.data(), false, {}, {}, {});
        return;
    }
    // The dialog closes before it confirms, clearing the question: it keeps its own.
    const OchronaScreenState::Pytanie p = *pytanie;
    // The host can outlive the screen, so the closing callback must be able to find that the
    // screen is gone.
    QPointer<OchronaScreen3> self(this);
    confirmation_.ask(
        sheets_.data(),
        [p]() -> std::optional<OVConfirmCopy::Copy> {
            return OVConfirmCopy::Copy { p.tytul, p.tresc, p.przycisk };
        },
        [p] {
            // A question may carry no action, and calling an empty std::function would throw.
            if (p.akcja)
                p.akcja();
        },
        [self, id = p.id] {
            // The id is compared because a new question may have replaced this one by the time its
            // dialog closes. If question 2 is already set when the dialog of question 1 goes, the
            // ids differ and question 2 stays.
            if (self && self->state().pytanie() && self->state().pytanie()->id == id)
                self->state().zamknijPytanie();
        });
}
