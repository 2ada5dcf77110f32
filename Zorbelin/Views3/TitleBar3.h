#pragma once

#include "Views3/WindowControlsBar.h"

#include <QRectF>

#include <functional>

class AppState;
class MainWindowState;
class OV3Badge;
class OV3BrandLogo;
class OVInstantTooltipBinding;
class OV3Menu;
class QAbstractButton;

// The 52-point strip at the top of the main window: the window buttons and the sidebar
// toggle with the context link on the left, the brand in the centre. An empty part of the
// bar moves the window; its context menu holds the application's commands.
class TitleBar3 : public WindowControlsBar
{
    Q_OBJECT
public:
    TitleBar3(MainWindowState& window, QWidget* parent = nullptr);

    QString brandAccessibleName() const;
    bool showsPreviewBadge() const;
    // The context link's title, empty when there is none.
    QString backLinkTitle() const;
    void activateBackLink();
    OV3Menu* commandsMenu() const { return menu_; }
    QAbstractButton* sidebarToggle() const { return toggle_; }
    OV3BrandLogo* logo() const { return logo_; }
    // The preview badge, hidden on public builds.
    OV3Badge* previewBadge() const { return badge_; }
    // The hover help of the toggle and of the badge.
    OVInstantTooltipBinding* toggleTooltip() const { return toggleTooltip_; }
    OVInstantTooltipBinding* badgeTooltip() const { return badgeTooltip_; }

Q_SIGNALS:
    void aboutRequested();
    void helpRequested();
    void quitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Where the brand's parts lie, centred on the bar; the badge is empty on public builds.
    struct Brand {
        QRectF logo;
        QRectF name;
        QRectF badge;
    };
    Brand brandLayout() const;
    void placeBrand();
    void refresh();

    MainWindowState& window_;
    AppState& app_;
    QAbstractButton* toggle_ = nullptr;
    QAbstractButton* back_ = nullptr;
    OV3BrandLogo* logo_ = nullptr;
    OV3Badge* badge_ = nullptr;
    OVInstantTooltipBinding* toggleTooltip_ = nullptr;
    OVInstantTooltipBinding* badgeTooltip_ = nullptr;
    OV3Menu* menu_ = nullptr;
};
