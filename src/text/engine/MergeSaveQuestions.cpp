/*
 * Builds the questions put to the user around saving or replacing the merged text, without showing
 * a dialog or writing anything. Each function works from its arguments alone, except that
 * overwriteTarget also looks at the disk. Functions returning a single question always return one,
 * so the caller decides whether it applies. Those returning a list decide for themselves, and an
 * empty list means there is nothing to ask. The preferred answer is the one that loses nothing:
 * Save for unsaved edits, and Cancel or No wherever Yes would write.
 */
#include "text/engine/MergeSaveQuestions.h"

#include "core/CountText.h"
#include "core/Translate.h"
#include "diff/TextFormatChoices.h"

#include <QDir>
#include <QFileInfo>

namespace MergeSaveQuestions {

MergeQuestion unsavedChanges()
{
    return {trText("Unsaved changes"),
            trText("The merged text has unsaved changes that this would replace. Save them first?"),
            {MergeAnswer::Save, MergeAnswer::Discard, MergeAnswer::Cancel}, MergeAnswer::Save};
}

MergeQuestion openConflicts(int count, bool saveAs)
{
    // Save asks about overwriting and gives the count in its text, while Save as also puts the
    // count in the title. Both offer the same answers.
    if (!saveAs) {
        return {trText("Unresolved conflicts"),
                countText(count,
                          QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflict block will be written into the file with its "
                                                          "markers. Overwrite anyway?"),
                          QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflict blocks will be written into the file with their "
                                                          "markers. Overwrite anyway?")),
                {MergeAnswer::Yes, MergeAnswer::Cancel}, MergeAnswer::Cancel};
    }
    return {countText(count, QT_TRANSLATE_NOOP("Ombrelayne", "%1 unresolved conflict"),
                      QT_TRANSLATE_NOOP("Ombrelayne", "%1 unresolved conflicts")),
            countText(count,
                      QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflict is unresolved (its <<<<<<< / ======= / >>>>>>> "
                                                      "markers are written too).\nSave anyway?"),
                      QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflicts are unresolved (their <<<<<<< / ======= / "
                                                      ">>>>>>> markers are written too).\nSave anyway?")),
            {MergeAnswer::Yes, MergeAnswer::Cancel}, MergeAnswer::Cancel};
}

MergeQuestion brokenMarkers(const QString& parseError, bool saveAs)
{
    return {saveAs ? trText("Save merge as") : trText("Save merge"),
            trText("The merged text still holds conflict marker lines that do not form complete "
                   "blocks:\n%1\nWrite them into the file as they are?")
                .arg(parseError),
            {MergeAnswer::Yes, MergeAnswer::Cancel}, MergeAnswer::Cancel};
}

QList<MergeQuestion> overwriteTarget(const QString& path, const QStringList& inputPaths)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // The position in the list tells the role: 0 is base, 1 left, 2 right, and -1, for a path not
    // among them, falls through to the plain question. The match is on the whole absolute path as
    // a string, so the entries must be in that form. A path listed twice is named by its first
    // role.
    const int input = int(inputPaths.indexOf(info.absoluteFilePath()));
    const QString text = input == 0 ? trText("%1 is the base file of this merge. Overwrite it with the merged text?")
        : input == 1 ? trText("%1 is the left branch file of this merge. Overwrite it with the merged text?")
        : input == 2 ? trText("%1 is the right branch file of this merge. Overwrite it with the merged text?")
                     : trText("%1 already exists. Replace it?");
    return {{trText("Confirm overwrite"), text.arg(QDir::toNativeSeparators(path)),
             {MergeAnswer::Yes, MergeAnswer::Cancel}, MergeAnswer::Cancel}};
}

MergeQuestion changedOnDisk(const QString& path)
{
    return {trText("File changed on disk"),
            trText("%1 has been changed on disk since this merge read or saved it.\nOverwrite it with the "
                   "merged text?")
                .arg(QDir::toNativeSeparators(path)),
            {MergeAnswer::Yes, MergeAnswer::Cancel}, MergeAnswer::Cancel};
}

QList<MergeQuestion> savesDespiteLosses(const TextEncodeReport& encoded, const QList<ChangedLine>& changedLines,
                                        const QString& targetName,
                                        const std::array<const MergeInputFile*, 3>& inputs,
                                        const QStringList& inputPaths)
{
    // Each loss adds one paragraph, and all of them end up in a single question. The three inputs
    // are read without a null check and must stand in the order base, left, right, as must their
    // paths.
    QStringList losses;
    const QString& baseCodec = inputs[0]->codecName;
    const QString& leftCodec = inputs[1]->codecName;
    const QString& rightCodec = inputs[2]->codecName;
    // Versions of one file read in different encodings: the user hears which one the merged text
    // is written in, and why, before it replaces anything.
    if (leftCodec != baseCodec || rightCodec != baseCodec) {
        // The left branch is named only if its encoding is the one written and differs from the
        // base's. With base and left in UTF-8, and right and the result in UTF-16, the first test
        // fails and the right branch is named. If both branches changed to the same encoding, the
        // left one is named.
        const QString why = encoded.codecName == leftCodec && leftCodec != baseCodec
            ? trText("The inputs of this merge are in different encodings (base: %1, left: %2, right: %3). %4 is "
                     "saved as %5, the encoding of the left branch, which changed it from the base's.")
            : trText("The inputs of this merge are in different encodings (base: %1, left: %2, right: %3). %4 is "
                     "saved as %5, the encoding of the right branch, which changed it from the base's.");
        // One call fills all five places in a single pass, so a target name that itself contains
        // "%1" is left as it is.
        losses << why.arg(encodingNameOfCodec(baseCodec), encodingNameOfCodec(leftCodec),
                          encodingNameOfCodec(rightCodec), targetName, encodingNameOfCodec(encoded.codecName));
    }
    for (int i = 0; i < 3; ++i) {
        if (inputs[i]->decodeReport.bytesReplaced)
            losses << replacedBytesMessage(inputs[i]->decodeReport, QFileInfo(inputPaths.value(i)).fileName());
    }
    // Zero is a valid position, the very first one, so only a negative value means that everything
    // can be encoded. The changed lines are listed only in this case.
    if (encoded.firstUnrepresentable >= 0) {
        QString loss = unrepresentableMessage(encoded, targetName);
        if (!changedLines.isEmpty())
            loss += QLatin1Char('\n') + trText("These lines would change:");
        for (const ChangedLine& changed : changedLines)
            loss += QLatin1Char('\n') + trText("line %1 becomes: %2").arg(changed.line + 1).arg(readableMessageText(changed.becomes));
        losses << loss;
    }
    if (losses.isEmpty())
        return {};
    return {{trText("Save merge"), losses.join(QLatin1String("\n\n")) + QLatin1String("\n\n") + trText("Save anyway?"),
             {MergeAnswer::Yes, MergeAnswer::No}, MergeAnswer::No}};
}

} // namespace MergeSaveQuestions
