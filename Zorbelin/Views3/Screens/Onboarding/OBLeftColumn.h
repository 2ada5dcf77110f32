#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QList>
#include <QWidget>

// The decorative half of the onboarding card: what the application does, as a cloud of
// module pills, over a deep gradient with the brand orb rising from the bottom edge.
class OBLeftColumn : public QWidget
{
    Q_OBJECT
public:
    struct OBPill {
        OV3::IconStyle style;
        QString symbol;
        QString label;
    };
    static const QList<OBPill>& pills();

    // The card's corner radius, so the column's outer corners follow the card.
    explicit OBLeftColumn(double cornerRadius, QWidget* parent = nullptr);

    QWidget* pillCloud() const { return cloud_; }
    // Where the orb is drawn: the centre of its sphere and its tilt in degrees.
    QPointF orbCentre() const;
    static constexpr double orbSize = 240;
    static constexpr double orbTilt = -9;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cornerRadius_;
    QWidget* cloud_;
};
