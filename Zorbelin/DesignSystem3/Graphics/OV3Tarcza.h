#pragma once

#include "DesignSystem3/Graphics/StanTarczy.h"
#include "DesignSystem3/Motion/OV3Transition.h"

#include <QImage>
#include <QWidget>

#include <optional>

class OV3FrameTimer;

// The large shield at the head of the protection screen: a glowing, gently floating shield
// in the colours of the check's state with a white symbol; while the check runs, a scanner
// arc turns around it and ripples spread out. Every motion is a function of the clock, so a
// frame at any moment can be drawn exactly; the loops run only while the shield is shown.
class OV3Tarcza : public QWidget
{
    Q_OBJECT
public:
    using Clock = OV3Transition::Clock;

    OV3Tarcza(StanTarczy stan, qreal rozmiar, QWidget* parent = nullptr);

    void setStan(StanTarczy stan);
    StanTarczy stan() const { return stan_; }
    // The shield's size in points; the widget's fixed size follows.
    void setRozmiar(qreal rozmiar);
    qreal rozmiar() const { return rozmiar_; }
    void setClock(Clock clock);

    QSize sizeHint() const override;

    // The drawn values at this moment, for tests and the painting alike.
    struct Frame {
        // Colours after the state change's spring (light, middle, dark).
        std::array<QColor, 3> kolory;
        double glowScale = 0.94;
        // The shield's lift in points (0 or up to −6).
        double lift = 0;
        // 0 hidden … 1 shown, for the ripples and the arc together.
        double scanLayers = 0;
        // Each ripple's scale and opacity.
        std::array<double, 3> rippleScale {};
        std::array<double, 3> rippleOpacity {};
        // The scanner arc's turn in degrees, clockwise.
        double arcTurn = 0;
        // The symbol on its way in, and the one on its way out (if a change is under way).
        QString symbol;
        double symbolScale = 1;
        double symbolOpacity = 1;
        // The one-time swell when a result arrives or goes away (1 at rest).
        double bounce = 1;
        std::optional<QString> leavingSymbol;
        double leavingScale = 0.4;
        double leavingOpacity = 0;
        bool operator==(const Frame&) const = default;
    };
    Frame frame() const;
    // Whether the flags that start the loops have been set (on the turn after first showing).
    bool loopsStarted() const { return started_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the shield's group is drawn from; the float only moves it and the breath only
    // scales the glow, so at rest both are drawn once and reused.
    struct Look {
        std::array<QColor, 3> kolory;
        QString symbol;
        double symbolScale = 1;
        double symbolOpacity = 1;
        std::optional<QString> leavingSymbol;
        double leavingScale = 0;
        double leavingOpacity = 0;
        qreal rozmiar = 0;
        qreal pixelRatio = 1;
        bool operator==(const Look&) const = default;
    };
    struct GlowLook {
        QColor middle;
        qreal rozmiar = 0;
        qreal pixelRatio = 1;
        bool operator==(const GlowLook&) const = default;
    };

    bool ruch() const;
    bool moves() const;
    double springAt(qint64 since) const;
    Frame asSeen(Frame frame) const;
    static QImage renderGroup(const Look& look);

    StanTarczy stan_;
    StanTarczy previous_;
    qreal rozmiar_;
    Clock clock_;
    // When the state last changed, when the loops' flags were set, and when the current run of
    // the scanning layers and of the float began (a layer that appears later starts its loop
    // when it appears).
    std::optional<qint64> changed_;
    std::optional<qint64> started_;
    qint64 scanSince_ = 0;
    qint64 floatSince_ = 0;
    std::optional<qint64> bounceSince_;
    OV3FrameTimer* frames_;
    std::optional<Look> groupLook_;
    QImage group_;
    std::optional<GlowLook> glowLook_;
    QImage glow_;
};
