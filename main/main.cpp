#include "tavel.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tavel w;
    w.show();
    return app.exec();
}
