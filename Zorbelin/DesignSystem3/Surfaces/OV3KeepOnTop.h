#pragma once

class QWidget;

// Keeps a layer above its parent's other children, also those added after it.
void ov3KeepOnTop(QWidget* layer);
