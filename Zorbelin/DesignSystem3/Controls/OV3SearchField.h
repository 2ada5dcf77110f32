#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"

class OV3SymbolButton;
class QLineEdit;

// A one-line search field on a glass card: the magnifying glass, the text, and a clear
// button while anything (spaces too) is typed. The owner keeps the text: the field tells it
// of each edit and is told the text back.
class OV3SearchField : public OV3GlassCard
{
    Q_OBJECT
public:
    OV3SearchField(
        const QString& placeholder, const QString& clearTooltip, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    OV3SymbolButton* clearButton() const { return clear_; }
    void setText(const QString& text);

Q_SIGNALS:
    void edited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    OV3SymbolButton* clear_;
};
