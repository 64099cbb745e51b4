// Every tool that removes, renames or makes entries at paths it listed, run on a tree where a
// Latin-1 name stands beside the name a decoder makes of it (U+FFFD): each must act on the entry
// it listed and leave the twin as it was.

#include "ByteNamedTree.h"
#include "ModalAnswers.h"
#include "core/FileSystemName.h"
#include "disktools/engine/DuplicateDeletion.h"
#include "folder/ExtractedTreeCheck.h"
#include "folder/FileOperations.h"
#include "foldercompare/FolderCompareProbe.h"
#include "foldercompare/FolderCompareWidget.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tools, each with what it is told to do with "caf\xE9" below the tree's root.
enum class Tool {
    DuplicateDeletion,   // deletes a/caf\xE9, its copy b/caf\xE9 kept
    ArchiveCleanUp,      // removes the links that lead out of the extracted tree
    FolderTabRename,     // renames caf\xE9 to "renamed"
    FolderTabNewFolder,  // makes "made" in the folder caf\xE9
    FolderTabDelete,     // deletes caf\xE9
};

const QByteArray kLatin = "caf\xE9";
const QByteArray kReplaced = "caf\xEF\xBF\xBD";

ModalAnswers::Answer typeText(const QString& text)
{
    return [text](QDialog* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        input->setTextValue(text);
        input->accept();
    };
}

// Runs a command of the folder tab comparing `root` with an empty folder, on the Latin-1 entry.
void runOnFolderTab(const QString& root, const QString& empty, Tool tool)
{
    FolderCompareWidget widget;
    widget.pathEdit(Side::Left)->setText(root);
    widget.pathEdit(Side::Right)->setText(empty);
    QVERIFY(widget.applyPathsAndLoad());
    const auto settled = [&widget] {
        return !widget.controller().fileOperationRunning() && !widget.controller().isBusy();
    };
    QTRY_VERIFY(settled());
    const QString latin = root + QLatin1Char('/') + fileSystemString(kLatin);
    FolderFileCommands* commands = FolderCompareProbe(widget).fileCommands();
    if (tool == Tool::FolderTabRename) {
        ModalAnswers answers({typeText(QStringLiteral("renamed"))});
        commands->renamePath(latin, fileSystemString(kLatin));
        QVERIFY(answers.allAnswered());
    } else if (tool == Tool::FolderTabNewFolder) {
        ModalAnswers answers({typeText(QStringLiteral("made"))});
        commands->createFolder(latin, true, true);
        QVERIFY(answers.allAnswered());
    } else {
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
        commands->deletePath(latin);
        QTRY_VERIFY(answers.allAnswered());
    }
    QTRY_VERIFY(settled());
}

} // namespace

class ByteNamedToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachToolActsOnTheEntryListed_data();
    void eachToolActsOnTheEntryListed();
};

void ByteNamedToolsTest::eachToolActsOnTheEntryListed_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QByteArrayList>("tree"); // as writeByteNamedEntry takes it
    QTest::addColumn<QByteArrayList>("after"); // as byteNamedEntries gives it

    QTest::newRow("duplicate deletion")
        << Tool::DuplicateDeletion
        << QByteArrayList{"a/" + kLatin + "=copy", "b/" + kLatin + "=copy", "a/" + kReplaced + "=unrelated"}
        << QByteArrayList{"a/", "a/" + kReplaced + "=unrelated", "b/", "b/" + kLatin + "=copy"};
    QTest::newRow("archive extract clean-up")
        << Tool::ArchiveCleanUp << QByteArrayList{kLatin + "->/", kReplaced + "=extracted"}
        << QByteArrayList{kReplaced + "=extracted"};
    QTest::newRow("folder tab rename")
        << Tool::FolderTabRename << QByteArrayList{kLatin + "=latin", kReplaced + "=replaced"}
        << QByteArrayList{kReplaced + "=replaced", "renamed=latin"};
    QTest::newRow("folder tab new folder")
        << Tool::FolderTabNewFolder << QByteArrayList{kLatin + "/", kReplaced + "/"}
        << QByteArrayList{kLatin + "/", kLatin + "/made/", kReplaced + "/"};
    QTest::newRow("folder tab delete")
        << Tool::FolderTabDelete << QByteArrayList{kLatin + "=latin", kReplaced + "=replaced"}
        << QByteArrayList{kReplaced + "=replaced"};
}

void ByteNamedToolsTest::eachToolActsOnTheEntryListed()
{
    QFETCH(Tool, tool);
    QFETCH(QByteArrayList, tree);
    QFETCH(QByteArrayList, after);

    QTemporaryDir dir;
    // QTemporaryDir reaches no name that is not UTF-8.
    const auto removeTree = qScopeGuard([&dir] { removePath(dir.path()); });
    const QString root = dir.filePath(QStringLiteral("tree"));
    const QByteArray rootBytes = fileSystemBytes(root);
    QVERIFY(writeByteNamedEntry(QFile::encodeName(dir.path()), "tree/"));
    for (const QByteArray& entry : tree)
        QVERIFY(writeByteNamedEntry(rootBytes, entry));

    switch (tool) {
    case Tool::DuplicateDeletion: {
        const QString name = fileSystemString(kLatin);
        const DeletionOutcome outcome =
            deleteExtraCopies({CopiesToDelete{{root + "/a/" + name}, {root + "/b/" + name}}}, nullptr);
        QCOMPARE(outcome.deleted, 1);
        break;
    }
    case Tool::ArchiveCleanUp:
        QCOMPARE(removeLinksLeadingOutside(root), QStringList{"caf\\xE9"});
        break;
    default:
        QVERIFY(writeByteNamedEntry(QFile::encodeName(dir.path()), "empty/"));
        runOnFolderTab(root, dir.filePath(QStringLiteral("empty")), tool);
    }
    QCOMPARE(byteNamedEntries(rootBytes), after);
}

QTEST_MAIN(ByteNamedToolsTest)
#include "tst_bytenamedtools.moc"
