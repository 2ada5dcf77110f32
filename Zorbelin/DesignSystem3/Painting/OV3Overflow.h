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
    // Repaints the part of the component at rect, in the owner's coordinates.
    void update(const QRect& rect);
    void setMargins(QMargins margins);
    // Where the layer lives: by default the owner's parent, which cuts the component off at
    // its own edges. A component placed at the edge of a tight container (a tile at a grid's
    // side) names an ancestor with room round it; the layer then follows the owner's place in
    // it, and lies under the container.
    void setHost(QWidget* host);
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
    QWidget* layerParent() const;

    QWidget* owner_;
    QMargins margins_;
    Paint paint_;
    QPointer<QWidget> layer_;
    QPointer<QWidget> host_;
    // The owner's ancestors below the host, watched since their moves move the owner there.
    QList<QPointer<QWidget>> between_;
};

// Names the host (see setHost) of the layer a component paints beyond its rectangle with, for
// a component that has one.
void ov3HostOverflow(QWidget* owner, QWidget* host);
