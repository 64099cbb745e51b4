#include "foldertools/DropLineEdit.h"
#include "foldertools/FolderMergeWidget.h"
#include "foldertools/FolderSyncWidget.h"
#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMimeData>
#include <QSignalSpy>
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

    QTest::newRow("folder merge")
        << toolCase<FolderMergeWidget>(
               [](FolderMergeWidget* t) {
                   setTexts({{t->basePathEdit, "/b"}, {t->leftPathEdit, "/l"}, {t->rightPathEdit, "/r"}});
                   t->onCompare();
               },
               [](FolderMergeWidget* t) { return texts({t->basePathEdit, t->leftPathEdit, t->rightPathEdit}); },
               {"/b", "/l", "/r"}, {kTitle, kFinished3, "openThreeWayMerge(QString,QString,QString)"});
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
