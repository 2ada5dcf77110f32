#pragma once

#include <QWidget>

// The panel a modal sheet sits on: the window's deepest fill in a rectangle of 16-pt
// rounded corners, outlined by the glass hairline. Sheets derive from it and lay their
// content on it.
class OV3SheetPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 16;

    explicit OV3SheetPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
