#pragma once

#include <QWidget>

// The application's one window. The shell fills it with the sidebar, title bar and screens.
class MainWindow3 : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow3(QWidget* parent = nullptr);
};
