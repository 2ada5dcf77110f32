/*
 * Wraps a given content widget in a parentless, frameless tool window and stretches it over the
 * whole window at each resize. Escape goes to onCancel, other keys to QWidget.
 */
#include "Views3/Screens/Onboarding/PermissionGuidePanel.h"

#include <QKeyEvent>

PermissionGuidePanel::PermissionGuidePanel(QWidget* content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , content_(content)
{
    setWindowTitle(QStringLiteral("Zorbelin - Pełny dostęp do dysku"));
    setObjectName(QStringLiteral("OrveluneFullDiskAccessGuide"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The panel now owns the content. Changing the parent hides a widget, hence the show() after
    // it.
    content_->setParent(this);
    content_->show();
    setGeometry(0, 0, 760, 76);
}

void PermissionGuidePanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // An empty std::function throws when called, so without a handler Escape does nothing.
    if (onCancel)
        onCancel();
}

void PermissionGuidePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Laid out by hand: a layout would let the content's size hints resize the window.
    content_->setGeometry(rect());
}
