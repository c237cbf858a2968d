#include "qttranslation.h"
#include "tavel.h"
#include "windowfit.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installQtTranslation(&app);
    installWindowFit(&app); // windows larger than a small screen are made to fit it
    tavel w;
    w.show();
    return app.exec();
}
