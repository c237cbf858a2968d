#pragma once

class QCoreApplication;
class QString;

// Installs Qt's own Russian texts (the standard buttons "Да", "Нет", "ОК",
// "Отмена", Qt's dialogs and context menus) from the file qtbase_ru in the
// translations folder Qt names. Without the file the program keeps Qt's
// English texts and says nothing; returns whether the texts were installed.
bool installQtTranslation(QCoreApplication *app);
// The same from the given folder.
bool installQtTranslation(QCoreApplication *app, const QString &folder);
