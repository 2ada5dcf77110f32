#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QWidget>

class QGraphicsOpacityEffect;

// Holds one view that comes and goes with motion: its space opens from nothing to its whole
// height, or closes back, while it fades, so what lies below moves with it. Coming from the
// top edge, the view slides down into its place as the space opens; in place, it stays put
// and the closing space cuts it off from below. Hidden once wholly gone.
class OV3Reveal : public QWidget
{
    Q_OBJECT
public:
    enum class Entry { fromTop, inPlace };

    // Starts gone; the reveal takes content as its child.
    OV3Reveal(QWidget* content, Entry entry, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    void setClock(const OV3Transition::Clock& clock);

    // Comes in or goes along the motion, from wherever it is now; at once under Reduce
    // Motion, or with a motion of no duration.
    void present(const OV3Animation& animation);
    void dismiss(const OV3Animation& animation);
    // Whether it is coming or there, rather than going or gone.
    bool isPresented() const { return motion_.target() > 0; }
    // How much of it shows, from 0 (gone) to 1 (all there), as the frame now drawn.
    qreal shown() const { return shown_; }
    // The opacity the content is drawn with.
    qreal opacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // Wholly gone after a dismissal.
    void gone();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow(const OV3Animation& animation, qreal target);
    void showFrame();
    int fullHeight(int width) const;
    void placeContent();

    QWidget* content_;
    Entry entry_;
    OV3Transition motion_;
    qreal shown_ = 0;
    QGraphicsOpacityEffect* fade_;
};
