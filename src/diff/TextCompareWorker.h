#pragma once

#include "app/CancelFlag.h"
#include "diff/DiffLine.h"
#include "diff/TextSessionSettings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

// What a text compare run reaches of the tool that started it. Both calls arrive on the GUI
// thread, and only while the tool exists and `generation` is its current one.
class TextCompareReceiver
{
public:
    virtual ~TextCompareReceiver() = default;

    // The number of the tool's latest run.
    virtual int textCompareGeneration() const = 0;

    // The run's rows. `encodingLabel` is the header line "Left: … | Right: …"; the suffixes are
    // those of the file names as they are; `cancelled` says the flag was raised during the run.
    virtual void onTextCompareFinished(int generation, QList<DiffLine> diff, QString leftPath, QString rightPath,
                                       QString encodingLabel, QString leftSuffix, QString rightSuffix,
                                       bool cancelled, QByteArray leftRaw, QByteArray rightRaw) = 0;

    // The run ended without rows: the tool ends the run and shows `message` in its status.
    virtual void onTextCompareFailed(int generation, const QString& message) = 0;
};

// Everything one run needs, copied into the worker when it starts.
struct TextCompareJob {
    QPointer<QObject> widget; // the tool, which is also a TextCompareReceiver; null once it is gone
    QString leftPath;
    QString rightPath;
    bool leftPresent = false; // the side names an existing regular file; a missing side compares as empty
    bool rightPresent = false;
    TextSessionSettings settings;
    QString leftEncodingId = QStringLiteral("auto");
    QString rightEncodingId = QStringLiteral("auto");
    QStringList leftFind;
    QStringList leftWith;
    QStringList rightFind;
    QStringList rightWith;
    std::shared_ptr<CancelFlag> cancel; // shared with the tool; read at the start, after reading and after the pipeline
    int generation = 0;
};

// The thread body: reads and decodes both files, applies the replacement rules, runs the text
// pipeline and reports to the tool.
void textCompareWorker(const TextCompareJob& job);

// Runs textCompareWorker on a new thread that deletes itself when it ends. The tool keeps a
// guarded pointer to it; its destructor raises the cancel flag and waits for it.
QThread* startTextCompareThread(const TextCompareJob& job);

// Sends `message` to the tool as the run's error, unless the tool is gone.
void postCompareError(const TextCompareJob& job, const QString& message);

// Replaces, line by line and rule by rule, every find[i] by with[i] (empty when missing); an
// empty find text is skipped. Plain, case-sensitive text; the number of lines never changes.
void applyReplacementRules(QStringList* lines, const QStringList& find, const QStringList& with);

// "CRLF", "LF", "CR", "Mixed" or "N/A". UTF-16 text with a byte order mark is read in code units.
QString summarizeLineEndings(const QByteArray& bytes);
