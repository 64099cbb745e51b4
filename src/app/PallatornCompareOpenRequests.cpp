// Further tabs that tools ask for: the text or hex compare of one pair of files. Every request
// opens a new tab, even for paths already open; the paths are used as they come, and the tool
// opened reports what is wrong with them.

#include "app/PallatornCompare.h"

#include "content/BinaryCompareWidget.h"
#include "core/Translate.h"
#include "text/TextCompareWidget.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

// A side of a text compare's title: the file's name, marked when the side is empty or names
// nothing that exists.
QString sideTitle(const QString& path)
{
    if (path.isEmpty())
        return trText("(none)");
    const QString name = QFileInfo(path).fileName();
    return QFileInfo::exists(path) ? name : name + trText(" (missing)");
}

} // namespace

void PallatornCompare::onOpenTextCompare(const QString& leftPath, const QString& rightPath)
{
    auto* tool = static_cast<TextCompareWidget*>(openToolTab(
        "text", QStringLiteral("%1 <-> %2").arg(sideTitle(leftPath), sideTitle(rightPath))));
    registerTab(tool, QStringLiteral("text"));
    tool->leftPathEdit->setText(leftPath);
    tool->rightPathEdit->setText(rightPath);
    tool->onCompare();
}

// An archive browser shows a member as hex with its one copy on both sides.
void PallatornCompare::onOpenBinaryCompare(const QString& leftPath, const QString& rightPath)
{
    auto* tool = static_cast<BinaryCompareWidget*>(openToolTab("binary", QFileInfo(leftPath).fileName()));
    registerTab(tool, QStringLiteral("binary"));
    tool->leftPathEdit->setText(leftPath);
    tool->rightPathEdit->setText(rightPath.isEmpty() ? leftPath : rightPath);
    tool->onCompare();
}
