/*
 * Declares the widgets from which the junk screen is put together. A derived card adds its content
 * to GlassCard's contentLayout() and leaves the painting to the base, whereas the small fixed-size
 * widgets override both sizeHint() and paintEvent(). Pointers to labels and layouts are plain
 * because Qt's parent-child tree owns and deletes them. What may change after construction goes
 * through setters, except in Check, which asks its functions each time.
 */
#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// Plain painted stand-ins for the design-system pieces the junk screen uses that are not in
// the tree yet. Each takes the arguments of the piece it stands for, so the screen switches
// to the real one by changing a name in JunkComponents.h.
namespace JunkStandIn
{

// A rounded card with the glass fill and a hairline.
class GlassCard : public QWidget
{
    Q_OBJECT
public:
    explicit GlassCard(
        qreal radius, std::optional<qreal> padding = std::nullopt, QWidget* parent = nullptr);
    // The layout belongs to the card: add to it or change its margins, but do not delete it.
    QVBoxLayout* contentLayout() const { return layout_; }
    void setBorder(const QColor& color, qreal width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    QVBoxLayout* layout_;
    // While this is empty, the card draws the palette's line at width 1 and borderWidth_ has no
    // effect.
    std::optional<QColor> border_;
    qreal borderWidth_ = 1;
};

class ListCard : public GlassCard
{
    Q_OBJECT
public:
    explicit ListCard(QWidget* parent = nullptr);
    void addRow(QWidget* row);
};

// One line of a list: a title, an optional wrapping detail, and optional widgets before and after
// them. Either widget may be null; one that is given becomes a child of the row.
class Row : public QWidget
{
    Q_OBJECT
public:
    Row(const QString& title, std::optional<QString> detail, bool showsDivider, QWidget* leading,
        QWidget* end, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool showsDivider_;
    bool hovered_ = false;
};

class ScreenHead : public QWidget
{
    Q_OBJECT
public:
    ScreenHead(const QString& eyebrow, const QString& title, const QString& subtitle,
        QWidget* parent = nullptr);
    void setSubtitle(const QString& subtitle);
    QString subtitle() const;

private:
    // Kept because setSubtitle() changes it later; the other two labels are fixed once built.
    QLabel* subtitle_;
};

enum class InfoTone { info, warn, bad };

class InfoBox : public GlassCard
{
    Q_OBJECT
public:
    InfoBox(const QString& title, const QString& message, InfoTone tone, QWidget* parent = nullptr);
};

class FooterBar : public GlassCard
{
    Q_OBJECT
public:
    explicit FooterBar(QWidget* parent = nullptr);
    QHBoxLayout* row() const { return row_; }

private:
    QHBoxLayout* row_;
};

// The scanning card: status, one metric, the current path and a sweeping bar.
class ScanProgress : public GlassCard
{
    Q_OBJECT
public:
    ScanProgress(const QString& status, const QColor& accent, const QString& symbol,
        QWidget* parent = nullptr);
    void setValues(const QString& metricIcon, const QString& metricValue, const QColor& tint,
        std::optional<QString> currentPath);
    QString metricValue() const;
    // Empty when the last setValues() call brought no path.
    QString shownPath() const;

private:
    QLabel* metric_;
    QLabel* path_;
};

class Icon3D : public QWidget
{
    Q_OBJECT
public:
    Icon3D(OV3::IconStyle style, qreal size, const QString& systemImage, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OV3::IconStyle style_;
    qreal size_;
    QString systemImage_;
};

// Selects the ink and background pair in Badge::paintEvent(), where a kind other than warn gets
// the high pair.
enum class BadgeKind { warn, impactHigh };

class Badge : public QWidget
{
    Q_OBJECT
public:
    Badge(const QString& text, BadgeKind kind, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    BadgeKind kind_;
};

class SizeLabel : public QWidget
{
    Q_OBJECT
public:
    SizeLabel(const QString& size, std::optional<QString> sub, QWidget* parent = nullptr);
    QString size() const { return size_; }
    std::optional<QString> sub() const { return sub_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString size_;
    std::optional<QString> sub_;
};

// A check box reading and writing through the caller's functions.
class Check : public QWidget
{
    Q_OBJECT
public:
    // The functions are stored for the widget's lifetime and get runs on every paint, so whatever
    // they capture must live at least as long. A state changed elsewhere shows at the next
    // repaint, so its owner should call update().
    Check(std::function<bool()> get, std::function<void(bool)> set, const QString& label,
        QWidget* parent = nullptr);
    bool isOn() const { return get_(); }
    void click();
    // Larger than the 20 by 20 box drawn in its centre, and the whole area takes clicks.
    QSize sizeHint() const override { return { 44, 36 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<bool()> get_;
    std::function<void(bool)> set_;
};

} // namespace JunkStandIn
