#pragma once

#include "DesignSystem3/Theme/OV3Theme.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

// Plain stand-ins for the design system's push button and check box until those land; each
// takes the arguments its component will, so swapping is a rename per use.

struct ObButtonKind {
    bool primary = false;
    OV3::Theme theme = OV3::Theme::smart;

    static ObButtonKind filled(OV3::Theme theme) { return { true, theme }; }
    static ObButtonKind dark() { return { false, OV3::Theme::smart }; }
};

// A push button: a symbol and a title on the kind's fill; disabled it fades and runs nothing.
class ObButton : public QAbstractButton
{
    Q_OBJECT
public:
    ObButton(const QString& title, std::optional<QString> systemImage, ObButtonKind kind,
        bool fullWidth, std::function<void()> action, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> systemImage_;
    ObButtonKind kind_;
};

// A check box in a 44 × 36 hit area bound to a value its owner keeps; the label is its
// accessible name, never shown.
class ObCheck : public QAbstractButton
{
    Q_OBJECT
public:
    ObCheck(std::function<bool()> get, std::function<void(bool)> set, const QString& label,
        QWidget* parent = nullptr);

    bool isOn() const { return get_(); }
    QSize sizeHint() const override { return { 44, 36 }; }

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool()> get_;
    std::function<void(bool)> set_;
};
