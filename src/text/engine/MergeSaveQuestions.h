#pragma once

#include "diff/MergeInput.h"
#include "diff/TextEncoding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The answers the merge tab's questions offer; the view shows each as the dialog button of the
// same name.
enum class MergeAnswer { Yes, No, Save, Discard, Cancel };

// A question the merge tab asks before it writes or replaces the merged text, as a value: the
// view turns it into a dialog and hands the answer back. Every question of a save goes on with
// Yes only.
struct MergeQuestion {
    QString title;
    QString text;
    QList<MergeAnswer> answers;
    MergeAnswer preferred = MergeAnswer::Cancel;
};

// The questions that keep a file from being lost or written in a form the user did not expect.
namespace MergeSaveQuestions {

// Edits of the merged text that a replacement would drop: saved first, given up, or kept.
MergeQuestion unsavedChanges();
// Conflict blocks still open are written with their markers; Save and Save as say it their own way.
MergeQuestion openConflicts(int count, bool saveAs);
// Marker lines that no longer form blocks (`parseError` says why) would be written as they are.
MergeQuestion brokenMarkers(const QString& parseError, bool saveAs);
// An existing file is replaced only when the user says so; an input of the merge (`inputPaths`:
// base, left and right, absolute) is named as such, since overwriting it loses that version.
// None for a file that does not exist.
QList<MergeQuestion> overwriteTarget(const QString& path, const QStringList& inputPaths);
// A file the tab read or wrote has been changed by another program since: overwritten only on Yes.
MergeQuestion changedOnDisk(const QString& path);
// Bytes of an input that did not decode are replacement characters in the merged text, and
// characters the encoding cannot hold would be replaced too: both change the file beyond the
// merge, so the user is told and asked; so are inputs read in different encodings, of which the
// merged text takes one. None when nothing is lost.
// `changedLines` are the lines the encoding would change, named in the question with what they
// become.
QList<MergeQuestion> savesDespiteLosses(const TextEncodeReport& encoded, const QList<ChangedLine>& changedLines,
                                        const QString& targetName,
                                        const std::array<const MergeInputFile*, 3>& inputs,
                                        const QStringList& inputPaths);

} // namespace MergeSaveQuestions
