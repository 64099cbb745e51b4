// What both views of one side of a diff do alike, whichever the text compare shows: the editable
// pane and the read-only rows of a result too large for it. One table of cases runs on both.

#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"
#include "textview/SyntaxHighlighter.h"
#include "core/FileSystemName.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <memory>

namespace {

// Rows of equal lines with these texts on both sides.
QList<DiffLine> equalRows(const QStringList& texts)
{
    QList<DiffLine> rows;
    for (const QString& text : texts)
        rows.append({DiffLineKind::Equal, {text, text}, {int(rows.size()) + 1, int(rows.size()) + 1}});
    return rows;
}

// A view of the rows' left side, shown.
std::unique_ptr<QWidget> paneShowing(bool editable, const QList<DiffLine>& rows, DiffRowsPane** pane)
{
    if (editable) {
        auto view = std::make_unique<DiffTextEdit>();
        // As the text compare has it: the highlighter sets each row's formats.
        new SyntaxHighlighter(view->document());
        view->setLines(rows, Side::Left);
        view->showAllRows();
        *pane = view.get();
        view->resize(500, 300);
        view->show();
        return view;
    }
    auto view = std::make_unique<DiffRowsView>();
    view->setRows(DiffRows(rows), Side::Left);
    *pane = view.get();
    view->resize(500, 300);
    view->show();
    return view;
}

// The columns from the first to the last that hold a pixel other than the view's background.
QPair<int, int> inkColumns(QWidget& view)
{
    const QImage image = view.grab().toImage();
    const QRgb background = image.pixel(image.width() - 10, image.height() - 10);
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width() - 20; ++x) {
        for (int y = 0; y < image.height() - 20; ++y) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

class TestDiffRowsPanes : public QObject
{
    Q_OBJECT

private slots:
    void findStepsAlikeInBothViews_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("text");
        // Each step: "n" for Next or "p" for Previous, then where it lands as "row:start", or
        // "-" when nothing is found.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("rows");
        const QStringList words{"alpha", "beta ALPHA", "gamma", "alphabet"};
        for (const bool editable : {true, false}) {
            const char* view = editable ? "editable" : "read-only";
            QTest::newRow(qPrintable(QStringLiteral("%1: forward, any case, round the end").arg(view)))
                << editable << "alpha" << QStringList{"n 0:0", "n 1:5", "n 3:0", "n 0:0"} << words;
            QTest::newRow(qPrintable(QStringLiteral("%1: back round the start").arg(view)))
                << editable << "alpha" << QStringList{"n 0:0", "p 3:0", "p 1:5"} << words;
            QTest::newRow(qPrintable(QStringLiteral("%1: twice in one row").arg(view)))
                << editable << "a" << QStringList{"n 0:0", "n 0:4", "n 1:3"} << words;
            QTest::newRow(qPrintable(QStringLiteral("%1: nowhere").arg(view)))
                << editable << "delta" << QStringList{"n -", "p -"} << words;
            // Forward a step starts past the match, backward at any match that starts before it.
            QTest::newRow(qPrintable(QStringLiteral("%1: overlapping, forward").arg(view)))
                << editable << "aa" << QStringList{"n 0:0", "n 0:2", "n 1:1", "n 0:0"}
                << QStringList{"aaaa", "xaa"};
            QTest::newRow(qPrintable(QStringLiteral("%1: overlapping, back").arg(view)))
                << editable << "aa" << QStringList{"p 1:1", "p 0:2", "p 0:1", "p 0:0", "p 1:1"}
                << QStringList{"aaaa", "xaa"};
        }
    }
    void findStepsAlikeInBothViews()
    {
        QFETCH(bool, editable);
        QFETCH(QString, text);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, rows);
        DiffRowsPane* pane = nullptr;
        const auto view = paneShowing(editable, equalRows(rows), &pane);
        for (const QString& step : steps) {
            const bool next = step.startsWith(QLatin1Char('n'));
            const QString expected = step.mid(2);
            const bool found = next ? pane->findNext(text) : pane->findPrevious(text);
            QCOMPARE(found, expected != QLatin1String("-"));
            if (!found)
                continue;
            const TextMatch match = pane->foundMatch();
            QCOMPARE(QStringLiteral("%1:%2").arg(match.row).arg(match.start), expected);
            QCOMPARE(match.length, int(text.size()));
        }
    }

    // The view filters show the same rows in both views, from the first shown to the last.
    void showModesAlikeInBothViews_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        for (const bool editable : {true, false}) {
            const char* view = editable ? "editable" : "read-only";
            QTest::newRow(qPrintable(QStringLiteral("%1: all").arg(view))) << editable << int(ShowMode::All) << 0 << 4;
            QTest::newRow(qPrintable(QStringLiteral("%1: differences").arg(view)))
                << editable << int(ShowMode::Differences) << 1 << 3;
            QTest::newRow(qPrintable(QStringLiteral("%1: identical").arg(view)))
                << editable << int(ShowMode::Identical) << 0 << 4;
        }
    }
    void showModesAlikeInBothViews()
    {
        QFETCH(bool, editable);
        QFETCH(int, mode);
        QFETCH(int, first);
        QFETCH(int, last);
        const QList<DiffLine> rows{{DiffLineKind::Equal, {"same", "same"}, {1, 1}},
                                   {DiffLineKind::Modified, {"old", "new"}, {2, 2}},
                                   {DiffLineKind::Removed, {"gone", QString()}, {3, -1}},
                                   {DiffLineKind::Added, {QString(), "come"}, {-1, 3}},
                                   {DiffLineKind::Equal, {"end", "end"}, {4, 4}}};
        DiffRowsPane* pane = nullptr;
        const auto view = paneShowing(editable, rows, &pane);
        pane->showRows(ShowMode(mode));
        QCoreApplication::processEvents();
        QCOMPARE(int(pane->currentShowMode()), mode);
        QCOMPARE(pane->rowsInView(), qMakePair(first, last));
    }

    // A byte that did not decode is kept as a character of its own. Shown as the one replacement
    // mark, two different bytes would look alike; each is shown as its escape instead, as wide
    // as the escape typed out.
    void keptBytesShowTheirEscapes_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("read-only") << false;
    }
    void keptBytesShowTheirEscapes()
    {
        QFETCH(bool, editable);
        const auto shown = [editable](const QString& text) {
            DiffRowsPane* pane = nullptr;
            const auto view = paneShowing(editable, equalRows({text}), &pane);
            return std::make_pair(view->grab().toImage(), inkColumns(*view));
        };
        const auto e9 = shown(QStringLiteral("caf") + fileSystemString("\xE9") + QStringLiteral("x"));
        const auto e8 = shown(QStringLiteral("caf") + fileSystemString("\xE8") + QStringLiteral("x"));
        const auto typed = shown(QStringLiteral("caf<E9>x"));
        QVERIFY(e9.first != e8.first);
        QVERIFY(e9.second.first >= 0);
        QCOMPARE(e9.second.first, typed.second.first);
        QVERIFY2(qAbs(e9.second.second - typed.second.second) <= 2,
                 qPrintable(QStringLiteral("%1 against %2").arg(e9.second.second).arg(typed.second.second)));
    }
};

QTEST_MAIN(TestDiffRowsPanes)
#include "tst_diffrowspanes.moc"
