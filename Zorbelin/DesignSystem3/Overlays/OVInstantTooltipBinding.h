#pragma once

#include "DesignSystem3/Overlays/OVInstantTooltipSource.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

// Gives a widget a hover tooltip: feeds its source the pointer and the widget's frame in its
// window's coordinates, finds the window's host, and takes the bubble away when the widget is
// hidden or destroyed. Lives as a child of the widget.
class OVInstantTooltipBinding : public QObject
{
    Q_OBJECT
public:
    OVInstantTooltipBinding(QWidget* source, QString title, std::optional<QString> message,
        double preferredWidth,
        std::shared_ptr<OV3Scheduler> scheduler = OV3Scheduler::mainThread());

    void setTexts(QString title, std::optional<QString> message);
    const OVInstantTooltipSource& source() const { return source_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();
    void reportFrame();

    QWidget* widget_;
    OVInstantTooltipSource source_;
    std::vector<QPointer<QWidget>> watched_;
};

// Attaches a tooltip to a widget; the binding goes with the widget.
OVInstantTooltipBinding* ovInstantTooltip(
    QWidget* source, const QString& title, const std::optional<QString>& message, double width);
