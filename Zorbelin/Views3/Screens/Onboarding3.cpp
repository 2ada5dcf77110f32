/*
 * Shows a single page with a terms box, a statistics box and a finish button, and passes each
 * choice to OnboardingState as it is made. Finishing is possible only while the terms are
 * accepted; it records the completion and then calls onFinish.
 */
#include "Views3/Screens/Onboarding3.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/OnboardingState.h"
#include "Platform/Settings.h"
#include "Views3/ShellPainting.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

Onboarding3::Onboarding3(std::function<void()> onFinish, QWidget* parent)
    : QWidget(parent)
    , state_(std::make_unique<OnboardingState>(Platform::settings()))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(80, 80, 80, 80);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(ShellPainting::plainLabel(
        QStringLiteral("Witaj w Zorbelin"), ShellPainting::font(30, QFont::Bold), OV3::Palette::ink()));
    auto* terms = new QCheckBox(QStringLiteral("Akceptuję regulamin i politykę prywatności"), this);
    terms->setFont(ShellPainting::font(14));
    auto* stats = new QCheckBox(QStringLiteral("Wysyłaj anonimowe statystyki użycia"), this);
    stats->setFont(ShellPainting::font(14));
    // Set before the signal is connected, so showing the stored choice does not write it back.
    stats->setChecked(state_->telemetryOptIn());
    auto* finish = ShellPainting::button(QStringLiteral("Zaczynamy"), true, this);
    finish->setObjectName(QStringLiteral("onboarding-finish"));
    // Matches the terms box, which starts unticked whatever the state holds; from here on the two
    // change together.
    finish->setEnabled(false);
    connect(terms, &QCheckBox::toggled, this, [this, finish](bool on) {
        state_->setAcceptedTerms(on);
        finish->setEnabled(on);
    });
    connect(stats, &QCheckBox::toggled, this, [this](bool on) { state_->setTelemetryOptIn(on); });
    connect(finish, &QPushButton::clicked, this, [this, onFinish = std::move(onFinish)] {
        if (!state_->acceptedTerms())
            return;
        // Completion is recorded first, so it is already in place when onFinish runs. onFinish
        // must be callable.
        state_->complete();
        onFinish();
    });
    column->addWidget(terms);
    column->addWidget(stats);
    column->addWidget(finish, 0, Qt::AlignLeft);
    column->addStretch(2);
}

// Defined here because deleting the state needs the full OnboardingState type, which the header
// only declares.
Onboarding3::~Onboarding3() = default;

void Onboarding3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), OV3::Palette::windowBgStart());
}
