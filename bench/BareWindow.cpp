// The peer of bench/first-frame.py: an empty Qt window of the program's own size, so the
// time to its first frame is what Qt and the X server cost before any view of ours.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 820);
    window.show();
    return app.exec();
}
