/*
 * Puts the tab's questions to the user as modal boxes and hands back the button pressed; the
 * callers do the saving, reloading or cancelling. The four specific questions only build their
 * text and buttons and go through one shared method, which marks the tab as busy asking while the
 * box is up. The save path dialog sets the same mark itself. Compares check that mark before they
 * start, so a dialog shown around it could have the result replaced beneath it.
 */
#include "text/TextCompareQuestions.h"

#include "core/Translate.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>

QMessageBox::StandardButton TextCompareQuestions::ask(const QString& title, const QString& text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton preferred,
                                                      const QList<QPair<QMessageBox::StandardButton, QString>>& names)
{
    // The rollback restores the former value, not false. When saveSide already holds the mark
    // around its retry loop, a question inside that loop ends with the mark still set.
    const QScopedValueRollback<bool> asking(m_open, true);
    QMessageBox box(QMessageBox::Question, title, text, buttons, m_parent);
    box.setDefaultButton(preferred);
    // Only the caption changes: a renamed Save button still returns Save. A button missing from
    // `buttons` gives null here and is skipped.
    for (const auto& [button, name] : names) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(name);
    }
    // Escape counts as Cancel, or as No in a box of just Yes and No, so dismissing a question
    // never agrees to it.
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton TextCompareQuestions::externalChanges(const PerSide<bool>& changed,
                                                                  const PerSide<QString>& paths)
{
    QString text = trText("Files on disk were modified externally:\n");
    if (changed[Side::Left])
        text += trText("  · Left: %1\n").arg(QFileInfo(paths[Side::Left]).fileName());
    if (changed[Side::Right])
        text += trText("  · Right: %1\n").arg(QFileInfo(paths[Side::Right]).fileName());
    text += trText("\nReload from disk before comparing?");
    return ask(trText("External file changed"), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
               QMessageBox::Yes);
}

// A save would throw that away without a word. The user decides.
QMessageBox::StandardButton TextCompareQuestions::overwriteChanged(const QString& path)
{
    // Cancel is the default because both other answers destroy something: the version on disk or
    // the edits.
    return ask(trText("File changed on disk"),
               trText("%1 has been changed on disk since it was compared.\nOverwrite it with the edited "
                      "text, reload it from disk (the edits are lost), or cancel?")
                   .arg(path),
               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel,
               {{QMessageBox::Save, trText("Overwrite")}, {QMessageBox::Discard, trText("Reload")}});
}

// A save must not silently write other characters than the ones the user sees and edited: bytes
// that did not decode (shown as replacement characters), characters the chosen encoding cannot
// hold, and lines the rows leave out would all be lost. The user is told and asked.
bool TextCompareQuestions::saveAnyway(Side side, const QStringList& losses)
{
    // No losses means no box, so an ordinary save goes through unasked.
    if (losses.isEmpty())
        return true;
    return ask(side == Side::Left ? trText("Save left file") : trText("Save right file"),
               losses.join(QLatin1String("\n\n")) + QLatin1String("\n\n") + trText("Save anyway?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QMessageBox::StandardButton TextCompareQuestions::unsavedEdits(const PerSide<bool>& dirty)
{
    const bool leftDirty = dirty[Side::Left];
    const bool rightDirty = dirty[Side::Right];
    // The last branch also catches the case of no dirty side, so callers must check for unsaved
    // edits first, as confirmDiscardEdits does.
    QString text = leftDirty && rightDirty ? trText("Both sides have unsaved changes.")
        : leftDirty                        ? trText("The left side has unsaved changes.")
                                           : trText("The right side has unsaved changes.");
    text += QLatin1Char('\n')
        + trText("Comparing again replaces the edited text with the files on disk. Save the "
                 "changes first?");
    return ask(trText("Unsaved changes"), text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
               QMessageBox::Save);
}

QString TextCompareQuestions::savePath(Side side, const QString& proposed, const SaveFileChooser& chooser)
{
    const QScopedValueRollback<bool> asking(m_open, true);
    const QString title = side == Side::Left ? trText("Save left file as") : trText("Save right file as");
    return chooser ? chooser(title, proposed, QString()) : QFileDialog::getSaveFileName(m_parent, title, proposed);
}
