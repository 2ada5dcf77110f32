#include "Views3/SheetHost3.h"

#include "DesignSystem3/Focus/OV3DefaultButton.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>

#include <algorithm>

SheetHost3::SheetHost3(QWidget* parent)
    : QWidget(parent)
{
    hide();
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &SheetHost3::dismissCurrent);
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { keepFocusInside(now); });
    qApp->installEventFilter(this);
}

SheetHost3::~SheetHost3()
{
    // QWidget's destructor still moves the focus off a child it deletes, and by then this is
    // no longer a sheet host whose members the handler reaches.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void SheetHost3::request(
    const QString& slot, std::function<QWidget*()> build, std::function<void()> dismiss)
{
    auto existing = std::find_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return e.slot == slot; });
    if (existing != entries_.end()) {
        existing->build = std::move(build);
        existing->dismiss = std::move(dismiss);
    } else {
        entries_.push_back({ slot, std::move(build), std::move(dismiss) });
    }
    if (entries_.front().slot == slot)
        showFront();
}

void SheetHost3::withdraw(const QString& slot)
{
    auto existing = std::find_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return e.slot == slot; });
    if (existing == entries_.end())
        return;
    const bool wasFront = existing == entries_.begin();
    entries_.erase(existing);
    if (wasFront)
        showFront();
}

QString SheetHost3::currentSlot() const
{
    return entries_.empty() ? QString() : entries_.front().slot;
}

bool SheetHost3::isWaiting(const QString& slot) const
{
    return std::any_of(entries_.begin() + (entries_.empty() ? 0 : 1), entries_.end(),
        [&](const Entry& e) { return e.slot == slot; });
}

void SheetHost3::dismissCurrent()
{
    if (entries_.empty())
        return;
    // The dismissal clears the state, whose change withdraws the slot.
    const auto dismiss = entries_.front().dismiss;
    if (dismiss)
        dismiss();
}

void SheetHost3::showFront()
{
    if (sheet_) {
        sheet_->hide();
        sheet_->deleteLater();
        sheet_ = nullptr;
    }
    if (entries_.empty()) {
        // Back where the user was, before the host goes: hiding a focused host would hand the
        // focus to whatever follows it.
        QWidget* back = returnFocus_;
        returnFocus_ = nullptr;
        if (back && back->isVisible() && back->isEnabled())
            back->setFocus(Qt::OtherFocusReason);
        else if (hasFocus() || isAncestorOf(QApplication::focusWidget()))
            clearFocus();
        hide();
        return;
    }
    if (isHidden()) {
        QWidget* before = clicked_ ? clicked_.data() : QApplication::focusWidget();
        returnFocus_ = before && before != this && !isAncestorOf(before) ? before : nullptr;
        clicked_ = nullptr;
    }
    QWidget* content = entries_.front().build ? entries_.front().build() : nullptr;
    if (content) {
        content->setParent(this);
        sheet_ = content;
        // A sheet whose content grows or shrinks (a wrapped notice, a step of its own)
        // asks its layout again; it is placed anew once that has run.
        content->installEventFilter(this);
        content->show();
    }
    place();
    show();
    raise();
    focusSheet();
    Q_EMIT sheetShown(entries_.front().slot);
}

QList<QWidget*> SheetHost3::focusables() const
{
    QList<QWidget*> found;
    if (!sheet_)
        return found;
    for (QWidget* widget = sheet_->nextInFocusChain(); widget && widget != sheet_;
         widget = widget->nextInFocusChain()) {
        // Controls the sheet adds later sit at the window's end of the chain, past others.
        if (!sheet_->isAncestorOf(widget))
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible()
            && widget->isEnabled() && !widget->focusProxy())
            found << widget;
    }
    return found;
}

void SheetHost3::focusSheet()
{
    // Typing goes into the sheet's first text field; a sheet without one gives the focus to
    // its first control, where its ring shows the keyboard's place.
    const QList<QWidget*> controls = focusables();
    for (QWidget* widget : controls) {
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (!controls.isEmpty())
        controls.first()->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void SheetHost3::keepFocusInside(QWidget* now)
{
    if (!now || isHidden() || !sheet_ || now == this || isAncestorOf(now))
        return;
    // Only what lies under the sheet is kept out; other windows are not the host's to guard.
    QWidget* covered = parentWidget();
    if (!covered || !covered->isAncestorOf(now) || now->window() != window())
        return;
    focusSheet();
}

bool SheetHost3::focusNextPrevChild(bool next)
{
    const QList<QWidget*> chain = focusables();
    if (chain.isEmpty())
        return true;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    qsizetype to;
    if (at < 0)
        to = next ? 0 : chain.size() - 1;
    else
        to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void SheetHost3::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !sheet_ || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Return in a one-line field is the field's: it sends nothing by itself. On a button of
    // the sheet it presses that button, a focused "Anuluj" included.
    QWidget* focused = QApplication::focusWidget();
    if (!qobject_cast<QLineEdit*>(focused))
        OV3DefaultButton::pressOnReturn(
            *sheet_, focused && sheet_->isAncestorOf(focused) ? focused : nullptr);
    // Nothing under the sheet hears it either.
    event->accept();
}

void SheetHost3::keepClearOf(QWidget* bar)
{
    bar_ = bar;
    place();
}

QRect SheetHost3::room() const
{
    constexpr int margin = 8;
    QRect room = rect().adjusted(0, margin, 0, -margin);
    // The bar is a sibling, not a child: its foot is mapped through the screen.
    if (bar_ && bar_->isVisible()) {
        const int barBottom = mapFromGlobal(bar_->mapToGlobal(QPoint(0, bar_->height()))).y();
        room.setTop(std::max(room.top(), barBottom + margin));
    }
    return room;
}

void SheetHost3::place()
{
    if (!sheet_)
        return;
    const QRect room = this->room();
    const QSize size = sheet_->sizeHint().expandedTo(sheet_->minimumSize()).boundedTo(room.size());
    // Centred in the window, moved down only as far as the bar needs.
    const int top = std::clamp((height() - size.height()) / 2, room.top(),
        std::max(room.top(), room.bottom() + 1 - size.height()));
    sheet_->setGeometry(QRect(QPoint((width() - size.width()) / 2, top), size));
}

void SheetHost3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

void SheetHost3::resizeEvent(QResizeEvent*)
{
    place();
}

bool SheetHost3::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (isHidden())
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && parentWidget()
                && widget->window() == window() && parentWidget()->isAncestorOf(widget)) {
                // A click on a label inside a button is the button's.
                while (widget != parentWidget()
                    && (widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
                    widget = widget->parentWidget();
                clicked_ = widget == parentWidget() ? nullptr : widget;
            }
        break;
    case QEvent::KeyPress:
        if (isHidden())
            clicked_ = nullptr;
        break;
    default:
        break;
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Queued: the filter sees the request before the sheet's layout has answered it.
    if (watched == sheet_ && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &SheetHost3::place, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}
