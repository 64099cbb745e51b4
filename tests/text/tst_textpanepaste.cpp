#include "../textview/DiffViewFixtures.h"
#include "text/MergedTextEdit.h"
#include "text/TextLineNumberEdit.h"
#include "textview/DiffTextEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// Reaches the pane's own paste entry points, as Qt's key handling and drops do.
template <class Pane>
class PasteProbe : public Pane
{
public:
    using Pane::canInsertFromMimeData;
    using Pane::insertFromMimeData;
};

// One editable pane of each tool that edits text, holding "one\ntwo" with the cursor at the end.
class EditablePane
{
public:
    explicit EditablePane(const QString& kind)
    {
        if (kind == QLatin1String("text compare")) {
            auto* pane = new PasteProbe<DiffTextEdit>;
            pane->setLines(rowsFromKinds(QStringLiteral("EE")), Side::Left);
            pane->showAllRows();
            bind(pane);
        } else if (kind == QLatin1String("merge result")) {
            auto* pane = new PasteProbe<MergedTextEdit>;
            pane->setLines({QStringLiteral("same 0"), QStringLiteral("same 1")});
            pane->finishFill();
            bind(pane);
        } else {
            auto* pane = new PasteProbe<TextLineNumberEdit>;
            pane->setPlainText(QStringLiteral("same 0\nsame 1"));
            bind(pane);
        }
        edit->setReadOnly(false);
        edit->moveCursor(QTextCursor::End);
        edit->show();
    }

    QPlainTextEdit* widget() const { return edit.get(); }
    std::function<bool(const QMimeData*)> canInsert;
    std::function<void(const QMimeData*)> insert;

private:
    template <class Pane>
    void bind(PasteProbe<Pane>* pane)
    {
        edit.reset(pane);
        canInsert = [pane](const QMimeData* data) { return pane->canInsertFromMimeData(data); };
        insert = [pane](const QMimeData* data) { pane->insertFromMimeData(data); };
    }

    std::unique_ptr<QPlainTextEdit> edit;
};

} // namespace

class TestTextPanePaste : public QObject
{
    Q_OBJECT

private slots:
    // Whatever the clipboard holds, or fails to hold (no owner on X11 gives no mime data at all),
    // a paste takes text and nothing else, and one with nothing to take changes nothing.
    void pasteTakesOnlyTextThatIsThere_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("takes");
        QTest::addColumn<QString>("after");
        const QString unchanged = QStringLiteral("same 0\nsame 1");
        for (const char* pane : {"text compare", "merge result", "text editor"}) {
            const QString name = QString::fromLatin1(pane);
            QTest::addRow("%s, no mime data", pane) << name << QStringLiteral("none") << false << unchanged;
            QTest::addRow("%s, empty mime data", pane) << name << QStringLiteral("empty") << false << unchanged;
            QTest::addRow("%s, an image only", pane) << name << QStringLiteral("image") << false << unchanged;
            QTest::addRow("%s, empty text", pane) << name << QStringLiteral("empty text") << false << unchanged;
            QTest::addRow("%s, two lines", pane) << name << QStringLiteral("text") << true
                                                 << QStringLiteral("same 0\nsame 1x\ny");
        }
    }
    void pasteTakesOnlyTextThatIsThere()
    {
        QFETCH(QString, pane);
        QFETCH(QString, source);
        QFETCH(bool, takes);
        QFETCH(QString, after);
        EditablePane edit(pane);
        std::unique_ptr<QMimeData> data;
        if (source != QLatin1String("none")) {
            data = std::make_unique<QMimeData>();
            if (source == QLatin1String("image"))
                data->setImageData(QImage(2, 2, QImage::Format_RGB32));
            else if (source == QLatin1String("empty text"))
                data->setText(QString());
            else if (source == QLatin1String("text"))
                data->setText(QStringLiteral("x\ny"));
        }
        QCOMPARE(edit.canInsert(data.get()), takes);
        edit.insert(data.get());
        QCOMPARE(edit.widget()->toPlainText(), after);
        QCOMPARE(edit.widget()->document()->isUndoAvailable(), after != QStringLiteral("same 0\nsame 1"));
    }

    // The paste key with a clipboard that holds nothing does nothing.
    void pasteKeyWithAnEmptyClipboardDoesNothing_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::newRow("text compare") << QStringLiteral("text compare");
        QTest::newRow("merge result") << QStringLiteral("merge result");
        QTest::newRow("text editor") << QStringLiteral("text editor");
    }
    void pasteKeyWithAnEmptyClipboardDoesNothing()
    {
        QFETCH(QString, pane);
        EditablePane edit(pane);
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(edit.widget(), QKeySequence::Paste);
        QCOMPARE(edit.widget()->toPlainText(), QStringLiteral("same 0\nsame 1"));
        QVERIFY(!edit.widget()->document()->isUndoAvailable());
    }
};

QTEST_MAIN(TestTextPanePaste)
#include "tst_textpanepaste.moc"
