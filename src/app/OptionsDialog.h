#pragma once

#include "kit/Theme.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

// The Options dialog: theme, language and the file manager's context-menu verbs. A theme is tried
// on the program at once (Preview, Apply) through `switchTheme`; Cancel takes back whatever the
// dialog applied.
class OptionsDialog : public QDialog
{
public:
    // Applies the theme and stores it; false, with the reason, when the store could not be
    // written.
    using ThemeSwitch = std::function<bool(ThemeMode mode, QString* error)>;

    OptionsDialog(QWidget* parent, ThemeSwitch switchTheme);

    // Shows the dialog until it is closed, then keeps or takes back the choices.
    void run();

private:
    ThemeMode chosenTheme() const;
    void applyTheme(ThemeMode mode);
    // A choice whose store cannot be written holds for this run only: the user is told so.
    void applyChoices();

    ThemeSwitch switchTheme;
    ThemeMode themeAtStart = ThemeMode::Light;
    ThemeMode themeApplied = ThemeMode::Light;
    QString localeAtStart;
    QComboBox* themeCombo = nullptr;
    QComboBox* languageCombo = nullptr;
    QCheckBox* verbsCheck = nullptr;
    QPushButton* previewButton = nullptr;
};
