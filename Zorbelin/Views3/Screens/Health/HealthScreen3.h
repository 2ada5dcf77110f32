#pragma once

#include "Views3/Screens/Health/HealthCards.h"
#include "Views3/Screens/Health/HealthScreenState.h"

#include <QLocale>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class AppState;
class OV3Button;
class OV3TextBlock;
class QComboBox;
class QVBoxLayout;
class ScanState;
class ScreenPage;
struct ScreenContext;

// The disk-health screen: the head with the chosen disk's name and the refresh button, the
// disk picker when there are several disks, then the ring, parameters, space and tips cards
// of the chosen disk, the waiting placeholders, or the card of a scan that found nothing. It
// does not scroll. Everything shown comes from its HealthScreenState and the space map's
// state; the only outside effects are log lines and the space card's link.
class HealthScreen3 : public QWidget
{
    Q_OBJECT
public:
    struct Environment {
        // The space card's link writes the screen directly (no log line).
        AppState* app = nullptr;
        // The start-up volume's figures.
        ScanState* volume = nullptr;
        // The start-up volume's display name, for the head of a fixed disk.
        QString startupVolumeName;
        // The program's own locale (Polish unless the user chose another), never the C locale
        // of a bare environment: the sidebar writes its figures in it too.
        QLocale locale = QLocale();
    };

    HealthScreen3(
        HealthScreenState::Services services, Environment environment, QWidget* parent = nullptr);
    ~HealthScreen3() override;

    // The screen as the catalogue makes it: the machine's disks, the context's state and log.
    static QWidget* make(const ScreenContext& context, QWidget* parent);

    HealthScreenState& state() const { return *state_; }
    OV3Button* refreshButton() const { return refreshButton_; }
    QComboBox* picker() const { return picker_; }
    QString subtitle() const;
    // The body under the head row.
    QWidget* body() const { return body_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Subtitle;

    QWidget* makeHead();
    QWidget* makePicker();
    void refresh();
    void refreshPicker();
    void rebuildBody();
    HealthCards::VolumeFigures figures() const;

    HealthScreenState* state_;
    Environment environment_;
    ScreenPage* page_ = nullptr;
    OV3Button* refreshButton_ = nullptr;
    Subtitle* subtitle_ = nullptr;
    QWidget* pickerRow_ = nullptr;
    QComboBox* picker_ = nullptr;
    QVBoxLayout* bodySlot_ = nullptr;
    QWidget* body_ = nullptr;
    // What the body was last built for; it is built anew only when one of these changes.
    struct Shown {
        HealthScreenState::Phase phase;
        QUuid disk;
        qint64 total;
        qint64 used;
        qint64 free;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
};
