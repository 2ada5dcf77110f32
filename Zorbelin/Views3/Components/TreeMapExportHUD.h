#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "Models/TreeMapExportState.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

class OVButton;

// What the export's overlay shows in one phase.
struct TreeMapExportHUDContent {
    QString title;
    QString subtitle;
    // Thumbnails made out of all, when there are any to make.
    std::optional<std::pair<int, int>> progress;
    bool showsCancel = false;
    // After a failed write nothing else hides the overlay, so it offers its own way back.
    bool showsClose = false;
    // What stands above the texts: a turning spinner while work goes on, a mark once it has
    // ended, so a finished export never looks as if it were still running.
    enum class Symbol { spinner, done, failed };
    Symbol symbol = Symbol::spinner;

    static TreeMapExportHUDContent of(const TreeMapExportState::Phase& phase);
    bool operator==(const TreeMapExportHUDContent&) const = default;
};

// The tree-map export's overlay over the whole window: a dimmed backdrop that takes every
// click, and a card with a spinner, the phase's texts, the thumbnails' progress and its
// buttons. Shown while the export is active; Escape closes a failed export as its button does.
class TreeMapExportHUD : public QWidget
{
    Q_OBJECT
public:
    TreeMapExportHUD(TreeMapExportState& state, QWidget* parent);

    // The card in this widget's coordinates.
    QRectF cardRect() const;
    OV3Transition& fade() { return fade_; }
    OVButton* cancelButton() const { return cancel_; }
    OVButton* closeButton() const { return close_; }
    bool isSpinning() const { return spin_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Layout;
    Layout layout() const;
    void refresh();
    void activeChanged();
    void paintSpinner(QPainter& painter, const QRectF& rect) const;

    TreeMapExportState& state_;
    TreeMapExportHUDContent content_;
    OVButton* cancel_ = nullptr;
    OVButton* close_ = nullptr;
    OV3Transition fade_;
    QTimer spin_;
    int spinStep_ = 0;
    // The window behind the card, blurred once per showing instead of on every frame.
    QImage backdrop_;
};
