/*
 * Builds a sheet that explains in one sentence why disk access matters and offers two ways on: the
 * later button closes the sheet, and the grant button makes the app's fdaWarning sheet the active
 * one.
 */
#include "Views3/Screens/FDADemandSheet.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/AppState.h"
#include "Views3/ShellPainting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FDADemandSheet::FDADemandSheet(AppState& app, std::function<void()> onClose, QWidget* parent)
    : ShellSheet3(QStringLiteral("Pełny dostęp do dysku"), 520, std::move(onClose), parent)
{
    auto* text = ShellPainting::plainLabel(
        QStringLiteral("Bez pełnego dostępu do dysku Zorbelin nie zajrzy do części folderów i pokaże mniej."),
        ShellPainting::font(14), OV3::Palette::ink2());
    text->setWordWrap(true);
    body()->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* later = ShellPainting::button(QStringLiteral("Później"), false, this);
    connect(later, &QPushButton::clicked, this, [this] { close(); });
    auto* grant = ShellPainting::button(QStringLiteral("Przyznaj dostęp"), true, this);
    // The app is captured by reference, so it has to outlive this sheet. The handler only changes
    // the active sheet and makes no close() call of its own.
    connect(grant, &QPushButton::clicked, this, [&app] { app.setActiveSheet(ActiveSheet::fdaWarning); });
    row->addWidget(later);
    row->addWidget(grant);
    body()->addLayout(row);
}
