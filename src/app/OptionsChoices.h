#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QWidget;

// The steps of the Options dialog that outlive it, each run by Apply and by OK.

// Registers or removes the context-menu verbs so that they match the check box. Nothing is
// written when they already match; a failed registration is reported over `parent`, with the
// system's reason, and the box unchecked.
void applyExplorerIntegration(QWidget* parent, QCheckBox* checkBox);
// Makes the combo box's language (its item data) the UI language, stored and installed; texts
// already on screen keep theirs. False, with the reason, when it could not be stored.
bool applyLanguageChoice(QComboBox* languageCombo, QString* error);
