#include "app/ToolKinds.h"

#include "app/PallatornCompare.h"
#include "content/BinaryCompareWidget.h"
#include "foldertools/ChecksumWidget.h"
#include "text/TextCompareWidget.h"

#include <QtGlobal>

namespace {

// How a tool is wired to the main window besides its tagging.
enum Wiring : unsigned {
    TitleHook = 1u << 0,
    OpensText = 1u << 1,
    OpensBinary = 1u << 2,
};

template <class Tool>
QWidget* create()
{
    return new Tool;
}

// Checked at compile time: a row that asks for a connection its tool has no signal for does not
// build.
template <class Tool, unsigned Wires>
void wire(QWidget* widget, PallatornCompare* window)
{
    auto* tool = qobject_cast<Tool*>(widget);
    if (!tool)
        return;
    if constexpr ((Wires & TitleHook) != 0)
        QObject::connect(tool, &Tool::tabTitleChanged, window,
                         [window, tool](const QString& title) { window->retitleTab(tool, title); });
    if constexpr ((Wires & OpensText) != 0)
        QObject::connect(tool, &Tool::openTextCompare, window, &PallatornCompare::onOpenTextCompare);
    if constexpr ((Wires & OpensBinary) != 0)
        QObject::connect(tool, &Tool::openBinaryCompare, window, &PallatornCompare::onOpenBinaryCompare);
}

template <class Tool, unsigned Wires = TitleHook>
ToolKind kind(const char* keyword, const char* newTitle, bool registeredWhenNew = true)
{
    return {keyword, newTitle, &create<Tool>, &wire<Tool, Wires>, registeredWhenNew};
}

} // namespace

const ToolKind* toolKindOf(const QString& keyword)
{
    static const ToolKind kinds[] = {
        kind<TextCompareWidget>("text", QT_TRANSLATE_NOOP("Ombrelayne", "Text compare %1")),
        kind<BinaryCompareWidget>("binary", QT_TRANSLATE_NOOP("Ombrelayne", "Binary compare %1")),
        kind<ChecksumWidget>("checksum", QT_TRANSLATE_NOOP("Ombrelayne", "Checksum %1")),
    };
    for (const ToolKind& row : kinds) {
        if (keyword == QLatin1String(row.keyword))
            return &row;
    }
    return nullptr;
}
