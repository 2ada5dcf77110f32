#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class OV3TextBlock;
class SymbolGlyph;

// The label on a card that says whether the card's application list opens or closes: white
// text, with an optional symbol, on a blue-to-indigo capsule. Not a button of its own: the
// whole card it sits on is the button.
class AppListPill : public QWidget
{
    Q_OBJECT
public:
    struct Look {
        qreal textSize;
        QMargins insets;
        // The symbols while the list is closed and open; none draws text alone.
        std::optional<std::pair<QString, QString>> symbols;
        bool shadow = false;
    };
    static Look small();
    static Look withSymbol();

    explicit AppListPill(Look look, QWidget* parent = nullptr);

    void setOpen(bool open);
    bool isOpen() const { return open_; }
    QString text() const;
    // The symbol shown, empty without one.
    QString symbol() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    bool open_ = false;
    SymbolGlyph* glyph_ = nullptr;
    OV3TextBlock* text_;
};
