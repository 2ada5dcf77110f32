#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPainter;

// Lets a component paint beyond its own rectangle (shadows, glows, lifts) while its
// geometry, size hint and input stay those of its body. A transparent sibling, grown by the
// margins and stacked just under the owner, follows the owner's geometry and visibility and
// paints the whole component; the owner paints nothing itself while that layer is there.
class OV3Overflow : public QObject
{
    Q_OBJECT
public:
    // Paints the component with its body at bodyRect (in the painter's coordinates).
    using Paint = std::function<void(QPainter&, const QRectF& bodyRect)>;

    OV3Overflow(QWidget* owner, QMargins margins, Paint paint);
    ~OV3Overflow() override;

    // Whether the layer paints the component; false for an owner without a parent.
    bool isActive() const { return !layer_.isNull(); }
    // Repaints the component wherever it is painted.
    void update();
    void setMargins(QMargins margins);
    QMargins margins() const { return margins_; }
    // For the owner's paint event: paints the component in place when no layer does.
    void paintInOwner(QPainter& painter);
    QWidget* layer() const { return layer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Layer;
    void attach();
    void follow();

    QWidget* owner_;
    QMargins margins_;
    Paint paint_;
    QPointer<QWidget> layer_;
};
