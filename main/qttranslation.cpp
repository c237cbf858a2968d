/*
 * Loads Qt's own Russian texts from qtbase_ru and installs them into the application.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtTranslation(QCoreApplication *app)
{
    return installQtTranslation(app, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}

bool installQtTranslation(QCoreApplication *app, const QString &folder)
{
    // Parented to app so it lives as long as the application; after a failed load or install it is
    // deleted at once.
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_ru"), folder) || !app->installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
