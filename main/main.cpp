#include "qttranslation.h"
#include "tavel.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installQtTranslation(&app);
    tavel w;
    w.show();
    return app.exec();
}
