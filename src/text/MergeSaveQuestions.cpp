/*
 * Asks the user before a merge is saved, and gives back true when the save may go on. Both checks
 * return true without a box when there is nothing to warn about; otherwise they go through ask,
 * and only a Yes lets the save continue. The default button is the one that refuses, so a stray
 * Enter does not write the file.
 */
#include "text/MergeSaveQuestions.h"

#include "core/Translate.h"

#include <QDir>
#include <QFileInfo>

QMessageBox::StandardButton MergeSaveQuestions::ask(const QString& title, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton preferred)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    box.setDefaultButton(preferred);
    return QMessageBox::StandardButton(box.exec());
}

bool MergeSaveQuestions::overwriteTarget(const QString& path, const QStringList& inputPaths)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // The position in the list picks the wording: 0 is the base, 1 the left, 2 the right, and -1
    // (not an input) falls through to the general question. The match is on the text of the
    // absolute path.
    const int input = int(inputPaths.indexOf(info.absoluteFilePath()));
    const QString text = input == 0 ? trText("%1 is the base file of this merge. Overwrite it with the merged text?")
        : input == 1 ? trText("%1 is the left branch file of this merge. Overwrite it with the merged text?")
        : input == 2 ? trText("%1 is the right branch file of this merge. Overwrite it with the merged text?")
                     : trText("%1 already exists. Replace it?");
    return ask(trText("Confirm overwrite"), text.arg(QDir::toNativeSeparators(path)),
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Yes;
}

bool MergeSaveQuestions::saveDespiteLosses(const TextEncodeReport& encoded, const QString& targetName,
                                           const std::array<const MergeInputFile*, 3>& inputs,
                                           const QStringList& inputPaths)
{
    QStringList losses;
    for (int i = 0; i < 3; ++i) {
        // value(i) gives an empty name when the path list is shorter than three, where an index
        // would run past its end.
        if (inputs[i]->decodeReport.bytesReplaced)
            losses << replacedBytesMessage(inputs[i]->decodeReport, QFileInfo(inputPaths.value(i)).fileName());
    }
    // Position 0 is a real finding, so only a negative value means that every character fits.
    if (encoded.firstUnrepresentable >= 0)
        losses << unrepresentableMessage(encoded, targetName);
    if (losses.isEmpty())
        return true;
    return ask(trText("Save merge"),
               losses.join(QLatin1String("\n\n")) + QLatin1String("\n\n") + trText("Save anyway?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
