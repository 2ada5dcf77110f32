#include "Views3/MainWindow3.h"

MainWindow3::MainWindow3(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Zorbelin"));
    setMinimumSize(1100, 720);
}
