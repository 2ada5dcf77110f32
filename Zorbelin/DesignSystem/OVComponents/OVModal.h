#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class OV3SymbolButton;
class QLabel;

// The frame of the older sheets: a title bar (the title with an optional symbol, the
// caller's extra controls, a close button when there is a close action), a divider and the
// content, all in a panel of exactly the given size. The sheet that shows it supplies the
// window and its background.
class OVModal : public QWidget
{
    Q_OBJECT
public:
    OVModal(const QString& title, std::optional<QString> icon, int width, int height,
        std::function<void()> onClose, QWidget* header, QWidget* content,
        QWidget* parent = nullptr);

    QString title() const { return title_; }
    // The symbol drawn before the title; none without an icon.
    QWidget* iconView() const { return icon_; }
    QLabel* titleLabel() const { return titleLabel_; }
    OV3SymbolButton* closeButton() const { return close_; }
    QWidget* divider() const { return divider_; }

private:
    QString title_;
    QWidget* icon_ = nullptr;
    QLabel* titleLabel_;
    OV3SymbolButton* close_ = nullptr;
    QWidget* divider_;
};
