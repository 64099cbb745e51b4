// The merge run of the three-way merge tab: reading the three files, merging them and showing the
// result.
#include "text/ThreeWayMergeWidget.h"

#include "core/Translate.h"
#include "diff/DiffEngine.h"
#include "kit/WaitCursor.h"
#include "textview/DiffTextEdit.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <utility>

void ThreeWayMergeWidget::onMerge()
{
    const QString base = basePathEdit->text().trimmed();
    const QString left = leftPathEdit->text().trimmed();
    const QString right = rightPathEdit->text().trimmed();
    if (base.isEmpty() || left.isEmpty() || right.isEmpty()) {
        QMessageBox::warning(this, trText("Missing files"), trText("Select base, left, and right files first."));
        return;
    }
    // A new merge replaces the merged text: the user's work there is saved or given up first.
    if (!confirmDiscardMerged())
        return;

    WaitCursor busy;
    busy.show();
    MergeInputFile readBase;
    MergeInputFile readLeft;
    MergeInputFile readRight;
    const std::pair<QString, MergeInputFile*> reads[] = {{base, &readBase}, {left, &readLeft}, {right, &readRight}};
    for (const auto& [path, input] : reads) {
        QString error;
        if (!readMergeFileLines(path, input, &error)) {
            busy.hide();
            QMessageBox::critical(this, trText("Read failed"), trText("Error reading file: %1").arg(error));
            return;
        }
    }

    const QFileInfo rightInfo(right);
    saveDir = rightInfo.absolutePath();
    saveName = rightInfo.fileName().isEmpty() ? QStringLiteral("merged.txt") : rightInfo.fileName();
    // The proposed target is an input file: the first save asks before it overwrites it.
    saveTargetConfirmed = false;
    inputPaths = {QFileInfo(base).absoluteFilePath(), QFileInfo(left).absoluteFilePath(),
                  rightInfo.absoluteFilePath()};

    QList<ConflictBlock> merged;
    const QStringList lines = mergeThreeWay(readBase.lines, readLeft.lines, readRight.lines, &merged);
    leftPane->setLines(diffLines(readBase.lines, readLeft.lines, threeWayMergeDiffOptions()), false);
    rightPane->setLines(diffLines(readBase.lines, readRight.lines, threeWayMergeDiffOptions()), false);

    baseInput = std::move(readBase);
    leftInput = std::move(readLeft);
    rightInput = std::move(readRight);
    format = mergedFileFormat(baseInput, leftInput, rightInput);
    shownConflict = -1;
    replaceMergedText(lines.join(QLatin1Char('\n')));
    mergedModified = false;
    if (!parseError.isEmpty())
        statusLabel->setText(parseError);

    emit tabTitleChanged(QStringLiteral("%1  ⇔  %2").arg(QFileInfo(left).fileName(), rightInfo.fileName()));
    emit comparisonFinished(base, left, right);
}
