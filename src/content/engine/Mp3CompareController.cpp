/*
 * Runs an MP3 compare in the background and keeps its rows together with the paths they came from.
 * startCompare hands the parsing to compareRun, whose result reaches takeRows; the texts are built
 * on request from what takeRows stored. Until then they still describe the previous compare.
 */
#include "content/engine/Mp3CompareController.h"

#include "content/engine/Mp3CompareRows.h"
#include "core/CountText.h"
#include "core/PathNames.h"
#include "core/Translate.h"

#include <QFileInfo>

Mp3CompareController::Mp3CompareController(QObject* parent)
    : QObject(parent)
{
}

Mp3CompareController::~Mp3CompareController() = default;

bool Mp3CompareController::startCompare(const PerSide<QString>& files)
{
    if (files[Side::Left].isEmpty() || files[Side::Right].isEmpty())
        return false;
    // Both lambdas hold their own copy of the paths, since the caller's may be gone before the run
    // ends.
    compareRun.start(
        this,
        [files](const CancelFlag&) {
            return mp3CompareRows(parseMp3File(files[Side::Left]), parseMp3File(files[Side::Right]));
        },
        [this, files](QList<ComparedRow> rows) { takeRows(files, std::move(rows)); });
    return true;
}

void Mp3CompareController::takeRows(const PerSide<QString>& files, QList<ComparedRow> rows)
{
    // Rows and paths change together and before the signal, so a listener that asks for the
    // summary gets matching ones.
    shownRows = std::move(rows);
    shownFiles = files;
    emit compareFinished();
}

QString Mp3CompareController::fileName(Side side) const
{
    return QFileInfo(shownFiles[side]).fileName();
}

QString Mp3CompareController::summaryText() const
{
    // File names are escaped because the text is rich text, where a "<" or "&" in a name would be
    // read as markup. The four values go in through one arg call, so a "%1" inside a file name is
    // not taken for a placeholder.
    return trText("Compared %1; %2  |  Left: <b>%3</b>  |  Right: <b>%4</b>")
        .arg(countText(shownRows.size(), QT_TRANSLATE_NOOP("Ombrelayne", "%1 property"),
                       QT_TRANSLATE_NOOP("Ombrelayne", "%1 properties")),
             countText(differenceCount(),
                       QT_TRANSLATE_NOOP("Ombrelayne", "<span style='color:#d0392e;font-weight:600'>%1</span> difference"),
                       QT_TRANSLATE_NOOP("Ombrelayne", "<span style='color:#d0392e;font-weight:600'>%1</span> differences")),
             fileName(Side::Left).toHtmlEscaped(), fileName(Side::Right).toHtmlEscaped());
}

QString Mp3CompareController::titleText() const
{
    return filePairName(shownFiles[Side::Left], shownFiles[Side::Right]);
}
