#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// Shows the window's sheets over its content, one at a time: a sheet due while another is
// shown waits until that one closes. Escape closes the sheet on screen through its own
// dismissal, so the state that asked for it is cleared. A sheet is modal: the keyboard focus
// stays inside it (Tab goes round its controls), Return presses the button that has the focus
// or else the sheet's default, and the focus goes back where it was once the last sheet closes.
class SheetHost3 : public QWidget
{
    Q_OBJECT
public:
    explicit SheetHost3(QWidget* parent = nullptr);
    ~SheetHost3() override;

    // Asks for the sheet of `slot`; a slot already on screen gets its content built anew.
    void request(
        const QString& slot, std::function<QWidget*()> build, std::function<void()> dismiss);
    // The slot's sheet is no longer due: it goes away, or stops waiting.
    void withdraw(const QString& slot);

    QString currentSlot() const;
    QWidget* currentSheet() const { return sheet_; }
    bool isWaiting(const QString& slot) const;
    void dismissCurrent();
    // A bar at the top of the window (the title bar) that sheets stay below, however tall
    // they grow; a sheet taller than the room left is given that room.
    void keepClearOf(QWidget* bar);
    // The room a sheet is placed in, in this widget's coordinates.
    QRect room() const;

Q_SIGNALS:
    void sheetShown(const QString& slot);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QString slot;
        std::function<QWidget*()> build;
        std::function<void()> dismiss;
    };

    void showFront();
    void place();
    // The sheet's controls that Tab reaches, in their focus order.
    QList<QWidget*> focusables() const;
    void focusSheet();
    void keepFocusInside(QWidget* now);

    std::vector<Entry> entries_;
    QPointer<QWidget> sheet_;
    // Where the focus was before the first sheet came.
    QPointer<QWidget> returnFocus_;
    // The control the mouse last pressed while no sheet was up, since the last key: a sheet
    // opened by a click gives the focus back to it, as one opened from the keyboard does to
    // the control the keyboard was on.
    QPointer<QWidget> clicked_;
    QPointer<QWidget> bar_;
};
