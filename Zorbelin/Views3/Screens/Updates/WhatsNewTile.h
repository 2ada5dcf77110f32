#pragma once

#include "Services/Updates/WhatsNewContent.h"

#include <QColor>
#include <QWidget>

// The colour an item's tint kind stands for: the system blue, or one of the older tokens.
QColor whatsNewTintColor(WhatsNewTint tint);

// One item of the release notes: its tinted icon square, the title and the wrapping detail
// on a faint rounded card.
class WhatsNewTile : public QWidget
{
    Q_OBJECT
public:
    explicit WhatsNewTile(const WhatsNewItem& item, QWidget* parent = nullptr);

    const QUuid& itemId() const { return id_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QUuid id_;
};
