#pragma once

#include <QString>

class QAbstractButton;

// The syntax ids shared by the highlighter and the text tools' syntax menus: "cpp", "py", "xml",
// "sql", "sh" and "txt" (plain text).
struct SyntaxEntry
{
    const char* id;    // Latin-1
    const char* label; // English source text, translated where shown
};

// In menu order.
extern const SyntaxEntry syntaxTable[6];

// The id for a file suffix given without the dot; blanks and letter case are ignored.
QString syntaxIdForSuffix(const QString& suffix);
// The id of the suffix lists that the highlighter knows, for an already lower-cased text that is
// not trimmed; "txt" for anything else. syntaxIdForSuffix knows a few suffixes more.
QString highlighterSyntaxId(const QString& lowered);
// The translated label of an id; "Everything else" for anything that is no id.
QString syntaxDisplayName(const QString& id);

// Sets the icon of the path when it gives one (else the button keeps its icon); the icon size
// becomes 20 x 20 in every case.
void setButtonIcon(QAbstractButton* button, const QString& iconPath);
// The copy arrow of the current theme, looked up anew at each call.
QString arrowRightIconPath();
