#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

// A button that is only its text: no bezel, a pointing hand, the text a little brighter
// while pressed.
class TextLinkButton : public QAbstractButton
{
    Q_OBJECT
public:
    TextLinkButton(
        const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};
