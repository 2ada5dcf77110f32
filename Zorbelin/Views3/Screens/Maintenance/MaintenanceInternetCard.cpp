/*
 * Draws the internet check-and-repair card from MaintenanceScreenState: a lasting header with a
 * check button or progress, and a body holding the last repair's outcome, the diagnosis and its
 * steps. The buttons only call the state; its changed signal leads back to refresh, which updates
 * the header every time but rebuilds the body only when the Shown snapshot differs. A rebuild
 * replaces the body's widgets, so keyboard focus is carried across by object name. That makes the
 * names of the body's buttons part of the behaviour, not just labels for tests.
 */
#include "Views3/Screens/Maintenance/MaintenanceInternetCard.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Surfaces/OV3FilledCard.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Maintenance/MaintenanceProgress.h"
#include "Views3/Screens/Maintenance/MaintenanceScreenState.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

// The symbol is a plain pointer because it refers to string literals, which live as long as the
// program.
struct StateLook {
    const char* symbol;
    QColor color;
};

// The unknown state leaves the switch and shares the final return, so a value outside the enum
// also gets the grey question mark. Without a default case, the compiler can warn when a new state
// is not handled.
StateLook stateLook(StanSprawdzenia stan)
{
    switch (stan) {
    case StanSprawdzenia::ok:
        return { "checkmark.circle.fill", OV3::Palette::vOK() };
    case StanSprawdzenia::uwaga:
        return { "exclamationmark.circle.fill", OV3::Palette::vWarn() };
    case StanSprawdzenia::zle:
        return { "xmark.circle.fill", OV3::Palette::vBad() };
    case StanSprawdzenia::nieznany:
        break;
    }
    return { "questionmark.circle.fill", OV3::Palette::ink3() };
}

// Puts a small glyph beside a block of texts. The stretch under the glyph keeps it at the top when
// the texts wrap to several lines, and the 2 px top margin lowers it towards the first line. The
// line takes ownership of `texts`; the caller must place the returned widget in a layout, since it
// has no parent yet.
QWidget* glyphLine(
    const QString& symbol, qreal size, const QColor& color, QWidget* texts, int spacing)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    auto* glyph = new SymbolGlyph(symbol, size, color);
    auto* glyphColumn = new QVBoxLayout;
    glyphColumn->setContentsMargins(0, 2, 0, 0);
    glyphColumn->addWidget(glyph);
    glyphColumn->addStretch(1);
    row->addLayout(glyphColumn);
    row->addWidget(texts, 1);
    return line;
}

// Installs the layout on `host`, which must not have one already. The margins are zeroed because
// Qt otherwise takes them from the style.
QVBoxLayout* bare(QWidget* host, int spacing)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

MaintenanceInternetCard::MaintenanceInternetCard(MaintenanceScreenState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("maintenance-internet"));
    auto* outer = bare(this, 0);
    auto* card = new OV3ListCard;
    outer->addWidget(card);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(18, 12, 18, 12);
    column->setSpacing(14);
    card->addRow(inner);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(
        new OV3Icon3D(OV3::IconStyle::cyan, 40, QStringLiteral("wifi.exclamationmark")), 0,
        Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(OV3Stack::text(
        QStringLiteral("Napraw internet"), OV3::Font2::rowTitle(), OV3::Palette::ink()));
    texts->addWidget(OV3Stack::text(
        QStringLiteral(
            "Gdy strony nie chcą się otwierać, internet co chwilę znika albo przeglądarka "
            "ostrzega o bezpieczeństwie. Zorbelin najpierw sprawdzi, co jest nie tak, "
            "i naprawi tylko to."),
        OV3::Font2::rowDetail(), OV3::Palette::ink2()));
    header->addLayout(texts, 1);
    header->addSpacing(8);
    headerButton_ = new OV3Button(QStringLiteral("Sprawdź połączenie"),
        QStringLiteral("stethoscope"), OV3ButtonStyleKind::primary(state_.theme()), false,
        [this] { state_.sprawdzInternet(); });
    headerButton_->setObjectName(QStringLiteral("internet-check"));
    header->addWidget(headerButton_, 0, Qt::AlignTop);
    // Also hands back the label inside the progress widget through the pointer, so this has to
    // come before the first refresh, which writes to it.
    progress_ = maintenanceProgress(QString(), &progressText_);
    progress_->setObjectName(QStringLiteral("internet-progress"));
    header->addWidget(progress_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("internet-body"));
    bodyLayout_ = bare(body_, 12);
    column->addWidget(body_);

    connect(&state_, &MaintenanceScreenState::changed, this, &MaintenanceInternetCard::refresh);
    // The signal reports later changes only; this call fills the card with the state as it is now.
    refresh();
}

// The presence of a title decides the header: with one the button shows, without one the progress
// takes its place.
void MaintenanceInternetCard::refresh()
{
    const std::optional<QString> title = state_.headerButtonTitle();
    if (title)
        headerButton_->setText(*title);
    headerButton_->setVisible(title.has_value());
    headerButton_->setEnabled(state_.headerButtonEnabled());
    progress_->setVisible(!title);
    progressText_->setText(state_.busyText());

    const MaintenanceStore& store = state_.store();
    // Whatever the body draws from has to be compared here. A value that rebuildBody reads but
    // Shown leaves out would keep old widgets on screen until one of the compared values changes.
    const Shown now { store.diagnoza(), store.wynikNaprawy(), store.sprawdzamInternet(),
        store.naprawiamInternet(), state_.anyTaskRunning(), state_.potwierdzanyKrok() };
    if (shown_ == now)
        return;
    // Stored before the rebuild, so a refresh nested inside it with equal values stops at the
    // comparison above.
    shown_ = now;
    rebuildBody();
}

void MaintenanceInternetCard::rebuildBody()
{
    // A control of the old body that had the focus hands it to its twin in the new one.
    QWidget* focused = QApplication::focusWidget();
    // Copied as a name before the clear, because the old control leaves the body there. Focus
    // outside the body gives an empty name, and then the focus is left alone.
    QString focusedName
        = focused && body_->isAncestorOf(focused) ? focused->objectName() : QString();
    OV3Stack::clear(bodyLayout_);
    const MaintenanceStore& store = state_.store();
    // The repair's outcome stands above whichever case follows, so it can appear with a new
    // report, with the hint or alone.
    if (store.wynikNaprawy())
        bodyLayout_->addWidget(afterRepair(*store.wynikNaprawy()));
    switch (state_.body()) {
    case MaintenanceScreenState::InternetBody::report:
        // Dereferenced without a test: the state may answer `report` only while the store holds a
        // diagnosis.
        bodyLayout_->addWidget(report(*store.diagnoza()));
        break;
    case MaintenanceScreenState::InternetBody::idleHint: {
        auto* hint = OV3Stack::text(
            MaintenanceScreenState::idleHint(), OV3Fonts::system(12.5), OV3::Palette::ink3());
        hint->setObjectName(QStringLiteral("internet-idle-hint"));
        bodyLayout_->addWidget(hint);
        break;
    }
    case MaintenanceScreenState::InternetBody::nothing:
        break;
    }
    // With no outcome and nothing from the switch the count is 0, and hiding the body also removes
    // the column's 14 px gap under the header.
    body_->setVisible(bodyLayout_->count() > 0);
    // Pressing "Wykonaj" replaces that button with a question, so its name has no twin. For a step
    // whose raw name is X, focus goes from internet-krok-X-wykonaj to internet-krok-X-nie: the
    // refusal, so that a repeated key press doesn't confirm a risky step.
    if (const auto krok = state_.potwierdzanyKrok();
        krok && focusedName.endsWith(QStringLiteral("-wykonaj")))
        focusedName = QStringLiteral("internet-krok-") + KrokiNaprawy::names.rawValue(*krok)
            + QStringLiteral("-nie");
    if (!focusedName.isEmpty()) {
        // The first match is taken, so each button needs a name of its own. A missing or disabled
        // twin can't take the focus, which then goes to the header's button instead of being lost.
        if (auto* twin = body_->findChild<QWidget*>(focusedName); twin && twin->isEnabled())
            twin->setFocus(Qt::OtherFocusReason);
        else
            headerButton_->setFocus(Qt::OtherFocusReason);
    }
}

// The heading and tone depend on whether the internet works, not on whether every step succeeded:
// a "Gotowe" box can still have failed steps listed under it.
QWidget* MaintenanceInternetCard::afterRepair(const WynikNaprawy& wynik)
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("internet-after-repair"));
    auto* column = bare(view, 4);
    auto* box = new OV3InfoBox(
        wynik.internetDziala ? QStringLiteral("Gotowe") : QStringLiteral("Naprawa wykonana"),
        wynik.potwierdzenie, wynik.internetDziala ? OV3InfoTone::info : OV3InfoTone::warn);
    box->setObjectName(QStringLiteral("internet-result"));
    column->addWidget(box);
    // Added to the column's spacing of 4, so the first line stands 8 px below the box while the
    // lines keep 4 px between them.
    column->addSpacing(4);
    const auto line = [&](const QString& symbol, const QString& text, const QColor& color,
                          const QString& name) {
        auto* label = OV3Stack::text(text, OV3Fonts::system(12.5), color);
        label->setObjectName(name);
        column->addWidget(glyphLine(symbol, 11, color, label, 6));
    };
    // Completed steps come first, then failed ones, each group in the order the result gives.
    for (const KrokNaprawy krok : wynik.wykonane)
        line(QStringLiteral("checkmark.circle.fill"), MaintenanceScreenState::doneLine(krok),
            OV3::Palette::vOK(), QStringLiteral("internet-done"));
    for (const KrokNaprawy krok : wynik.nieudane)
        line(QStringLiteral("exclamationmark.triangle.fill"),
            MaintenanceScreenState::failedLine(krok), OV3::Palette::vWarn(),
            QStringLiteral("internet-failed"));
    return view;
}

QWidget* MaintenanceInternetCard::report(const DiagnozaInternetu& diagnoza)
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("internet-report"));
    auto* column = bare(view, 10);
    auto* summary = new OV3InfoBox(QStringLiteral("Co wyszło ze sprawdzenia"),
        diagnoza.podsumowanie, MaintenanceScreenState::tone(diagnoza.stanOgolny));
    summary->setObjectName(QStringLiteral("internet-summary"));
    column->addWidget(summary);

    // The findings get a column of their own so they can sit 7 px apart, while the report's
    // sections keep 10.
    auto* rows = new QWidget;
    auto* rowColumn = bare(rows, 7);
    for (const WpisDiagnozy& wpis : diagnoza.wpisy)
        rowColumn->addWidget(reportRow(wpis));
    column->addWidget(rows);

    if (!diagnoza.doPokazania.isEmpty()) {
        auto* raw = new QWidget;
        auto* rawColumn = bare(raw, 4);
        rawColumn->setContentsMargins(2, 0, 0, 0);
        for (const QString& text : diagnoza.doPokazania) {
            // Selectable, so a finding can be copied into a message to someone who helps.
            auto* label = new QLabel(text);
            label->setObjectName(QStringLiteral("internet-raw"));
            label->setWordWrap(true);
            // Shows the finding literally; with Qt's automatic detection, text that looks like
            // markup would be rendered as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setFont(OV3Fonts::system(12).font);
            // HexArgb keeps the colour's alpha: half-transparent black gives #80000000, where the
            // default format would give #000000 and paint it opaque.
            label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                     .arg(OV3::Palette::ink3().name(QColor::HexArgb)));
            rawColumn->addWidget(label);
        }
        column->addWidget(raw);
    }
    if (diagnoza.wymagaLogowaniaWSieci) {
        auto* login = new OV3Button(QStringLiteral("Otwórz stronę logowania do sieci"),
            QStringLiteral("safari"), OV3ButtonStyleKind::primary(state_.theme()), false,
            [this] { state_.otworzStroneLogowania(); });
        login->setObjectName(QStringLiteral("internet-login"));
        column->addWidget(login, 0, Qt::AlignLeft);
    }
    // Both step sections are skipped when their list is empty, so no heading stands without steps
    // under it.
    if (!diagnoza.kroki.isEmpty()) {
        column->addSpacing(2);
        column->addWidget(safeSteps(diagnoza));
    }
    if (!diagnoza.krokiRyzykowne.isEmpty()) {
        column->addSpacing(2);
        column->addWidget(riskySteps(diagnoza));
    }
    return view;
}

// The object name carries the state, not the entry, so findings with the same state share it.
QWidget* MaintenanceInternetCard::reportRow(const WpisDiagnozy& wpis)
{
    const StateLook look = stateLook(wpis.stan);
    auto* texts = new QWidget;
    auto* column = bare(texts, 1);
    column->addWidget(
        OV3Stack::text(wpis.tytul, OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::ink()));
    column->addWidget(OV3Stack::text(wpis.wynik, OV3Fonts::system(12.5), OV3::Palette::ink2()));
    QWidget* row = glyphLine(QString::fromLatin1(look.symbol), 12, look.color, texts, 9);
    row->setObjectName(
        QStringLiteral("internet-row-") + StanySprawdzenia::names.rawValue(wpis.stan));
    return row;
}

QWidget* MaintenanceInternetCard::safeSteps(const DiagnozaInternetu& diagnoza)
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("internet-safe-steps"));
    auto* column = bare(view, 8);
    column->addWidget(OV3Stack::text(
        QStringLiteral("Naprawimy to:"), OV3Fonts::system(13, QFont::Bold), OV3::Palette::ink()));
    for (const KrokNaprawy krok : diagnoza.kroki) {
        auto* texts = new QWidget;
        auto* textColumn = bare(texts, 1);
        textColumn->addWidget(OV3Stack::text(
            KrokiNaprawy::nazwa(krok), OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::ink()));
        textColumn->addWidget(
            OV3Stack::text(KrokiNaprawy::opis(krok), OV3Fonts::system(12), OV3::Palette::ink2()));
        column->addWidget(glyphLine(
            QStringLiteral("wrench.and.screwdriver.fill"), 11, OV3::Palette::ink3(), texts, 8));
    }
    // One button serves the whole list: the call passes no steps, so the state decides what is
    // run.
    auto* repair = new OV3Button(QStringLiteral("Napraw to"), QStringLiteral("wrench.adjustable"),
        OV3ButtonStyleKind::primary(state_.theme()), false, [this] { state_.naprawBezpieczne(); });
    repair->setObjectName(QStringLiteral("internet-repair"));
    // Read once while building; a later change reaches the button only through another rebuild.
    repair->setEnabled(state_.repairEnabled());
    column->addWidget(repair, 0, Qt::AlignLeft);
    column->addWidget(OV3Stack::text(
        QStringLiteral("Wszystko za jednym podaniem hasła albo Touch ID. Twoje pliki, hasła do "
                       "Wi-Fi i lista sieci zostają nietknięte."),
        OV3Fonts::system(12), OV3::Palette::ink3()));
    return view;
}

// Unlike the safe steps there is no common button: each step has its own card and is confirmed
// separately.
QWidget* MaintenanceInternetCard::riskySteps(const DiagnozaInternetu& diagnoza)
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("internet-risky-steps"));
    auto* column = bare(view, 10);
    column->addWidget(
        OV3Stack::text(QStringLiteral("Tego Zorbelin sam nie zrobi - decyzja jest Twoja:"),
            OV3Fonts::system(13, QFont::Bold), OV3::Palette::ink()));
    for (const KrokNaprawy krok : diagnoza.krokiRyzykowne)
        column->addWidget(riskyStep(krok));
    return view;
}

QWidget* MaintenanceInternetCard::riskyStep(KrokNaprawy krok)
{
    // The card's name is the stem for its buttons: "-wykonaj" before the question, "-tak" and
    // "-nie" during it. rebuildBody builds the same names to move the focus, so both places must
    // change together.
    const QString name = QStringLiteral("internet-krok-") + KrokiNaprawy::names.rawValue(krok);
    auto* card = new OV3FilledCard(OV3::Badge::warnBg(), 12);
    card->setObjectName(name);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(
        new OV3Badge(QStringLiteral("RYZYKO"), OV3BadgeKind::impactHigh), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(OV3Stack::text(
        KrokiNaprawy::nazwa(krok), OV3Fonts::system(13, QFont::Bold), OV3::Palette::ink()));
    texts->addWidget(
        OV3Stack::text(KrokiNaprawy::opis(krok), OV3Fonts::system(12), OV3::Palette::ink2()));
    if (const auto warning = MaintenanceScreenState::warningLine(krok)) {
        texts->addSpacing(2);
        auto* line = OV3Stack::text(*warning, OV3Fonts::system(12), OV3::Palette::vWarn());
        line->setObjectName(QStringLiteral("internet-warning"));
        texts->addWidget(line);
    }
    top->addLayout(texts, 1);
    column->addLayout(top);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addStretch(1);
    // An empty optional equals no step, so without a pending question every card offers "Wykonaj".
    // The state holds one step at most, so only that step's card asks.
    if (state_.potwierdzanyKrok() == krok) {
        controls->addWidget(OV3Stack::text(QStringLiteral("Na pewno?"),
                                OV3Fonts::system(12, QFont::DemiBold), OV3::Palette::ink2()),
            0, Qt::AlignVCenter);
        // Neither answer names the step; the state acts on the one it holds as pending.
        auto* yes = new OV3Button(QStringLiteral("Tak, wykonaj"), std::nullopt,
            OV3ButtonStyleKind::danger(), false, [this] { state_.potwierdzKrok(); });
        yes->setObjectName(name + QStringLiteral("-tak"));
        controls->addWidget(yes);
        auto* no = new OV3Button(QStringLiteral("Nie"), std::nullopt,
            OV3ButtonStyleKind::ghostSmall(), false, [this] { state_.odrzucKrok(); });
        no->setObjectName(name + QStringLiteral("-nie"));
        controls->addWidget(no);
    } else {
        // The step is captured by value because the button's action runs long after this call has
        // returned.
        auto* run
            = new OV3Button(QStringLiteral("Wykonaj"), QStringLiteral("exclamationmark.triangle"),
                OV3ButtonStyleKind::ghostSmall(), false, [this, krok] { state_.pytajOKrok(krok); });
        run->setObjectName(name + QStringLiteral("-wykonaj"));
        // Several cards can show the same "Wykonaj"; adding the step's name lets a screen reader
        // tell them apart.
        run->setAccessibleName(QStringLiteral("Wykonaj: ") + KrokiNaprawy::nazwa(krok));
        run->setEnabled(state_.repairEnabled());
        controls->addWidget(run);
    }
    column->addLayout(controls);
    return card;
}
