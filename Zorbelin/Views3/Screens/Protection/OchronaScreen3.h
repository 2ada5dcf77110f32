#pragma once

#include "Models/OV3Screen.h"
#include "Views3/Components/ConfirmationSlot.h"
#include "Views3/Screens/Protection/OchronaScreenState.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class OV3Button;
class OV3ListCard;
class OV3Tarcza;
class OV3TextButton;
class OV3TextBlock;
class OV3Transition;
class OchronaKafelek;
class QGridLayout;
class ScreenPage;
class SheetHost3;
struct ScreenContext;

// The protection screen: the shield with the check's texts and its button, the four stage
// tiles, after a check the findings with their actions, the tracking card and the footer of
// trusted items, and the panel on how the check works. What it shows comes from its
// OchronaScreenState; the check is the screen's and stops when it goes.
class OchronaScreen3 : public QWidget
{
    Q_OBJECT
public:
    OchronaScreen3(OchronaScreenState::Services services, SheetHost3* sheets,
        std::function<void(OV3Screen)> go, QWidget* parent = nullptr);
    ~OchronaScreen3() override;

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    OchronaScreenState& state() const { return *state_; }
    ScreenPage* page() const { return page_; }
    OV3Tarcza* tarcza() const { return tarcza_; }
    // The turn of the how-it-works panel's chevron, in degrees.
    OV3Transition* chevronTurn() const { return chevronTurn_; }
    // The finding rows in list order.
    QList<QWidget*> rows() const;
    // Whether the tiles stand in one row (else two by two).
    bool kafleWRzedzie() const { return wRzedzie_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHero();
    QWidget* makeTiles();
    QWidget* makeList();
    QWidget* makeTracking();
    QWidget* makeFooter();
    QWidget* makePanel();
    void refresh();
    void rebuildRows();
    void presentQuestion();
    void placeTiles();
    void animatePhase();

    OchronaScreenState* state_;
    QPointer<SheetHost3> sheets_;
    std::function<void(OV3Screen)> go_;
    ConfirmationSlot confirmation_ { QStringLiteral("ochrona-pytanie"),
        QStringLiteral("Nie teraz") };
    ScreenPage* page_ = nullptr;
    QWidget* hero_ = nullptr;
    OV3Tarcza* tarcza_ = nullptr;
    OV3TextBlock* title_ = nullptr;
    OV3TextBlock* subtitle_ = nullptr;
    QWidget* startButton_ = nullptr;
    OV3Button* stopButton_ = nullptr;
    OV3Button* againButton_ = nullptr;
    OV3Transition* heroFade_ = nullptr;
    QWidget* tiles_ = nullptr;
    QGridLayout* tilesGrid_ = nullptr;
    std::array<OchronaKafelek*, 4> kafelki_ {};
    bool wRzedzie_ = true;
    QWidget* list_ = nullptr;
    OV3ListCard* listCard_ = nullptr;
    QWidget* tracking_ = nullptr;
    OV3TextBlock* trackingText_ = nullptr;
    QWidget* footer_ = nullptr;
    OV3TextBlock* footerText_ = nullptr;
    OV3TextButton* panelToggle_ = nullptr;
    OV3Transition* chevronTurn_ = nullptr;
    QWidget* panelPoints_ = nullptr;
};
