/*
 * Carries out two choices of the Options dialog, reading them from its widgets: the context-menu
 * registration and the UI language.
 */
#include "app/OptionsChoices.h"

#include "core/Translate.h"
#include "core/UiLanguage.h"
#include "platform/ExplorerVerbs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>

void applyExplorerIntegration(QWidget* parent, QCheckBox* checkBox)
{
    const bool wanted = checkBox->isChecked();
    const bool registered = isExplorerContextMenuRegistered();
    // Acts only on a difference between box and system, so repeated calls write nothing new.
    if (!wanted && registered) {
        unregisterExplorerContextMenu();
    } else if (wanted && !registered) {
        QString reason;
        if (!registerExplorerContextMenu(QCoreApplication::applicationFilePath(), &reason)) {
#if defined(Q_OS_WIN)
            QString text = trText("Cannot register the Explorer context menu. Check permissions and the "
                                  "executable path.");
#else
            QString text = trText("Cannot register the file manager context menu. Check permissions and "
                                  "the executable path.");
#endif
            if (!reason.isEmpty())
                text += QLatin1Char('\n') + reason;
            QMessageBox::warning(parent, trText("Registration failed"), text, QMessageBox::Ok);
            // Makes the box show the real state again, so a later call does not retry and warn
            // once more.
            checkBox->setChecked(false);
        }
    }
}

bool applyLanguageChoice(QComboBox* languageCombo, QString* error)
{
    // Set first, because saving and installing are given no locale of their own. The translator is
    // installed even when saving failed, so the choice still holds for this run.
    setCurrentUiLocale(languageCombo->currentData().toString());
    const bool stored = saveUiLocale(error);
    installUiTranslator(qApp);
    // Translated again, so it must come after the new translator is installed.
    QGuiApplication::setApplicationDisplayName(trText("Ombrelayne"));
    return stored;
}
