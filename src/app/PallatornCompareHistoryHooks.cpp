// The history entries of finished tool runs: each tool's finish signal, turned into an entry's
// name and paths at the moment the run finishes (so in the UI language then in force).

#include "app/PallatornCompare.h"

#include "content/BinaryCompareWidget.h"
#include "core/Translate.h"
#include "foldertools/ChecksumWidget.h"
#include "text/TextCompareWidget.h"

#include <QDir>
#include <QFileInfo>

#include <type_traits>

namespace {

// What a finished run adds to the history besides its type.
struct FinishedRun {
    QString name;
    QString left;
    QString right;
    QString base;
};

// Turns the finish signal's arguments, in the signal's order, into the entry.
using RunRule = FinishedRun (*)(const QStringList& arguments, QWidget* tool);

// The last component of a path; empty for one that ends in a separator.
QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

FinishedRun filePair(const QStringList& a, QWidget*)
{
    return {QStringLiteral("%1 <-> %2").arg(fileName(a[0]), fileName(a[1])), a[0], a[1], QString()};
}

// Connects one tool's finish signal to the history, through the rule of its type.
class HistoryHook
{
public:
    HistoryHook(PallatornCompare* window, QWidget* tool, const QString& type)
        : window(window), tool(tool), type(type)
    {
    }

    // Nothing when the tool is not of the signal's class.
    template <class Tool, class... Args>
    void on(void (Tool::*finished)(Args...), RunRule rule) const
    {
        auto* source = qobject_cast<Tool*>(tool);
        if (!source)
            return;
        QObject::connect(source, finished, window,
                         [window = window, source, type = type, rule](const std::decay_t<Args>&... arguments) {
                             const FinishedRun run = rule(QStringList{arguments...}, source);
                             window->addSessionHistory(type, run.name, run.left, run.right, run.base, source);
                         });
    }

private:
    PallatornCompare* window;
    QWidget* tool;
    QString type;
};

} // namespace

void PallatornCompare::connectHistoryHook(QWidget* tool, const QString& type)
{
    const HistoryHook hook(this, tool, type);
    if (type == QLatin1String("text"))
        hook.on(&TextCompareWidget::comparisonFinished, filePair);
    else if (type == QLatin1String("binary"))
        hook.on(&BinaryCompareWidget::comparisonFinished, filePair);
    else if (type == QLatin1String("checksum"))
        hook.on(&ChecksumWidget::comparisonFinished, filePair);
}
