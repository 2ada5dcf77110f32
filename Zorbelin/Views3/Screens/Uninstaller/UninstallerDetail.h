#pragma once

#include "Models/AppLeftover.h"
#include "Models/InstalledApp.h"

#include <QPointer>
#include <QWidget>

class AppState;
class LeftoverRow3;
class OV3Badge;
class OV3Button;
class OV3Check;
class OV3Disclosure;
class OV3ObjectIcon;
class OV3Spinner;
class OV3TextBlock;
class QScrollArea;
class QHBoxLayout;
class QStackedLayout;
class QVBoxLayout;
class UninstallerScreenState;

// The uninstaller's detail column: what a removal of the shown application would take. With
// nothing shown, a hint; for one of Apple's own applications, the head and a banner; for any
// other, the head, what the uninstaller does, the bundle with the application's tick, and
// its leftovers by section, each with its tick. Built once; a change of the state updates it
// in place, and the leftover rows are made anew only when the shown list changes, so a tick
// never deletes the row it came from.
class UninstallerDetail : public QWidget
{
    Q_OBJECT
public:
    // `app` may be absent in tests: the access button then does nothing.
    UninstallerDetail(UninstallerScreenState& state, AppState* app, QWidget* parent = nullptr);

    void refresh();
    QScrollArea* scrollArea() const { return scroll_; }
    QList<LeftoverRow3*> leftoverRows() const;
    // The narrowest column in which the head's figures and the bundle's path sit on the
    // lines they share at ease; below it each takes a line of its own.
    static constexpr int wideWidth = 380;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setNarrow(bool narrow);
    QWidget* makeEmpty();
    QWidget* makeDetail();
    QWidget* makeHead();
    QWidget* makeInfo();
    QWidget* makeAppleBanner();
    QWidget* makeBundleCard();
    QWidget* makeLoadingRow();
    void refreshHead(const InstalledApp& app);
    void rebuildSections();

    UninstallerScreenState& state_;
    QPointer<AppState> app_;
    QStackedLayout* states_ = nullptr;
    QScrollArea* scroll_ = nullptr;

    OV3ObjectIcon* headIcon_ = nullptr;
    OV3TextBlock* headName_ = nullptr;
    OV3Badge* headBadge_ = nullptr;
    OV3TextBlock* headVersion_ = nullptr;
    OV3TextBlock* headSize_ = nullptr;
    OV3TextBlock* headPath_ = nullptr;
    QVBoxLayout* headTexts_ = nullptr;
    QHBoxLayout* headFigures_ = nullptr;
    OV3Disclosure* info_ = nullptr;
    OV3Button* accessButton_ = nullptr;
    QWidget* appleBanner_ = nullptr;
    OV3TextBlock* heading_ = nullptr;
    QWidget* bundleCard_ = nullptr;
    OV3Check* bundleCheck_ = nullptr;
    OV3ObjectIcon* bundleIcon_ = nullptr;
    OV3TextBlock* bundlePath_ = nullptr;
    QVBoxLayout* bundleTexts_ = nullptr;
    QHBoxLayout* bundleRow_ = nullptr;
    QHBoxLayout* bundlePathLine_ = nullptr;
    QWidget* bundleSize_ = nullptr;
    QVBoxLayout* bundleSizeHost_ = nullptr;
    QWidget* loadingRow_ = nullptr;
    OV3Spinner* loadingSpinner_ = nullptr;
    QWidget* sections_ = nullptr;
    QVBoxLayout* sectionsHost_ = nullptr;
    OV3TextBlock* nothingFound_ = nullptr;

    // What the head, the bundle card and the sections were last made for.
    InstalledAppPtr shownApp_;
    QList<AppLeftoverPtr> shownLeftovers_;
    bool narrow_ = false;
};
