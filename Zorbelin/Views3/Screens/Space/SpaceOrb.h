#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QString>

class QWidget;

// The orb of a scope card: a still sphere of the style with its symbol.
namespace SpaceOrb
{

QWidget* make(OV3::OrbStyle style, qreal size, const QString& symbol, QWidget* parent);

} // namespace SpaceOrb
