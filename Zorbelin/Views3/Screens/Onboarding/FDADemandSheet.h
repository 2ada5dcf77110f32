#pragma once

#include <QWidget>

#include <functional>

class AppState;
class QAbstractButton;

// The main window's sheet asking for Full Disk Access: what macOS hides from us without
// it, the three steps of granting it, and the choice to start them or go on without.
class FDADemandSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sheetWidth = 520;

    FDADemandSheet(AppState& app, std::function<void()> onClose, QWidget* parent = nullptr);

    QAbstractButton* grantButton() const { return grant_; }
    QAbstractButton* laterButton() const { return later_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* stepRow(const QString& number, const QString& text, QWidget* parent);

    QAbstractButton* grant_ = nullptr;
    QAbstractButton* later_ = nullptr;
};
