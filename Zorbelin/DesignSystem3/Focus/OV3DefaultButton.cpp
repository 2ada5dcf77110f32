#include "DesignSystem3/Focus/OV3DefaultButton.h"

#include "DesignSystem3/Controls/OV3Button.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVariant>

namespace
{

constexpr char kDefaultProperty[] = "ov3Default";
constexpr char kKeptFromReturnProperty[] = "ov3KeptFromReturn";

QList<OV3Button*> buttonsShown(const QWidget& scope)
{
    QList<OV3Button*> found = scope.findChildren<OV3Button*>();
    // What a scaled view shows lives in its scene, outside the widget tree.
    for (const QGraphicsView* view : scope.findChildren<QGraphicsView*>()) {
        if (!view->isVisible() || !view->scene())
            continue;
        for (QGraphicsItem* item : view->scene()->items())
            if (auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item);
                proxy && proxy->widget())
                found += proxy->widget()->findChildren<OV3Button*>();
    }
    return found;
}

// A permanent destruction is confirmed by a click or by Space on its button, never by Return.
bool isKeptFromReturn(const QAbstractButton& button)
{
    return button.property(kKeptFromReturnProperty).toBool();
}

} // namespace

namespace OV3DefaultButton
{

void set(OV3Button& button, bool isDefault)
{
    button.setProperty(kDefaultProperty, isDefault);
}

void keepFromReturn(QAbstractButton& button)
{
    button.setProperty(kKeptFromReturnProperty, true);
}

OV3Button* in(const QWidget& scope)
{
    OV3Button* primary = nullptr;
    int primaries = 0;
    for (OV3Button* button : buttonsShown(scope)) {
        if (!button->isVisible())
            continue;
        const QVariant told = button->property(kDefaultProperty);
        if (told.isValid() && told.toBool())
            return button;
        if (button->kind().kind == OV3ButtonStyleKind::Case::primary && !told.isValid()) {
            primary = button;
            ++primaries;
        }
    }
    return primaries == 1 ? primary : nullptr;
}

bool press(const QWidget& scope)
{
    OV3Button* button = in(scope);
    if (!button)
        return false;
    if (button->isEnabled())
        button->click();
    return true;
}

bool pressOnReturn(const QWidget& scope, QWidget* focused)
{
    auto* button = qobject_cast<QAbstractButton*>(focused);
    // What Return would do to a check box or a switch is Space's.
    if (!button || button->isCheckable() || !button->isVisible())
        return press(scope);
    if (button->isEnabled() && !isKeptFromReturn(*button))
        button->click();
    return true;
}

} // namespace OV3DefaultButton
