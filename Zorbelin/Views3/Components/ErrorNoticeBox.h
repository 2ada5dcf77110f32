#pragma once

#include <QString>

#include <functional>

class QWidget;

// The amber box a row shows under itself for a failure: the warning symbol, the message in
// at most two lines and "Zamknij", which calls `onClose`. Its parts are named
// "<prefix>-error-box", "<prefix>-error-message" and "<prefix>-error-close".
QWidget* errorNoticeBox(
    const QString& message, std::function<void()> onClose, const QString& namePrefix);
