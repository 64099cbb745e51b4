#pragma once

#include <QDialogButtonBox>

class QDialog;
class QFormLayout;

// Ends the form with the given buttons and runs the dialog; true when it was accepted.
bool runFormDialog(QDialog& dialog, QFormLayout* form, QDialogButtonBox::StandardButtons buttons);
