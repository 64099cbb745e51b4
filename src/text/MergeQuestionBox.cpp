/*
 * Shows a MergeQuestion as a modal message box and turns the pressed button back into a
 * MergeAnswer, with buttonOf as the one mapping used in both directions.
 */
#include "text/MergeQuestionBox.h"

#include <QMessageBox>

namespace {

QMessageBox::StandardButton buttonOf(MergeAnswer answer)
{
    switch (answer) {
    case MergeAnswer::Yes:
        return QMessageBox::Yes;
    case MergeAnswer::No:
        return QMessageBox::No;
    case MergeAnswer::Save:
        return QMessageBox::Save;
    case MergeAnswer::Discard:
        return QMessageBox::Discard;
    case MergeAnswer::Cancel:
        break;
    }
    // Cancel shares this exit with any value that has no case above, so an answer added to the
    // enum shows as a Cancel button until it gets its own case.
    return QMessageBox::Cancel;
}

} // namespace

MergeAnswer askMergeQuestion(QWidget* parent, const MergeQuestion& question)
{
    QMessageBox::StandardButtons buttons;
    for (const MergeAnswer answer : question.answers)
        buttons |= buttonOf(answer);
    QMessageBox box(QMessageBox::Question, question.title, question.text, buttons, parent);
    box.setDefaultButton(buttonOf(question.preferred));
    const int clicked = box.exec();
    for (const MergeAnswer answer : question.answers) {
        if (clicked == buttonOf(answer))
            return answer;
    }
    // Closed without a button: the escape button's answer, which never goes on.
    return MergeAnswer::Cancel;
}

// Stops at the first answer other than Yes, so later questions are not shown; an empty list gives
// true.
bool askUntilRefused(QWidget* parent, const QList<MergeQuestion>& questions)
{
    for (const MergeQuestion& question : questions) {
        if (askMergeQuestion(parent, question) != MergeAnswer::Yes)
            return false;
    }
    return true;
}
