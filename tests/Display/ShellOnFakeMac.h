#pragma once

#include "App/AppState.h"
#include "Views3/ShellWindow3.h"
#include "support/FakeAccessibility.h"
#include "support/MacHomeBuilder.h"
#include "support/ShellHarness.h"

#include <QRect>

#include <memory>

// The application's window on a fake Mac with a little to clean, shown by a real X server,
// its first start already behind it and its motions jumping to their end, so every frame is
// a settled one. Keys reach it as the user presses them: through the window system.
class ShellOnFakeMac
{
protected:
    ShellOnFakeMac();
    ~ShellOnFakeMac();

    // Shows the window at `geometry` and waits until the window system makes it active.
    void open(const QRect& geometry);
    // Delivers what the last key or screen change posted.
    static void settle();
    // Whether nothing the screens start is still running: no scan of the space map, the
    // duplicates or the large files, and no pass of the monitor, whose end brings buttons.
    bool atRest() const;

    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    std::shared_ptr<FakeAccessibility> accessibility = [] {
        auto fake = std::make_shared<FakeAccessibility>();
        fake->reduce = true;
        return fake;
    }();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    ShellHarness shell;
    std::unique_ptr<AppState> app;
    std::unique_ptr<ShellWindow3> window;
};
