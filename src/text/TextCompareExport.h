#pragma once

#include "text/TextCompareQuestions.h"

class QWidget;
class TextCompareController;

// The Export button of the text compare tab: the HTML report of the shown result written to a file
// the user picks, with another name offered when it cannot be written there, and a word instead of
// a dialog when there is no result.
class TextCompareExport
{
public:
    // `chooser` stands in for the standard file dialog while it is set.
    TextCompareExport(QWidget* parent, const TextCompareController& controller, TextCompareQuestions& questions,
                      const TextCompareQuestions::SaveFileChooser& chooser)
        : m_parent(parent), m_controller(controller), m_questions(questions), m_chooser(chooser)
    {
    }

    void run();

private:
    QWidget* m_parent;
    const TextCompareController& m_controller;
    TextCompareQuestions& m_questions;
    const TextCompareQuestions::SaveFileChooser& m_chooser;
};
