#include "Views3/Screens/UpdateAvailableView.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Services/Updates/UpdateInstaller.h"
#include "Views3/ShellPainting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

UpdateAvailableView::UpdateAvailableView(const AppUpdateInfo& update, std::function<void()> onDownload,
    UpdateInstaller& instalator, std::function<void()> onClose, QWidget* parent)
    : ShellSheet3(QStringLiteral("Jest nowa wersja Zorbelin ") + update.latestVersion, 520, std::move(onClose), parent)
{
    if (!update.releaseNotes.isEmpty()) {
        auto* notes = ShellPainting::plainLabel(update.releaseNotes, ShellPainting::font(14), OV3::Palette::ink2());
        notes->setWordWrap(true);
        body()->addWidget(notes);
    }
    auto* phase = ShellPainting::plainLabel(QString(), ShellPainting::font(13), OV3::Palette::amber());
    phase->setObjectName(QStringLiteral("update-phase"));
    phase->setWordWrap(true);
    const auto showPhase = [phase, &instalator] {
        phase->setText(instalator.failure());
        phase->setVisible(instalator.phase() == UpdateInstaller::Phase::failed);
    };
    showPhase();
    connect(&instalator, &UpdateInstaller::phaseChanged, phase, showPhase);
    body()->addWidget(phase);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* later = ShellPainting::button(QStringLiteral("Nie teraz"), false, this);
    connect(later, &QPushButton::clicked, this, [this] { close(); });
    auto* download = ShellPainting::button(QStringLiteral("Pobierz i zainstaluj"), true, this);
    download->setObjectName(QStringLiteral("update-download"));
    connect(download, &QPushButton::clicked, this, std::move(onDownload));
    row->addWidget(later);
    row->addWidget(download);
    body()->addLayout(row);
}
