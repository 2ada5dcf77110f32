#pragma once

#include "Views3/Screens/Protection/OchronaScreenState.h"

#include <QWidget>

class OV3Icon3D;
class OV3Spinner;
class OV3TextBlock;
class OV3Transition;
class QGraphicsOpacityEffect;
class SymbolGlyph;

// One stage's tile: its icon, its title and the line saying how the stage stands. A tile
// waiting during a check is grey and faded.
class OchronaKafelek : public QWidget
{
    Q_OBJECT
public:
    explicit OchronaKafelek(OchronaScreenState::Etap etap, QWidget* parent = nullptr);

    void pokaz(const OchronaScreenState::StanEtapu& stan, OchronaScreenState::Faza faza,
        qint64 postepPlikow);

    OchronaScreenState::Etap etap() const { return etap_; }
    QString status() const;
    bool bold() const;
    OV3Icon3D* icon() const { return icon_; }
    OV3Spinner* spinner() const { return spinner_; }
    qreal opacity() const;

private:
    OchronaScreenState::Etap etap_;
    OV3Icon3D* icon_;
    SymbolGlyph* glyph_;
    OV3Spinner* spinner_;
    // Regular and semibold: a finished stage's line is the bold one.
    OV3TextBlock* status_;
    OV3TextBlock* statusBold_;
    // What part of the stage was not checked, under a count of findings.
    OV3TextBlock* dopisek_;
    OV3Transition* fade_;
    QGraphicsOpacityEffect* effect_;
};
