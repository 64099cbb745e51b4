/*
 * Runs one test over the two functions that fill a menu with built-in comparison presets, handed
 * in as function pointers. Labels and ids in a row must be in the same order, because the test
 * triggers the actions in menu order and compares the ids it collects.
 */
#include "kit/PresetMenus.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using FillMenu = void (*)(QMenu*, std::function<void(const QString&)>);
// QTest keeps row values in QVariants, which need the pointer type to be declared as a metatype.
Q_DECLARE_METATYPE(FillMenu)

class TestPresetMenus : public QObject
{
    Q_OBJECT

private slots:
    void menus_data()
    {
        QTest::addColumn<FillMenu>("fill");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("toolTip");
        // The conversion gives the value the column's pointer type, which the bare function name
        // does not have.
        QTest::newRow("text") << FillMenu(fillTextPresetMenu)
                              << QStringList{"Strict (all significant)", "Ignore whitespace", "Ignore case",
                                             "Relaxed (ws, case, EOL, blank lines)"}
                              << QStringList{"@preset/text/ob-strict", "@preset/text/ob-ignore-whitespace",
                                             "@preset/text/ob-ignore-case", "@preset/text/ob-relaxed"}
                              << "Apply built-in text comparison rules";
        QTest::newRow("folder") << FillMenu(fillFolderPresetMenu)
                                << QStringList{"Date and size (rules)", "CRC content compare",
                                               "Binary content compare"}
                                << QStringList{"@preset/folder/ob-rules", "@preset/folder/ob-crc",
                                               "@preset/folder/ob-binary"}
                                << "Apply built-in folder compare handling rules";
    }
    // Each fill appends the table after what the menu holds; each action hands over its id.
    void menus()
    {
        QFETCH(FillMenu, fill);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, ids);
        QFETCH(QString, toolTip);
        QMenu menu;
        menu.addAction("mine");
        QStringList chosen;
        const auto onChosen = [&chosen](const QString& id) { chosen << id; };
        fill(&menu, onChosen);
        fill(&menu, onChosen);
        // A null menu and, on the next line, an empty function must both add nothing; the count
        // below would show it.
        fill(nullptr, onChosen);
        fill(&menu, {});
        QVERIFY(menu.toolTipsVisible());

        const QList<QAction*> actions = menu.actions();
        // One action of the menu's own plus two fills: 9 for text, 7 for folder.
        QCOMPARE(actions.size(), 1 + 2 * labels.size());
        QCOMPARE(actions.first()->text(), QString("mine"));
        for (int i = 1; i < actions.size(); ++i) {
            // The index wraps round for the second fill: with four labels, action 5 is label 0
            // again.
            QCOMPARE(actions[i]->text(), labels[(i - 1) % labels.size()]);
            QCOMPARE(actions[i]->toolTip(), toolTip);
            actions[i]->trigger();
        }
        // The loop starts at 1, so "mine" is not triggered, and each preset reports its id once
        // per fill.
        QCOMPARE(chosen, ids + ids);
    }
};

QTEST_MAIN(TestPresetMenus)
#include "tst_presetmenus.moc"
