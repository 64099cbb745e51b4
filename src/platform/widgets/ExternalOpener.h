#pragma once

#include <QString>
#include <QStringList>

// Opens files and folders in the programs of the desktop: its default application, its file
// manager and a text editor. Every program is started detached, by its full path, with an
// argument list and never through a shell; whether it then shows anything is its own affair, so
// nothing is reported back.
//
// Windows: the default application through the shell, Explorer with "/select,", Notepad and
// WordPad, each from the system folder. Elsewhere: xdg-open, the file manager through the
// freedesktop FileManager1 call (else xdg-open of the folder), and the editor named by VISUAL or
// EDITOR for both editor entries, inside a terminal for one that needs it (textEditorCall).
//
// The functions are virtual so that a test can record what would be opened.
class ExternalOpener
{
public:
    virtual ~ExternalOpener();

    virtual void openWithDefault(const QString& path);
    // The file manager showing the folder that holds `path`, the item selected where it can.
    virtual void showInFileManager(const QString& path);
    // The file manager (or the default handler of folders) showing `folder` itself.
    virtual void browseFolder(const QString& folder);
    virtual void openInTextEditor(const QString& path);     // the Notepad / "Text editor" entry
    virtual void openInRichTextEditor(const QString& path); // the WordPad entry, Windows only

    // Whether opening `path` with its default application would run it as a program.
    static bool defaultOpenRunsFile(const QString& path);

protected:
    // Starts `program` found by name on the search path or given by full path; false when it is
    // not found or does not start.
    static bool startFound(const QString& program, const QStringList& arguments);
};
