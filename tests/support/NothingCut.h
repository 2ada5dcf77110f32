#pragma once

#include "DesignSystem3/Surfaces/OV3TextBlock.h"

#include <QWidget>

#include <gtest/gtest.h>

// Every wrapped text under `root` is given at least the height its lines need at its width.
inline void expectNothingCut(QWidget& root)
{
    for (OV3TextBlock* text : root.findChildren<OV3TextBlock*>())
        EXPECT_GE(text->height(), text->heightForWidth(text->width()))
            << text->text().toStdString();
}
