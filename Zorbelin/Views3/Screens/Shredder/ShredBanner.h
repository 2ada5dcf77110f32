#pragma once

#include <QWidget>

#include <functional>

class OV3SymbolButton;
class OV3TextBlock;

// The shredder's one-line notice: a symbol, a bold title over a wrapping line, and a close
// control at the trailing end, on the surface its kind asks for. The two banners differ only
// in what they say and in that surface.
class ShredBanner : public QWidget
{
    Q_OBJECT
public:
    enum class Surface { warning, glass };

    ShredBanner(Surface surface, const QString& symbol, const QColor& symbolColor,
        const QString& title, const QString& detail, std::function<void()> onDismiss,
        QWidget* parent = nullptr);

    OV3TextBlock* titleText() const { return title_; }
    OV3TextBlock* detailText() const { return detail_; }
    OV3SymbolButton* closeButton() const { return close_; }

private:
    OV3TextBlock* title_ = nullptr;
    OV3TextBlock* detail_ = nullptr;
    OV3SymbolButton* close_ = nullptr;
};
