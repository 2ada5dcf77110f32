#pragma once

#include <QComboBox>

// A menu button of the dark appearance that picks one of its entries, with the focus ring
// of the design system while it has the keyboard.
class OV3MenuPicker : public QComboBox
{
    Q_OBJECT
public:
    explicit OV3MenuPicker(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
