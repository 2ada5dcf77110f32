#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>

class AppState;
class MainWindowState;
class QMenu;
class QAbstractButton;

// The 52-point strip at the top of the main window: the window buttons and the sidebar
// toggle with the context link on the left, the brand in the centre. An empty part of the
// bar moves the window; its context menu holds the application's commands.
class TitleBar3 : public QWidget
{
    Q_OBJECT
public:
    TitleBar3(MainWindowState& window, QWidget* parent = nullptr);

    QString brandAccessibleName() const;
    bool showsPreviewBadge() const;
    // The context link's title, empty when there is none.
    QString backLinkTitle() const;
    void activateBackLink();
    QMenu* commandsMenu() const { return menu_; }
    // The preview badge's hover help: its title, a line break, its message.
    QString badgeTooltip() const;

Q_SIGNALS:
    void closeRequested();
    void minimiseRequested();
    void zoomRequested();
    void aboutRequested();
    void helpRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Where the brand's parts lie, centred on the bar; the badge is empty on public builds.
    struct Brand {
        QRectF logo;
        QRectF name;
        QRectF badge;
    };
    Brand brandLayout() const;
    void refresh();

    MainWindowState& window_;
    AppState& app_;
    QAbstractButton* back_ = nullptr;
    QMenu* menu_ = nullptr;
};
