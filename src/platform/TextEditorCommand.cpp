#include "platform/TextEditorCommand.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Editors that draw in a terminal, by program name. Others named in VISUAL or EDITOR are taken
// for windowed editors, which open a window of their own.
const QStringList kTerminalEditors{
    QStringLiteral("vi"),    QStringLiteral("vim"),   QStringLiteral("nvim"),   QStringLiteral("nvi"),
    QStringLiteral("elvis"), QStringLiteral("vis"),   QStringLiteral("nano"),   QStringLiteral("rnano"),
    QStringLiteral("pico"),  QStringLiteral("micro"), QStringLiteral("joe"),    QStringLiteral("jed"),
    QStringLiteral("jove"),  QStringLiteral("ne"),    QStringLiteral("mcedit"), QStringLiteral("ed"),
    QStringLiteral("hx"),    QStringLiteral("helix"), QStringLiteral("kak"),    QStringLiteral("mg"),
    QStringLiteral("zile"),  QStringLiteral("ee"),    QStringLiteral("tilde"),  QStringLiteral("dte"),
};

// The desktop's terminals in the order they are tried, each with the argument after which the
// program to run and its own arguments follow. Debian's x-terminal-emulator is the one the
// desktop chose, and takes "-e" whichever terminal it is.
struct Terminal {
    const char* name;
    const char* runs;
};
const Terminal kTerminals[] = {
    {"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}, {"konsole", "-e"},  {"xfce4-terminal", "-x"},
    {"mate-terminal", "-x"},       {"lxterminal", "-e"},     {"terminator", "-x"}, {"xterm", "-e"},
};

QString namedEditor()
{
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (value.isEmpty())
            continue;
        const QString program = QStandardPaths::findExecutable(value.section(QLatin1Char(' '), 0, 0));
        if (!program.isEmpty())
            return program;
    }
    return QString();
}

ProgramCall inTerminal(const QString& editor, const QString& path)
{
    for (const Terminal& terminal : kTerminals) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(terminal.name));
        if (!program.isEmpty())
            return {program, {QString::fromLatin1(terminal.runs), editor, path}};
    }
    return {};
}

} // namespace

ProgramCall textEditorCall(const QString& path)
{
    const QString editor = namedEditor();
    if (!editor.isEmpty()) {
        if (!kTerminalEditors.contains(QFileInfo(editor).fileName()))
            return {editor, {path}};
        if (ProgramCall call = inTerminal(editor, path); !call.program.isEmpty())
            return call;
    }
    return {QStandardPaths::findExecutable(QStringLiteral("xdg-open")), {path}};
}
