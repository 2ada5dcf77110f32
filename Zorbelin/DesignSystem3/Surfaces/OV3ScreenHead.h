#pragma once

#include <QWidget>

#include <optional>

class OV3BrandLogo;
class OV3TextBlock;

// The header at the top of a screen: the brand logo when asked for, an upper-case eyebrow,
// the title and a wrapping subtitle. The screen supplies the side margins.
class OV3ScreenHead : public QWidget
{
    Q_OBJECT
public:
    OV3ScreenHead(std::optional<QString> eyebrow, const QString& title,
        std::optional<QString> subtitle, bool showsBrandLogo, QWidget* parent = nullptr);

    OV3TextBlock* eyebrowText() const { return eyebrow_; }
    OV3TextBlock* titleText() const { return title_; }
    OV3TextBlock* subtitleText() const { return subtitle_; }
    OV3BrandLogo* logo() const { return logo_; }

private:
    OV3TextBlock* eyebrow_ = nullptr;
    OV3TextBlock* title_;
    OV3TextBlock* subtitle_ = nullptr;
    OV3BrandLogo* logo_ = nullptr;
};
