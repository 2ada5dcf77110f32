#pragma once

#include "Views3/Screens/Startup/AutoScreenState.h"

#include <QList>
#include <QWidget>

class AutoStartupRow;
class OV3Button;
class OV3InfoBox;
class OV3ListCard;
class OV3ScanProgress;
class OV3ScreenHead;
class OV3TextBlock;
class ScreenPage;
struct ScreenContext;

// The startup-items screen: the header with its rescan button, the notice on what startup
// items are, the loading card, the list of items with their switches or the empty-state box,
// and the footer with the counts. What it shows comes from its AutoScreenState; made anew
// for every visit, it lists the items again each time.
class AutoScreen3 : public QWidget
{
    Q_OBJECT
public:
    explicit AutoScreen3(AutoScreenState::Services services, QWidget* parent = nullptr);

    // The screen as the catalogue makes it, logging to the context's log.
    static QWidget* make(const ScreenContext& context, QWidget* parent);

    // Rows are built this many at a time: the first ones fill the screen, and each further
    // step is built as scrolling nears the end of those built, so a list of thousands
    // neither holds the main thread nor a widget per item it never shows.
    static constexpr int rowsPerStep = 40;

    AutoScreenState& state() const { return *state_; }
    ScreenPage* page() const { return page_; }
    // The rows built so far, in the items' order.
    QList<AutoStartupRow*> rows() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void refresh();
    void rebuildList();
    // The next step of rows while the list's end is within a screen of the view.
    void buildRowsInReach();

    AutoScreenState* state_;
    ScreenPage* page_ = nullptr;
    OV3ScreenHead* head_ = nullptr;
    OV3Button* rescan_ = nullptr;
    OV3InfoBox* intro_ = nullptr;
    OV3ScanProgress* loading_ = nullptr;
    OV3InfoBox* empty_ = nullptr;
    OV3ListCard* listCard_ = nullptr;
    QWidget* footer_ = nullptr;
    OV3TextBlock* footerSummary_ = nullptr;
    // Rows of state_->rows() built so far, from the first.
    qsizetype builtRows_ = 0;
};
