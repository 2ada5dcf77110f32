#pragma once

#include "Views3/Screens/Uninstaller/UninstallerScreenState.h"

#include "Views3/Screens/ListScreen.h"

class AppState;
class OV3Button;
class OV3MenuPicker;
class OV3SearchField;
class OV3Spinner;
class OV3TextBlock;
class QStackedLayout;
class SheetHost3;
class UninstallerAppList;
class UninstallerDetail;
struct ScreenContext;

// The uninstaller screen: the header; on the left the search field, the sort menu, the count
// and the list of applications (or the scanning and empty placeholders); on the right the
// detail of the shown application; the footer with the batch, the button, the run's progress
// and its outcome; and the confirmation. What it shows comes from its UninstallerScreenState;
// its controls only call that state's actions. Shown for the first time, it loads the list.
class UninstallerScreen3 : public ListScreen
{
    Q_OBJECT
public:
    // `sheets` shows the confirmation; without one the screen lays its own over itself.
    // `app` may be absent in tests: the access button then does nothing.
    UninstallerScreen3(UninstallerScreenState::Services services, AppState* app, SheetHost3* sheets,
        QWidget* parent = nullptr);

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    UninstallerScreenState& state() const { return *state_; }
    UninstallerAppList* list() const { return list_; }
    UninstallerDetail* detail() const { return detail_; }

protected:
    void appeared() override;

private:
    QWidget* makeLeftColumn();
    QWidget* makeScanningPlaceholder();
    QWidget* makeEmptyPlaceholder();
    QWidget* makeFooter();
    void refresh();
    void presentConfirmation();

    UninstallerScreenState* state_;

    QWidget* columns_ = nullptr;
    OV3SearchField* search_ = nullptr;
    OV3MenuPicker* sort_ = nullptr;
    OV3TextBlock* count_ = nullptr;
    QStackedLayout* listStates_ = nullptr;
    QWidget* scanning_ = nullptr;
    QWidget* empty_ = nullptr;
    OV3TextBlock* emptyText_ = nullptr;
    QWidget* listFrame_ = nullptr;
    UninstallerAppList* list_ = nullptr;
    UninstallerDetail* detail_ = nullptr;

    OV3TextBlock* footerHeadline_ = nullptr;
    OV3TextBlock* footerNote_ = nullptr;
    OV3Button* uninstallButton_ = nullptr;
    QWidget* progressRow_ = nullptr;
    OV3Spinner* progressSpinner_ = nullptr;
    OV3TextBlock* progressText_ = nullptr;
};
