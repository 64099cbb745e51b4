#pragma once

class QComboBox;

// Fills an encoding chooser with the encoding choices, each item carrying its encoding id as
// user data; does nothing for a null combo.
void fillEncodingCombo(QComboBox* combo);
