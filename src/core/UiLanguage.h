#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QCoreApplication;

// The process-wide UI locale ("en_US", "zh_CN", ...). Empty until loaded; readers treat empty as
// "en_US".
void loadUiLocale();
// False, with the reason in `error`, when the store could not be written.
bool saveUiLocale(QString* error = nullptr);
QString currentUiLocale();
void setCurrentUiLocale(const QString& locale);

// (Re)installs the built-in translation for the current locale and Qt's own for its standard
// texts, where the system has it; English needs none.
void installUiTranslator(QCoreApplication* application);
// Where Qt's own translations (qtbase_<locale>.qm) are looked for.
QString qtTranslationsFolder();

// (locale, display name) pairs offered to the user, in menu order.
QList<QPair<QString, QString>> availableUiLanguages();
