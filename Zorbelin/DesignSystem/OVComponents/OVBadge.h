#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// A capsule label of the older generation with an optional leading symbol, tinted by the
// caller: white on the full tint (solid) or the tint on a faint wash of itself (soft).
class OVBadge : public QWidget
{
    Q_OBJECT
public:
    enum class Tone { solid, soft };

    OVBadge(std::optional<QString> icon, const QString& label, const QColor& tint, Tone tone,
        QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF contentSize() const;

    std::optional<QString> icon_;
    QString label_;
    QColor tint_;
    Tone tone_;
};
