#include "content/Mp3CompareWidget.h"
#include "content/VersionCompareWidget.h"
#include "foldertools/ArchiveBrowseWidget.h"
#include "foldertools/ArchiveCompareWidget.h"
#include "foldertools/DiskUsageWidget.h"
#include "foldertools/DropLineEdit.h"
#include "foldertools/DuplicateFinderWidget.h"
#include "foldertools/FolderMergeWidget.h"
#include "foldertools/FolderSnapshotWidget.h"
#include "foldertools/FolderSyncWidget.h"
#include "foldertools/GitCompareWidget.h"
#include "foldertools/SftpCompareWidget.h"
#include "system/EnvSnapshotWidget.h"
#include "system/RegistryCompareWidget.h"
#include "system/ServiceSnapshotWidget.h"
#include "system/StartupSnapshotWidget.h"
#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMimeData>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// One tool as the main window meets it: built, filled through its fields or setter (which may
// start it), then read back.
struct ToolCase
{
    std::function<QWidget*()> make;
    std::function<void(QWidget*)> fill;
    std::function<QStringList(QWidget*)> fields;
    QStringList expectedFields;
    // Whether the fill starts a run, which has to say that the tool is not available.
    bool starts = true;
    // The signals of the tool's own class, in declaration order.
    QStringList signalSignatures;
};

template <typename Tool>
ToolCase toolCase(std::function<void(Tool*)> fill, std::function<QStringList(Tool*)> fields,
                  const QStringList& expectedFields, const QStringList& signalSignatures, bool starts = true)
{
    return {[] { return new Tool; }, [fill](QWidget* tool) { fill(static_cast<Tool*>(tool)); },
            [fields](QWidget* tool) { return fields(static_cast<Tool*>(tool)); }, expectedFields, starts,
            signalSignatures};
}

const QString kTitle = QStringLiteral("tabTitleChanged(QString)");
const QString kFinished = QStringLiteral("comparisonFinished(QString,QString)");
const QString kFinished3 = QStringLiteral("comparisonFinished(QString,QString,QString)");
const QString kOpenText = QStringLiteral("openTextCompare(QString,QString)");

QStringList texts(std::initializer_list<const QLineEdit*> edits)
{
    QStringList result;
    for (const QLineEdit* edit : edits)
        result << edit->text();
    return result;
}

void setTexts(std::initializer_list<std::pair<QLineEdit*, const char*>> fills)
{
    for (const auto& [edit, text] : fills)
        edit->setText(QString::fromUtf8(text));
}

QStringList gitFields(GitCompareWidget* git)
{
    return {git->repoPathEdit->text(), git->modeCombo->currentData().toString(), git->leftRefEdit->text(),
            git->rightRefEdit->text(), git->leftRefEdit->isEnabled() ? "editable" : "locked"};
}

QStringList sftpFields(SftpCompareWidget* sftp)
{
    return {sftp->localDirEdit->text(), sftp->userEdit->text(), sftp->hostEdit->text(), sftp->remoteDirEdit->text(),
            QString::number(sftp->portSpin->value())};
}

void presetSftp(SftpCompareWidget* sftp)
{
    setTexts({{sftp->userEdit, "u"}, {sftp->hostEdit, "h"}, {sftp->remoteDirEdit, "/r"}});
    sftp->portSpin->setValue(2222);
}

} // namespace

Q_DECLARE_METATYPE(ToolCase)

class ToolSurfacesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillsFieldsAndSaysNotAvailable_data();
    void fillsFieldsAndSaysNotAvailable();
    void syncFieldsTakeADroppedFolder_data();
    void syncFieldsTakeADroppedFolder();

private:
    QTemporaryDir dir;
    QString fileA;
    QString fileB;
};

void ToolSurfacesTest::initTestCase()
{
    QVERIFY(dir.isValid());
    fileA = writeTestFile(dir, "a.mp3", "ID3");
    fileB = writeTestFile(dir, "b.mp3", "ID3");
    QVERIFY(!fileA.isEmpty() && !fileB.isEmpty());
}

void ToolSurfacesTest::fillsFieldsAndSaysNotAvailable_data()
{
    QTest::addColumn<ToolCase>("tool");
    const QString a = fileA;
    const QString b = fileB;
    const QString folder = dir.path();

    QTest::newRow("archive browse")
        << toolCase<ArchiveBrowseWidget>([](ArchiveBrowseWidget* t) { t->setArchive("/x/a.zip"); },
                                         [](ArchiveBrowseWidget* t) { return texts({t->archivePathEdit}); },
                                         {"/x/a.zip"},
                                         {kOpenText, "openBinaryCompare(QString,QString)", kTitle, kFinished});
    QTest::newRow("archive compare: quick list first, full extract second")
        << toolCase<ArchiveCompareWidget>(
               [](ArchiveCompareWidget* t) {
                   setTexts({{t->leftPathEdit, "a.zip"}, {t->rightPathEdit, "b.7z"}});
                   t->onCompare();
               },
               [](ArchiveCompareWidget* t) {
                   return texts({t->leftPathEdit, t->rightPathEdit})
                          << t->modeCombo->currentData().toString() << t->modeCombo->itemData(1).toString();
               },
               {"a.zip", "b.7z", "manifest", "full"},
               {kOpenText, "openFolderCompare(QString,QString)", kTitle, kFinished});
    QTest::newRow("disk usage")
        << toolCase<DiskUsageWidget>([](DiskUsageWidget* t) { t->setPath(" /data "); },
                                     [](DiskUsageWidget* t) { return texts({t->folderEdit}); }, {" /data "},
                                     {kTitle, "analysisFinished(QString)"});
    QTest::newRow("duplicate finder")
        << toolCase<DuplicateFinderWidget>(
               [](DuplicateFinderWidget* t) {
                   setTexts({{t->folderEdit, "/data"}});
                   t->onScan();
               },
               [](DuplicateFinderWidget* t) { return texts({t->folderEdit}); }, {"/data"}, {kTitle, kFinished});
    QTest::newRow("folder merge")
        << toolCase<FolderMergeWidget>(
               [](FolderMergeWidget* t) {
                   setTexts({{t->basePathEdit, "/b"}, {t->leftPathEdit, "/l"}, {t->rightPathEdit, "/r"}});
                   t->onCompare();
               },
               [](FolderMergeWidget* t) { return texts({t->basePathEdit, t->leftPathEdit, t->rightPathEdit}); },
               {"/b", "/l", "/r"}, {kTitle, kFinished3, "openThreeWayMerge(QString,QString,QString)"});
    QTest::newRow("folder snapshot")
        << toolCase<FolderSnapshotWidget>(
               [](FolderSnapshotWidget* t) {
                   setTexts({{t->leftPathEdit, "/l"}, {t->rightPathEdit, "r.sqsnapshot"}});
                   t->onCompare();
               },
               [](FolderSnapshotWidget* t) { return texts({t->leftPathEdit, t->rightPathEdit}); },
               {"/l", "r.sqsnapshot"}, {kTitle, kFinished});

    const QStringList gitSignals{kOpenText, kTitle, kFinished};
    const QString repo = QDir("repo").absolutePath();
    QTest::newRow("git: WORKTREE alone, in any case, is the working tree")
        << toolCase<GitCompareWidget>(
               [](GitCompareWidget* t) {
                   t->setRepository("repo", "a|b");
                   t->setRepository("repo", "worktree");
               },
               gitFields, {repo, "worktree", "HEAD", "WORKTREE", "locked"}, gitSignals);
    QTest::newRow("git: two refs, trimmed, select the refs mode")
        << toolCase<GitCompareWidget>([](GitCompareWidget* t) { t->setRepository("repo", " v1.0 | main|x"); },
                                      gitFields, {repo, "refs", "v1.0", "main", "editable"}, gitSignals);
    QTest::newRow("git: HEAD|WORKTREE in any case is the working tree")
        << toolCase<GitCompareWidget>(
               [](GitCompareWidget* t) {
                   t->setRepository("repo", "a|b");
                   t->setRepository("repo", "head|Worktree");
               },
               gitFields, {repo, "worktree", "HEAD", "WORKTREE", "locked"}, gitSignals);
    QTest::newRow("git: a single ref keeps the mode and the refs")
        << toolCase<GitCompareWidget>(
               [](GitCompareWidget* t) {
                   t->setRepository("repo", "a|b");
                   t->setRepository("repo", "v2");
               },
               gitFields, {repo, "refs", "a", "b", "editable"}, gitSignals);

    // Filling the SFTP fields never starts a compare.
    const QStringList sftpSignals{kOpenText, kTitle, "comparisonFinished(QString,QString)"};
    QTest::newRow("sftp: user, host and folder")
        << toolCase<SftpCompareWidget>(
               [](SftpCompareWidget* t) {
                   presetSftp(t);
                   t->setPaths("/local", "alice@example.org:/srv/www");
               },
               sftpFields, {"/local", "alice", "example.org", "/srv/www", "2222"}, sftpSignals, false);
    QTest::newRow("sftp: user and host keep the folder")
        << toolCase<SftpCompareWidget>(
               [](SftpCompareWidget* t) {
                   presetSftp(t);
                   t->setPaths("/local", "bob@host");
               },
               sftpFields, {"/local", "bob", "host", "/r", "2222"}, sftpSignals, false);
    QTest::newRow("sftp: no user before the at sign changes only the local folder")
        << toolCase<SftpCompareWidget>(
               [](SftpCompareWidget* t) {
                   presetSftp(t);
                   t->setPaths("/local", "@host:/x");
               },
               sftpFields, {"/local", "u", "h", "/r", "2222"}, sftpSignals, false);
    QTest::newRow("sftp: no at sign changes only the local folder")
        << toolCase<SftpCompareWidget>(
               [](SftpCompareWidget* t) {
                   presetSftp(t);
                   t->setPaths("/local", "host:/x");
               },
               sftpFields, {"/local", "u", "h", "/r", "2222"}, sftpSignals, false);
    QTest::newRow("sftp: a fresh tool listens on port 22")
        << toolCase<SftpCompareWidget>([](SftpCompareWidget* t) { t->setPaths("/local", "c@h:"); }, sftpFields,
                                       {"/local", "c", "h", "", "22"}, sftpSignals, false);

    QTest::newRow("mp3: two files start a compare")
        << toolCase<Mp3CompareWidget>(
               [a, b](Mp3CompareWidget* t) {
                   t->leftPathEdit->setText(" " + a);
                   t->rightPathEdit->setText(b);
                   t->tryCompare();
               },
               [](Mp3CompareWidget* t) { return texts({t->leftPathEdit, t->rightPathEdit}); }, {" " + a, b},
               {kTitle, kFinished});
    QTest::newRow("mp3: a folder starts nothing")
        << toolCase<Mp3CompareWidget>(
               [a, folder](Mp3CompareWidget* t) {
                   t->leftPathEdit->setText(a);
                   t->rightPathEdit->setText(folder);
                   t->tryCompare();
               },
               [](Mp3CompareWidget* t) { return texts({t->leftPathEdit, t->rightPathEdit}); }, {a, folder},
               {kTitle, kFinished}, false);
    QTest::newRow("version: two files start a compare")
        << toolCase<VersionCompareWidget>([a, b](VersionCompareWidget* t) { t->setPathsAndCompare(a, b); },
                                          [](VersionCompareWidget* t) {
                                              return texts({t->leftPathEdit, t->rightPathEdit});
                                          },
                                          {a, b}, {kTitle});
    QTest::newRow("version: a missing file starts nothing")
        << toolCase<VersionCompareWidget>([a](VersionCompareWidget* t) { t->setPathsAndCompare(a, "gone.exe"); },
                                          [](VersionCompareWidget* t) {
                                              return texts({t->leftPathEdit, t->rightPathEdit});
                                          },
                                          {a, "gone.exe"}, {kTitle}, false);
    QTest::newRow("registry")
        << toolCase<RegistryCompareWidget>(
               [](RegistryCompareWidget* t) {
                   setTexts({{t->leftPathEdit, "HKCU\\Software"}, {t->rightPathEdit, "b.hiv"}});
                   t->onCompare();
               },
               [](RegistryCompareWidget* t) { return texts({t->leftPathEdit, t->rightPathEdit}); },
               {"HKCU\\Software", "b.hiv"}, {kTitle});
    QTest::newRow("environment: sides are written as given")
        << toolCase<EnvSnapshotWidget>([](EnvSnapshotWidget* t) { t->setPathsAndCompare("", " b.sqenv "); },
                                       [](EnvSnapshotWidget* t) {
                                           return texts({t->leftPathEdit, t->rightPathEdit});
                                       },
                                       {"", " b.sqenv "}, {kTitle, kFinished});
    QTest::newRow("services")
        << toolCase<ServiceSnapshotWidget>(
               [](ServiceSnapshotWidget* t) { t->setPathsAndCompare("a.sqsvc", "[Current services]"); },
               [](ServiceSnapshotWidget* t) { return texts({t->leftPathEdit, t->rightPathEdit}); },
               {"a.sqsvc", "[Current services]"}, {kTitle, kFinished});
    QTest::newRow("startup items")
        << toolCase<StartupSnapshotWidget>(
               [](StartupSnapshotWidget* t) { t->setPathsAndCompare("a.sqstartup", ""); },
               [](StartupSnapshotWidget* t) { return texts({t->leftPathEdit, t->rightPathEdit}); },
               {"a.sqstartup", ""}, {kTitle, kFinished});
}

// A tool not built yet takes its fields as the main window fills them, but a start only says
// that it is not available: it emits nothing, so no tab title and no history entry claim a run.
void ToolSurfacesTest::fillsFieldsAndSaysNotAvailable()
{
    QFETCH(ToolCase, tool);
    std::unique_ptr<QWidget> widget(tool.make());

    const QMetaObject* meta = widget->metaObject();
    QStringList ownSignals;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int i = PendingToolWidget::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        ownSignals << QString::fromLatin1(method.methodSignature());
        spies.push_back(std::make_unique<QSignalSpy>(widget.get(), method));
    }
    QCOMPARE(ownSignals, tool.signalSignatures);

    auto* status = widget->findChild<QLabel*>(QStringLiteral("statusLabel"));
    QVERIFY(status);
    QCOMPARE(status->text(), PendingToolWidget::notAvailableText());
    status->clear();

    tool.fill(widget.get());
    QCOMPARE(tool.fields(widget.get()), tool.expectedFields);
    QCOMPARE(status->text(), tool.starts ? PendingToolWidget::notAvailableText() : QString());
    for (const auto& spy : spies)
        QCOMPARE(spy->count(), 0);
}

void ToolSurfacesTest::syncFieldsTakeADroppedFolder_data()
{
    QTest::addColumn<QStringList>("dropped"); // names in the fixture folder
    QTest::addColumn<bool>("taken");

    QTest::newRow("a folder is taken") << QStringList{"."} << true;
    QTest::newRow("a file is not taken") << QStringList{"a.mp3"} << false;
    QTest::newRow("only the first item is looked at") << QStringList{"a.mp3", "."} << false;
}

void ToolSurfacesTest::syncFieldsTakeADroppedFolder()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, taken);

    FolderSyncWidget sync;
    QSignalSpy edited(sync.rightPathEdit, &QLineEdit::editingFinished);
    QList<QUrl> urls;
    for (const QString& name : dropped)
        urls << QUrl::fromLocalFile(dir.filePath(name));
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sync.rightPathEdit, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sync.rightPathEdit, &drop);

    QCOMPARE(sync.rightPathEdit->text(), taken ? dir.filePath(".") : QString());
    QCOMPARE(edited.count(), taken ? 1 : 0);
}

QTEST_MAIN(ToolSurfacesTest)
#include "tst_toolsurfaces.moc"
