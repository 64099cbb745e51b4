#pragma once

#include "diff/MergeInput.h"
#include "diff/TextEncoding.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <array>

class QWidget;

// The modal questions of the merge tab before it writes the merged text, which keep a file from
// being lost or written in a form the user did not expect.
class MergeSaveQuestions
{
public:
    explicit MergeSaveQuestions(QWidget* parent) : parent(parent) { }

    QMessageBox::StandardButton ask(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton preferred);
    // An existing file is replaced only when the user says so; an input of the merge (`inputPaths`:
    // base, left and right, absolute) is named as such, since overwriting it loses that version.
    bool overwriteTarget(const QString& path, const QStringList& inputPaths);
    // Bytes of an input that did not decode are replacement characters in the merged text, and
    // characters the encoding cannot hold would be replaced too: both change the file beyond the
    // merge, so the user is told and asked.
    bool saveDespiteLosses(const TextEncodeReport& encoded, const QString& targetName,
                           const std::array<const MergeInputFile*, 3>& inputs, const QStringList& inputPaths);

private:
    QWidget* parent;
};
