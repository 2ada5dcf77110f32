#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "Views3/Screens/Shredder/ShredderScreenState.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class OV3Button;
class OV3ListCard;
class OV3Meter;
class OV3Reveal;
class RejectionBanner3;
class ResultBanner3;
class OV3TextBlock;
class QStackedLayout;
class QVBoxLayout;
class ScreenPage;
class SheetHost3;
class SheetRequests;
struct ScreenContext;

// The shredder: while a run goes on, its progress; with a queue, the header, the banners, the
// add-more bar and the list with the footer that asks for the confirmation; else the drop
// zone. Files dropped anywhere on it, or picked, are vetted and queued by its state; its
// controls only call that state's actions.
class ShredderScreen3 : public QWidget
{
    Q_OBJECT
public:
    // `sheets` shows the confirmation; without one the screen lays its own over itself.
    ShredderScreen3(
        ShredderScreenState::Services services, SheetHost3* sheets, QWidget* parent = nullptr);
    ~ShredderScreen3() override;

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    ShredderScreenState& state() const { return *state_; }
    // The clock the drop frame and the drop zone fade on, the banners come and go on and the
    // rows ease in and out on; tests set one of their own.
    void setMotionClock(const OV3Transition::Clock& clock);
    // How far the frame over the queue (0 while hidden) and the drop zone's tint show.
    qreal dropFrameOpacity() const;
    qreal dropZoneTint() const;
    SheetHost3* sheets() const { return sheets_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeShredding();
    QWidget* makeQueue();
    QWidget* makeEmpty();
    void refresh();
    void refreshProgress();
    void followQueue(bool eased);
    void focusNear(OV3Reveal* leaving);
    void followBanners();
    OV3Reveal* makeRow(const ShredItemPtr& item);
    void placeDropFrame();
    void showDropTargeting();
    // Tab follows the reading order, also through banners and rows made after the rest.
    void orderTabs();

    ShredderScreenState* state_;
    QPointer<SheetHost3> sheets_;
    std::unique_ptr<SheetRequests> sheetRequests_;

    QStackedLayout* layouts_ = nullptr;
    QWidget* shreddingPage_ = nullptr;
    ScreenPage* queuePage_ = nullptr;
    ScreenPage* emptyPage_ = nullptr;

    OV3TextBlock* progressLine_ = nullptr;
    OV3Meter* progressBar_ = nullptr;
    OV3TextBlock* currentPath_ = nullptr;

    // The banners, moved into whichever of the queue and empty layouts shows.
    QWidget* banners_ = nullptr;
    QVBoxLayout* queueBannerSlot_ = nullptr;
    QVBoxLayout* emptyBannerSlot_ = nullptr;
    OV3Reveal* rejectionReveal_ = nullptr;
    RejectionBanner3* rejectionBanner_ = nullptr;
    OV3Reveal* resultReveal_ = nullptr;
    ResultBanner3* resultBanner_ = nullptr;
    // Empty for the system clock.
    OV3Transition::Clock motionClock_;

    OV3Button* addMore_ = nullptr;
    OV3Button* clearList_ = nullptr;
    OV3Button* pick_ = nullptr;
    OV3Button* selectAll_ = nullptr;
    OV3Button* unselectAll_ = nullptr;
    // One reveal per row in the card's order, rows on their way out among them.
    OV3ListCard* card_ = nullptr;
    QList<OV3Reveal*> rows_;
    QWidget* dropFrame_ = nullptr;
    QWidget* dropZone_ = nullptr;
    // How far the drop frame and the drop zone's tint have come in, 0 to 1.
    OV3Transition dropFade_;
    OV3TextBlock* footerHeadline_ = nullptr;
    OV3Button* shredButton_ = nullptr;
};
