#include "ShellOnFakeMac.h"
#include "ShownPaint.h"

#include "App/AppState.h"
#include "Models/OV3Screen.h"
#include "Views3/MainWindow3.h"
#include "Views3/ShellWindow3.h"
#include "Views3/SidebarScrollHint3.h"
#include "Views3/WindowControlsBar.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace
{

constexpr int kTabWalkWaitMs = 60'000;
// More stops than any screen has: the walk ends once it is back where it began.
constexpr int kTabWalkMostStops = 400;

// Each screen walked by Tab alone, as someone without a mouse goes through it.
class TabWalkTest : public ::testing::TestWithParam<QSize>, protected ShellOnFakeMac
{
protected:
    void SetUp() override { open(QRect(QPoint(40, 40), GetParam())); }

    void show(OV3Screen which)
    {
        app->setScreen3(which);
        settle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return atRest(); }, kTabWalkWaitMs));
        settle();
    }

    // What the mouse can press, type into or move in the window as it stands: buttons,
    // fields, pickers and sliders, and whatever shows the pointing hand. The window's own
    // three buttons are the window manager's to reach (its keys close, minimise and zoom).
    QList<QWidget*> mouseControls() const
    {
        QList<QWidget*> controls;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(window.get()) || !widget->isEnabled()
                || widget->size().isEmpty()
                || widget->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            // Scroll bars and the sidebar's "more" hints only scroll what Tab scrolls too.
            if (qobject_cast<QScrollBar*>(widget) || dynamic_cast<SidebarScrollHint3*>(widget)
                || qobject_cast<WindowControlsBar*>(widget)
                || (widget->parentWidget()
                    && qobject_cast<WindowControlsBar*>(widget->parentWidget())))
                continue;
            const bool pointing = widget->testAttribute(Qt::WA_SetCursor)
                && widget->cursor().shape() == Qt::PointingHandCursor;
            if (pointing || qobject_cast<QAbstractButton*>(widget)
                || qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)
                || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSlider*>(widget))
                controls.append(widget);
        }
        return controls;
    }

    // The pixels round a control as the X server shows them, where its ring would be.
    QImage around(QWidget& control) const
    {
        const QRect area = QRect(control.mapTo(window.get(), QPoint()), control.size())
                               .adjusted(-6, -6, 6, 6)
                               .intersected(window->rect());
        return ShownPaint::shown(*window).copy(area);
    }

    struct Stop {
        QPointer<QWidget> control;
        QImage focused;
    };

    // Tab from wherever the focus is until it comes back there; each control reached once,
    // with its pixels while focused and, one Tab later, while not.
    std::map<QWidget*, bool> walk(const char* screen)
    {
        std::map<QWidget*, bool> ringShown;
        QWidget* start = keyboardAt();
        std::optional<Stop> last;
        if (start) {
            last = Stop { QApplication::focusWidget(), around(*QApplication::focusWidget()) };
            ringShown.try_emplace(QApplication::focusWidget(), false);
        }
        for (int i = 0; i < kTabWalkMostStops; ++i) {
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            settle();
            if (last && last->control && !last->focused.isNull()) {
                const QImage after = around(*last->control);
                const bool differs = after.size() != last->focused.size()
                    || ShownPaint::compare(after, last->focused, 60).pixels > 0;
                ringShown[last->control] = ringShown[last->control] || differs;
            }
            QWidget* now = QApplication::focusWidget();
            EXPECT_NE(now, nullptr) << screen << ": Tab left the focus nowhere";
            if (!now)
                break;
            if (keyboardAt() == start)
                break;
            if (!start)
                start = keyboardAt();
            last = Stop { now, around(*now) };
            ringShown.try_emplace(now, false);
        }
        return ringShown;
    }

    // Where the keyboard is: a scaled view keeps the focus while Tab moves it among the
    // controls of its scene, so the control the scene has focused stands for the view.
    static QWidget* keyboardAt()
    {
        QWidget* focused = QApplication::focusWidget();
        if (auto* view = qobject_cast<QGraphicsView*>(focused); view && view->scene())
            if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(view->scene()->focusItem());
                proxy && proxy->widget())
                return proxy->widget()->focusWidget() ? proxy->widget()->focusWidget()
                                                      : proxy->widget();
        return focused;
    }

    static bool reached(QWidget* control, const std::map<QWidget*, bool>& stops)
    {
        for (QWidget* w = control; w; w = w->parentWidget())
            if (stops.count(w) || stops.count(w->focusProxy()))
                return true;
        return false;
    }

    static std::string describe(const QWidget* widget)
    {
        QString name = QString::fromLatin1(widget->metaObject()->className());
        if (!widget->objectName().isEmpty())
            name += u' ' + widget->objectName();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
            button && !button->text().isEmpty())
            name += QStringLiteral(" \"") + button->text() + u'"';
        else if (!widget->accessibleName().isEmpty())
            name += QStringLiteral(" \"") + widget->accessibleName() + u'"';
        return name.toStdString();
    }
};

} // namespace

// Several controls the mouse could use were out of the keyboard's reach (a row that opens its
// files, the space map's way back up), and some rings did not show. Every screen is walked by
// Tab alone: each control the mouse can use is reached, itself or through what holds it, and
// each control Tab stops on looks different while it has the focus.
TEST_P(TabWalkTest, EveryScreenIsWalkedByTabToEachControlWithItsRingShown)
{
    for (const OV3Screen screen : OV3Screens::names.values()) {
        show(screen);
        const QString name = OV3Screens::names.rawValue(screen);
        const std::string at = name.toStdString() + " at " + std::to_string(GetParam().width())
            + "x" + std::to_string(GetParam().height());
        ShownPaint::save(ShownPaint::shown(*window),
            QStringLiteral("tabwalk-%1-%2").arg(name).arg(GetParam().width()));
        const std::map<QWidget*, bool> stops = walk(at.c_str());
        for (QWidget* control : mouseControls())
            EXPECT_TRUE(reached(control, stops))
                << at << ": Tab never reaches " << describe(control);
        for (const auto& [control, shown] : stops)
            EXPECT_TRUE(shown) << at << ": no visible focus on " << describe(control);
    }
}

// The smallest window: the root content's minimum and the window's resize border round it.
INSTANTIATE_TEST_SUITE_P(WindowSizes, TabWalkTest,
    ::testing::Values(QSize(1280, 820),
        ShellWindow3::rootContentMinimum
            + QSize(2 * ShellWindow3::resizeMargin, 2 * ShellWindow3::resizeMargin)));
