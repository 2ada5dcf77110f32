/*
 * Builds one stage's tile and keeps it in step with the check. The constructor lays out the
 * widgets once, and each later change comes through pokaz, which takes its wording, symbol and
 * colours from OchronaScreenTexts and overwrites what the last call left. Fading is a separate
 * path: pokaz gives fade_ a target, and its changed signal carries the moving value into the
 * opacity effect.
 */
#include "Views3/Screens/Protection/OchronaKafelek.h"

#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Protection/OchronaScreenTexts.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

using Faza = OchronaScreenState::Faza;
using Rodzaj = OchronaScreenState::StanEtapu::Rodzaj;

OchronaKafelek::OchronaKafelek(OchronaScreenState::Etap etap, QWidget* parent)
    : QWidget(parent)
    , etap_(etap)
    , fade_(new OV3Transition(1, this))
    , effect_(new QGraphicsOpacityEffect(this))
{
    const auto kafel = OchronaScreenTexts::kafel(etap);
    setObjectName(QStringLiteral("ochrona-kafel-%1").arg(int(etap)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    icon_ = new OV3Icon3D(kafel.styl, 40, kafel.symbol);
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    auto* title
        = OV3Stack::text(kafel.tytul, OV3Fonts::system(14, QFont::Bold), OV3::Palette::ink());
    glyph_ = new SymbolGlyph(QString(), 12.5, OV3::Palette::ink2());
    spinner_ = new OV3Spinner(OV3::Palette::ink2(), 1.5);
    spinner_->setFixedSize(12, 12);
    status_ = OV3Stack::text(
        QString(), OV3Fonts::system(12.5, QFont::Normal, true), OV3::Palette::ink2());
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(6);
    statusRow->addWidget(spinner_, 0, Qt::AlignVCenter);
    statusRow->addWidget(glyph_, 0, Qt::AlignVCenter);
    // Both blocks share the row with equal stretch, but pokaz shows one at a time, and a hidden
    // widget takes no room in the layout, so the visible one gets the full width.
    statusBold_ = OV3Stack::text(
        QString(), OV3Fonts::system(12.5, QFont::DemiBold, true), OV3::Palette::ink2());
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(statusBold_, 1);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    texts->addWidget(title);
    texts->addLayout(statusRow);
    dopisek_ = OV3Stack::text(
        QString(), OV3Fonts::system(12.5, QFont::Normal, true), OV3::Palette::ink3());
    dopisek_->setVisible(false);
    texts->addWidget(dopisek_);
    row->addLayout(texts, 1);

    setAccessibleName(kafel.tytul);
    // The effect paints the tile through a picture of it, which a scroll of the page left
    // blank: it is on only while the tile is faded, and a whole tile paints itself.
    effect_->setOpacity(1);
    effect_->setEnabled(false);
    setGraphicsEffect(effect_);
    connect(fade_, &OV3Transition::changed, this, [this] {
        effect_->setOpacity(fade_->value());
        // A waiting tile rests at 0.6, so its effect stays on after the fade has ended and goes
        // off only once the value is back at 1.
        effect_->setEnabled(fade_->value() < 1);
    });
}

void OchronaKafelek::pokaz(
    const OchronaScreenState::StanEtapu& stan, Faza faza, qint64 postepPlikow)
{
    const auto status = OchronaScreenTexts::statusKafla(etap_, stan, faza, postepPlikow);
    const bool szary = faza == Faza::sprawdzanie && stan.rodzaj == Rodzaj::czeka;
    const auto kafel = OchronaScreenTexts::kafel(etap_);
    // The style is chosen afresh on each call, which is how a grey tile gets its own colour back
    // when its stage starts.
    icon_->setStyle(szary ? OV3::IconStyle::grey : kafel.styl);
    spinner_->setVisible(status.trwa);
    glyph_->setVisible(status.symbol.has_value());
    if (status.symbol)
        glyph_->setSymbol(*status.symbol, status.kolor);
    status_->setVisible(!status.pogrubiony);
    statusBold_->setVisible(status.pogrubiony);
    // Both blocks get the text, the hidden one too: status() reads status_ even while the bold
    // line is showing.
    for (OV3TextBlock* text : { status_, statusBold_ }) {
        text->setText(status.tekst);
        text->setColor(status.kolor);
    }
    dopisek_->setText(status.dopisek);
    dopisek_->setVisible(!status.dopisek.isEmpty());
    setAccessibleDescription(status.dopisek.isEmpty()
            ? status.tekst
            : status.tekst + QStringLiteral(". ") + status.dopisek);
    // Compared with the target, not the current value: pokaz can run many times during one fade,
    // and each call would otherwise start it again.
    if (fade_->target() != (szary ? 0.6 : 1.0))
        fade_->change(szary ? 0.6 : 1, OV3Motion::card());
}

QString OchronaKafelek::status() const
{
    return status_->text();
}

bool OchronaKafelek::bold() const
{
    // Visibility is asked relative to the tile, so the answer holds even when the tile or its page
    // is not on screen.
    return statusBold_->isVisibleTo(this);
}

qreal OchronaKafelek::opacity() const
{
    return effect_->opacity();
}
