#pragma once

#include "core/Side.h"
#include "diff/TextLines.h"

#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QComboBox;
class QToolButton;
class QWidget;
class TextCompareController;
struct TextSessionSettings;

// The format controls of the text compare tab: each side's bar (file type, encoding, line
// ending) above the panes and the Format menu of the tool bar, with the file type in force,
// detected from the files' suffixes or chosen. What they pick goes to the tab through signals.
class TextCompareFormats : public QObject
{
    Q_OBJECT

public:
    // The menus belong to `owner`, the tab.
    TextCompareFormats(TextCompareController& controller, QWidget* owner);

    // The Format menu's button, for the tool bar, and the bars of both sides, for above the
    // panes; each built once, where the tab lays them out.
    QToolButton* buildMenuButton();
    QWidget* buildBars();

    QComboBox* typeCombo(Side side) const { return m_bars[side].type; }
    QComboBox* encodingCombo(Side side) const { return m_bars[side].encoding; }
    QComboBox* eolCombo(Side side) const { return m_bars[side].eol; }
    QString encodingId(Side side) const;
    // The break every line of a side saved with a line ending the user picked takes.
    LineEnding chosenEnding(Side side) const;

    // A compare's result is in: the bars show what each side was read in (an empty side what it
    // takes from the other one), and the file type follows the files or the user's choice.
    void showRead();
    // The encoding entries now shown are the ones in force; putBackEncoding shows the side's
    // one in force again, for a change that was refused.
    void noteEncodingChoices();
    void putBackEncoding(Side side);
    // The file types and encodings the options name. "Everything else" on both sides and
    // automatic detection keep the detection; a named encoding becomes the pick for the file
    // that the path field names (`fieldPaths`), as a pick on the bar would.
    void applyOptions(const TextSessionSettings& settings, const PerSide<QString>& fieldPaths);

signals:
    // The side's panes are to colour their text as `id`.
    void languageChanged(Side side, const QString& id);
    void encodingPicked(Side side);
    // "Edit…" of the Format menu: the session settings on its Format page.
    void settingsAsked(int page);

private:
    struct Bar {
        QComboBox* type = nullptr;
        QComboBox* encoding = nullptr;
        QComboBox* eol = nullptr;
        // The encoding entry in force, so that a change refused at the unsaved-edits question
        // can be put back.
        int encodingChoice = 0;
    };

    QWidget* buildBar(Side side);
    void changeFileType(Side side);
    void refreshMenu();
    void applyDetected();
    void applyChosen(const QString& id);

    TextCompareController& m_controller;
    QWidget* m_owner;
    PerSide<Bar> m_bars;
    QToolButton* m_button = nullptr;
    QAction* m_detectedAction = nullptr;
    QActionGroup* m_fileTypeGroup = nullptr;
    // The file type follows each file's suffix; else both sides show m_syntaxId.
    bool m_auto = true;
    QString m_syntaxId = QStringLiteral("txt");
};
