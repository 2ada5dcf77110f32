/*
 * Builds the sheet in its constructor: the release notes when there are any, a failure line, and a
 * right-aligned row with the dismissing and the downloading button. The installer drives the
 * failure line through its phase signal, while the download button is handed the caller's
 * callback.
 */
#include "Views3/Screens/UpdateAvailableView.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Services/Updates/UpdateInstaller.h"

#include <QHBoxLayout>

UpdateAvailableView::UpdateAvailableView(const AppUpdateInfo& update,
    std::function<void()> onDownload, UpdateInstaller& instalator, std::function<void()> onClose,
    QWidget* parent)
    : ShellSheet3(QStringLiteral("Jest nowa wersja Zorbelin ") + update.latestVersion, 520,
        std::move(onClose), parent)
{
    if (!update.releaseNotes.isEmpty()) {
        body()->addWidget(
            new OV3TextBlock(update.releaseNotes, OV3Fonts::system(14), OV3::Palette::ink2()));
    }
    auto* phase = new OV3TextBlock(QString(), OV3Fonts::system(13), OV3::Palette::amber());
    phase->setObjectName(QStringLiteral("update-phase"));
    const auto showPhase = [phase, &instalator] {
        phase->setText(instalator.failure());
        phase->setVisible(instalator.phase() == UpdateInstaller::Phase::failed);
    };
    showPhase();
    // With phase as the context object the connection ends when the text block is destroyed, so
    // the captured pointer is not used after that. The direct call above is needed because the
    // connection alone shows nothing until the next signal.
    connect(&instalator, &UpdateInstaller::phaseChanged, phase, showPhase);
    body()->addWidget(phase);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* later = new OV3Button(
        QStringLiteral("Nie teraz"), std::nullopt, OV3ButtonStyleKind::ghostSmall(), false,
        [this] { close(); }, this);
    auto* download = new OV3Button(QStringLiteral("Pobierz i zainstaluj"), std::nullopt,
        OV3ButtonStyleKind::primary(OV3::Theme::settings), false, std::move(onDownload), this);
    download->setObjectName(QStringLiteral("update-download"));
    row->addWidget(later);
    row->addWidget(download);
    body()->addLayout(row);
}
