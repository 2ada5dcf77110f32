#pragma once

#include <QWidget>

// The focus ring of a text field that sits inside a box of its own (a filled card, a search
// bar): the field draws no frame, so the box carries the ring, just inside its edge, while the
// field has the keyboard focus. A transparent layer over the box, which input passes through.
class OV3FieldRing : public QWidget
{
    Q_OBJECT
public:
    // Lives as long as the box; radius is the box's corner radius.
    static OV3FieldRing* around(QWidget* box, QWidget* field, qreal radius);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    OV3FieldRing(QWidget* box, QWidget* field, qreal radius);

    QWidget* field_;
    qreal radius_;
};
