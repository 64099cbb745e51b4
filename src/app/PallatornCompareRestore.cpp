// Reopening a recorded session: the tool its type names, in a new tab titled after the record,
// wired like a New tab of its kind, filled with the record's paths and started.

#include "app/PallatornCompare.h"

#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "content/BinaryCompareWidget.h"
#include "core/Translate.h"
#include "foldertools/ChecksumWidget.h"
#include "foldertools/DropLineEdit.h"
#include "text/TextCompareWidget.h"

#include <QLineEdit>

namespace {

// What a record must hold besides its type for its tool to open.
enum class Needs { Nothing, LeftPath, BasePath };

enum class Tagging {
    Register,
    // Tagged with the record's paths at once: the tool records no finished runs through its tab.
    RecordPaths,
    // Registered, then tagged with the archive: the browser's runs are its members, not it.
    RegisterWithArchive,
};

struct RestoreRow {
    const char* keyword;
    Needs needs;
    // The title when the record has no name (translated); null: the record's name, even empty.
    const char* unnamedTitle;
    Tagging tagging;
    void (*fillAndStart)(QWidget* tool, const SessionTabEntry& record);
};

void fillPaths(QLineEdit* left, QLineEdit* right, const SessionTabEntry& record)
{
    left->setText(record.leftPath);
    right->setText(record.rightPath);
}

// In the order in which a record's type is tested.
const RestoreRow kRestoreRows[] = {
    {"text", Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         auto* text = static_cast<TextCompareWidget*>(tool);
         fillPaths(text->leftPathEdit, text->rightPathEdit, record);
         text->onCompare();
     }},
    {"binary", Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         auto* binary = static_cast<BinaryCompareWidget*>(tool);
         fillPaths(binary->leftPathEdit, binary->rightPathEdit, record);
         binary->onCompare();
     }},
    {"checksum", Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         auto* checksum = static_cast<ChecksumWidget*>(tool);
         fillPaths(checksum->leftPathEdit, checksum->rightPathEdit, record);
         checksum->onCompute();
     }},
};

const RestoreRow* restoreRowFor(const SessionTabEntry& record)
{
    for (const RestoreRow& row : kRestoreRows) {
        if (record.type != QLatin1String(row.keyword))
            continue;
        const bool held = row.needs == Needs::Nothing
            || !(row.needs == Needs::LeftPath ? record.leftPath : record.basePath).isEmpty();
        return held ? &row : nullptr;
    }
    return nullptr;
}

} // namespace

void PallatornCompare::openSessionRecord(const SessionTabEntry& entry)
{
    if (const RestoreRow* row = restoreRowFor(entry)) {
        const QString title =
            entry.name.isEmpty() && row->unnamedTitle ? trText(row->unnamedTitle) : entry.name;
        QWidget* tool = openToolTab(row->keyword, title);
        switch (row->tagging) {
        case Tagging::Register:
            registerTab(tool, entry.type);
            break;
        case Tagging::RecordPaths:
            setTabSessionProperties(tool, entry.type, entry.leftPath, entry.rightPath, QString());
            break;
        case Tagging::RegisterWithArchive:
            registerTab(tool, entry.type);
            setTabSessionProperties(tool, entry.type, entry.leftPath, QString(), QString());
            break;
        }
        row->fillAndStart(tool, entry);
    }
    if (!entry.leftPath.isEmpty())
        showRecentSession(entry);
}
