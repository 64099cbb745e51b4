/*
 * Rebuilds an encoding chooser from scratch, so filling it again leaves no duplicate items.
 */
#include "textview/EncodingCombo.h"

#include "diff/TextFormatChoices.h"

#include <QComboBox>

void fillEncodingCombo(QComboBox* combo)
{
    if (!combo)
        return;
    combo->clear();
    for (const EncodingChoice& choice : encodingChoices())
        combo->addItem(choice.text, choice.id);
}
