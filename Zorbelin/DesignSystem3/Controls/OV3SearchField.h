#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"

#include <QMargins>

#include <optional>

class OV3SymbolButton;
class QHBoxLayout;
class QLineEdit;

// A one-line search field on a glass card: the magnifying glass, the text, and a clear
// button while anything (spaces too) is typed. The owner keeps the text: the field tells it
// of each edit and is told the text back.
class OV3SearchField : public OV3GlassCard
{
    Q_OBJECT
public:
    // The field's measures; the defaults are the compact field over a list in a column.
    struct Measures {
        qreal radius = 12;
        QMargins padding { 13, 9, 13, 9 };
        int spacing = 8;
        qreal glassPoints = 12;
        qreal textPoints = 13;
        qreal clearPoints = 12;
        // The corner the focus ring's outer edge follows; by default the ring keeps the card's
        // radius along its middle.
        std::optional<qreal> ringRadius;
    };

    OV3SearchField(const QString& placeholder, const QString& clearTooltip,
        const Measures& measures, QWidget* parent = nullptr);
    OV3SearchField(
        const QString& placeholder, const QString& clearTooltip, QWidget* parent = nullptr)
        : OV3SearchField(placeholder, clearTooltip, Measures(), parent)
    {
    }

    QLineEdit* field() const { return field_; }
    OV3SymbolButton* clearButton() const { return clear_; }
    void setText(const QString& text);
    // Between the text and the clear button, such as a count of what the search found.
    void addTrailing(QWidget* widget);

Q_SIGNALS:
    void edited(const QString& text);

private:
    QHBoxLayout* row_;
    QLineEdit* field_;
    OV3SymbolButton* clear_;
};
