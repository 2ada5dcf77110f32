#include "Views3/Screens/Privacy/MiddleElidedLabel.h"

#include <QResizeEvent>

MiddleElidedLabel::MiddleElidedLabel(
    QString text, const OV3Font& font, const QColor& color, QWidget* parent)
    : QLabel(parent)
    , full_(std::move(text))
{
    setTextFormat(Qt::PlainText);
    setFont(font.font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
    // The layout gives it what is left of the line, never the width of the whole text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(full_);
}

void MiddleElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, width()));
}
