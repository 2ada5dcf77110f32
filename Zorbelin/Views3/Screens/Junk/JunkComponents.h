#pragma once

#include "Views3/Screens/Junk/JunkStandIns.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

// The design-system pieces the junk screen is built from. Pieces that are not in the tree
// yet are plain stand-ins (JunkStandIns.h) with the same arguments.
namespace JunkComponents
{

using GlassCard = JunkStandIn::GlassCard;
using ListCard = JunkStandIn::ListCard;
using Row = JunkStandIn::Row;
using ScreenHead = JunkStandIn::ScreenHead;
using InfoBox = JunkStandIn::InfoBox;
using InfoTone = JunkStandIn::InfoTone;
using FooterBar = JunkStandIn::FooterBar;
using ScanProgress = JunkStandIn::ScanProgress;
using Icon3D = JunkStandIn::Icon3D;
using Badge = JunkStandIn::Badge;
using BadgeKind = JunkStandIn::BadgeKind;
using SizeLabel = JunkStandIn::SizeLabel;
using Check = JunkStandIn::Check;

enum class ButtonKind { primaryJunk, ghost, ghostSmall, danger };

QAbstractButton* button(const QString& title, std::optional<QString> systemImage, ButtonKind kind,
    std::function<void()> action);
// The access banner of the scanning screens.
QWidget* accessBanner(const QString& message, std::function<void()> onGrantAccess);

} // namespace JunkComponents
