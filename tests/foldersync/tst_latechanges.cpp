// What changes on disk between the listing and the moment an operation acts, over every operation
// that replaces or removes: the folder compare tab's copy, move, mirror, update and delete, and the
// sync both ways. What changed, and what the listing never held, is kept and the operation fails
// with its reason; a name as long as the file system allows is no reason to fail. The changes made
// while a file is copied are made by the engine's hook at the moment before its commit.

#include "ModalAnswers.h"
#include "folder/FolderEngine.h"
#include "folder/FolderFixture.h"
#include "folder/SyncPlan.h"
#include "foldercompare/FolderCompareProbe.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "foldersync/engine/FolderSyncRun.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// 255 bytes, the most one name may hold.
const QString kLongName = QString(251, QLatin1Char('n')) + QStringLiteral(".txt");

bool appendTo(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& relative)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, FolderRole::RelativeName).toString() == relative)
            return *it;
    }
    return nullptr;
}

// Temporary files left anywhere below `root`.
QStringList temporaryFiles(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".tmp")))
            found << path;
    }
    return found;
}

} // namespace

class LateChangesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    int serial = 0;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void lateChangesAreKept_data();
    void lateChangesAreKept();
};

void LateChangesTest::lateChangesAreKept_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("deleted"); // what the tab's delete is asked to remove, below the target root
    // What must be on disk afterwards, as buildTree lines below the base; "!name": nothing there.
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("ok");          // whether the operation reports success

    // S is the source root, T the target root; both hold top/, the tab acts on top itself.
    const QStringList tabCopying{"tab copy", "tab move", "tab mirror", "tab update"};
    const QStringList syncs{"sync to right", "sync to left"};
    const QStringList removing{"tab delete", "tab mirror", "sync to right", "sync to left"};
    const QString file = QStringLiteral("top/d/f.txt");
    const QString folder = QStringLiteral("top/gone");
    const auto add = [](const QStringList& operations, const QString& change, const QString& deleted,
                        const QStringList& kept, bool ok) {
        for (const QString& operation : operations)
            QTest::addRow("%s: %s", qPrintable(change), qPrintable(operation)) << operation << change << deleted << kept << ok;
    };
    add(tabCopying + QStringList{"tab delete"}, "edited after the listing", file, {"T/top/d/f.txt=LATE EDIT"}, false);
    add(syncs + QStringList{"tab copy", "tab delete"}, "replaced by a file of the same size and time", file,
        {"T/top/d/f.txt=olD"}, false);
    add(QStringList{"tab copy", "tab mirror", "tab update"} + syncs, "appended during the copy", file,
        {"T/top/d/f.txt=old LATE"}, false);
    add({"tab move"}, "source appended during the copy", file, {"S/top/d/f.txt=new content LATE"}, false);
    add(removing, "a new hidden entry", folder, {"T/top/gone/.new=n"}, false);
    add({"tab delete", "tab mirror"}, "an entry the filter hides", folder, {"T/top/gone/skip.log=s"}, false);
    add(removing, "a read-only file inside", folder, {"T/top/gone/g.txt=g"}, false);
    add({"tab update"}, "the file became a folder", file, {"T/top/d/f.txt/inner=i"}, false);
    add({"tab delete"}, "the folder became a file", folder, {"T/top/gone=file now"}, false);
    add(syncs + QStringList{"tab copy"}, "the root's link pointed elsewhere", file,
        {"T2/top/d/f.txt=old", "T2/top/gone/g.txt=g"}, false);
    // The folders the pending copies were written in are gone from their paths: nothing lands in
    // the moved tree, nothing makes the root again, and no temporary file stays in either.
    add(syncs, "the target root renamed away during the run", file, {"T.moved/top/d/f.txt=old", "!T"}, false);
    add({"tab copy", "tab move", "tab mirror", "sync to right", "sync to left"}, "a name of 255 bytes", file,
        {"T/top/" + kLongName + "=long", "T/top/d/f.txt=new content"}, true);
    // What the listing never held on both sides was there all along: it is replaced, not taken
    // for something that appeared since.
    add({"tab move"}, "a hidden entry on both sides", file, {"T/top/d/.gitignore=new", "T/top/d/f.txt=new content"},
        true);
    add({"tab copy", "tab move", "tab update"}, "a file the filter hides on both sides", file,
        {"T/top/x.log=new log", "T/top/d/f.txt=new content"}, true);
}

void LateChangesTest::lateChangesAreKept()
{
    QFETCH(QString, operation);
    QFETCH(QString, change);
    QFETCH(QString, deleted);
    QFETCH(QStringList, kept);
    QFETCH(bool, ok);

    const QString base = dir.filePath(QString::number(++serial));
    const QString source = base + QStringLiteral("/S");
    const QString target = base + QStringLiteral("/T");
    const bool repointed = change == "the root's link pointed elsewhere";
    QStringList targetLines{"top/d/f.txt=old@0", "top/gone/g.txt=g@0", "top/gone/skip.log=s@0"};
    QStringList sourceLines{"top/d/f.txt=new content@5000"};
    if (change == "a hidden entry on both sides") {
        sourceLines << "top/d/.gitignore=new@5000";
        targetLines << "top/d/.gitignore=old@0";
    }
    if (change == "a file the filter hides on both sides") {
        sourceLines << "top/x.log=new log@5000";
        targetLines << "top/x.log=old log@0";
    }
    if (change == "a name of 255 bytes")
        sourceLines << "top/" + kLongName + "=long@5000";
    if (change == "the target root renamed away during the run")
        sourceLines << "top/z.txt=z@5000";
    QVERIFY(buildTree(source, sourceLines));
    if (repointed) {
        // Two trees alike in names, sizes and times; the target root is a link to the first.
        QVERIFY(buildTree(base + "/T1", targetLines));
        QVERIFY(buildTree(base + "/T2", targetLines));
        QVERIFY(QFile::link(base + "/T1", target));
    } else {
        QVERIFY(buildTree(target, targetLines));
    }

    const auto changeAfterListing = [&] {
        if (change == "edited after the listing") {
            QVERIFY(writeFileContent(target + "/top/d/f.txt", "LATE EDIT"));
            QVERIFY(setModified(target + "/top/d/f.txt", 0));
        } else if (change == "replaced by a file of the same size and time") {
            QVERIFY(writeFileContent(base + "/other", "olD"));
            QVERIFY(setModified(base + "/other", 0));
            QVERIFY(::rename(QFile::encodeName(base + "/other").constData(),
                             QFile::encodeName(target + "/top/d/f.txt").constData()) == 0);
        } else if (change == "a new hidden entry") {
            QVERIFY(writeFileContent(target + "/top/gone/.new", "n"));
        } else if (change == "a read-only file inside") {
            QVERIFY(QFile::setPermissions(target + "/top/gone/g.txt", QFile::ReadOwner));
        } else if (change == "the file became a folder") {
            QVERIFY(QFile::remove(target + "/top/d/f.txt"));
            QVERIFY(buildTree(target, {"top/d/f.txt/inner=i"}));
        } else if (change == "the folder became a file") {
            QVERIFY(QDir(target + "/top/gone").removeRecursively());
            QVERIFY(writeFileContent(target + "/top/gone", "file now"));
        } else if (repointed) {
            QVERIFY(QFile::remove(target));
            QVERIFY(QFile::link(base + "/T2", target));
        }
    };
    // The change made while a file is copied, right before the copy takes its target's place.
    const BeforeCommit beforeCommit = [&](const QString& path) {
        if (!path.endsWith(QLatin1String("/top/d/f.txt")))
            return;
        if (change == "appended during the copy")
            appendTo(path, " LATE");
        if (change == "source appended during the copy")
            appendTo(source + "/top/d/f.txt", " LATE");
        if (change == "the target root renamed away during the run")
            QDir(base).rename(QStringLiteral("T"), QStringLiteral("T.moved"));
    };

    bool reportedOk = false;
    if (operation.startsWith(QLatin1String("sync"))) {
        const bool toRight = operation == "sync to right";
        const QString left = toRight ? source : target;
        const QString right = toRight ? target : source;
        // As the tool does: the roots' identities first, then the listing.
        SyncRunChecks checks;
        QVERIFY(entryIdentityAt(left, &checks.roots[Side::Left]) && entryIdentityAt(right, &checks.roots[Side::Right]));
        const QList<SyncPlanItem> plan = buildSyncPlan(compareFolderTree(left, right, QString(), CompareMethod::Rules, nullptr, 0, {}),
                                                       toRight ? SyncDirection::LeftToRight : SyncDirection::RightToLeft);
        QList<int> steps;
        for (int i = 0; i < plan.size(); ++i) {
            if (plan.at(i).action != SyncAction::Skip)
                steps << i;
        }
        changeAfterListing();
        checks.beforeCommit = beforeCommit;
        const SyncRunOutcome outcome = runSyncPlan(plan, toRight ? SyncDirection::LeftToRight : SyncDirection::RightToLeft, steps, left, right, nullptr, nullptr, {}, checks);
        reportedOk = outcome.failed == 0;
    } else {
        FolderCompareWidget widget;
        widget.pathEdit(Side::Left)->setText(source);
        widget.pathEdit(Side::Right)->setText(target);
        QVERIFY(widget.applyPathsAndLoad());
        const auto settled = [&widget] {
            return !widget.controller().fileOperationRunning() && !widget.controller().isBusy();
        };
        QTRY_VERIFY(settled());
        changeAfterListing();
        if (change == "an entry the filter hides" || change == "a file the filter hides on both sides")
            widget.controller().setNameFilter(QStringLiteral("*.txt"));
        widget.controller().setBeforeCommit(beforeCommit);
        FolderFileCommands* commands = FolderCompareProbe(widget).fileCommands();
        // Yes to a confirmation, then OK to a warning (a warning box has no Yes: it is closed).
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes), ModalAnswers::click(QMessageBox::Ok)});
        const QString from = source + "/top";
        const QString to = target + "/top";
        QString logged;
        if (operation == "tab copy") {
            commands->copyToOtherSide(from, to, findItem(FolderCompareProbe(widget).leftTree(), "top"));
            logged = " copy: ";
        } else if (operation == "tab move") {
            commands->moveToOtherSide(from, to);
            logged = " move: ";
        } else if (operation == "tab mirror") {
            commands->mirrorToSide(from, to, Side::Right);
            logged = " mirror: ";
        } else if (operation == "tab update") {
            commands->updateSide(from, to, Side::Right);
            logged = " update: ";
        } else {
            commands->deletePath(target + '/' + deleted);
            logged = " delete: ";
        }
        QTRY_VERIFY(settled());
        reportedOk = FolderCompareProbe(widget).logPanel()->toPlainText().contains(logged);
        QCOMPARE(answers.texts.size() > (operation == "tab mirror" || operation == "tab delete" ? 1 : 0), !ok);
    }
    QFile::setPermissions(target + "/top/gone/g.txt", QFile::ReadOwner | QFile::WriteOwner);

    QCOMPARE(reportedOk, ok);
    for (const QString& line : kept) {
        if (line.startsWith(QLatin1Char('!'))) {
            QVERIFY2(!QFileInfo::exists(base + '/' + line.mid(1)), qPrintable(line));
            continue;
        }
        const int eq = int(line.indexOf(QLatin1Char('=')));
        QCOMPARE(QString::fromUtf8(readTestFile(base + '/' + line.left(eq))), line.mid(eq + 1));
    }
    QCOMPARE(temporaryFiles(base), QStringList());
}

QTEST_MAIN(LateChangesTest)
#include "tst_latechanges.moc"
