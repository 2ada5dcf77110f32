#pragma once

#include <QAbstractButton>

// The guide's two buttons in the system's own dark look, not the application's: the guide
// sits beside System Settings and should read as part of it.

// A filled accent button with a symbol before its title, at the large control size.
class GuideProminentButton : public QAbstractButton
{
    Q_OBJECT
public:
    GuideProminentButton(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString symbol_;
    bool hovered_ = false;
};

// A small round button carrying one symbol.
class GuideRoundButton : public QAbstractButton
{
    Q_OBJECT
public:
    GuideRoundButton(
        const QString& symbol, const QString& accessibleName, QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 26, 26 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};
