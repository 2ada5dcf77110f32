#pragma once

#include <QObject>

#include <functional>

// One running copy per user: the first start owns a session-bus name; a second start asks
// it to show its window and ends. Without a session bus every start runs on its own.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "pl.orvelune.zorbelin.Instance")
public:
    explicit SingleInstance(std::function<void()> onShow, QObject* parent = nullptr);

    // False when another copy runs; it has been asked to show its window.
    bool claim();

public Q_SLOTS:
    Q_SCRIPTABLE void Show();

private:
    std::function<void()> onShow_;
};
