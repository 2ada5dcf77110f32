#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QLabel>

// A name or path on one line, shortened in the middle when it does not fit, so its
// beginning and its end stay readable. Plain text only.
class MiddleElidedLabel : public QLabel
{
    Q_OBJECT
public:
    MiddleElidedLabel(
        QString text, const OV3Font& font, const QColor& color, QWidget* parent = nullptr);

    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString full_;
};
