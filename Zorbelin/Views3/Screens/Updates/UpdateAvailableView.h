#pragma once

#include "DesignSystem3/Surfaces/OV3SheetPanel.h"
#include "Models/AppUpdateInfo.h"

#include <QStringList>

#include <functional>

class OV3Button;
class OV3TextBlock;
class QAbstractButton;
class QScrollArea;
class UpdateInstaller;

// The update sheet, 560 by 600 points: the offered and the running version, the notes that
// came with the offer, how the installation goes, and a footer that follows the update
// installer's phase. The sheet starts nothing itself: the download goes through
// `onDownload`, so the shell decides what is downloaded, and closing the sheet leaves a
// download running.
class UpdateAvailableView : public OV3SheetPanel
{
    Q_OBJECT
public:
    static constexpr QSize fixedSize { 560, 600 };
    // Notes of up to this many lines are shown a ticked row per line; longer ones as one
    // text.
    static constexpr qsizetype tickedLines = 20;

    UpdateAvailableView(const AppUpdateInfo& update, std::function<void()> onDownload,
        UpdateInstaller& instalator, std::function<void()> onClose, QWidget* parent = nullptr);

    // The notes split at every kind of line break, each line trimmed of spaces and tabs,
    // the empty ones left out; nothing else about a line changes.
    static QStringList releaseLines(const QString& releaseNotes);
    // "Pobieram… 99 %": the progress cut to a whole per cent.
    static QString progressText(double progress);

    QScrollArea* scrollArea() const { return scroll_; }
    QAbstractButton* closeButton() const { return close_; }
    // The progress or opening line, and a failure's text.
    OV3TextBlock* footerText() const { return status_; }
    OV3TextBlock* failureText() const { return failure_; }
    OV3Button* laterButton() const { return later_; }
    OV3Button* downloadButton() const { return download_; }
    OV3Button* cancelButton() const { return cancel_; }
    OV3Button* retryButton() const { return retry_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content(const AppUpdateInfo& update);
    QWidget* footer(const AppUpdateInfo& update, const std::function<void()>& onDownload);
    void showPhase();

    UpdateInstaller& instalator_;
    std::function<void()> onClose_;
    QScrollArea* scroll_ = nullptr;
    QAbstractButton* close_ = nullptr;
    OV3TextBlock* status_ = nullptr;
    OV3TextBlock* failure_ = nullptr;
    OV3Button* later_ = nullptr;
    OV3Button* download_ = nullptr;
    OV3Button* cancel_ = nullptr;
    OV3Button* retry_ = nullptr;
};
