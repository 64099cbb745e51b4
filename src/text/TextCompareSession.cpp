// The text compare as a tab of the main window: its session is its two files and its options. It
// writes the report the command line asks for.

#include "text/TextCompareWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/TwoPathCapture.h"
#include "session/OptionsJson.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

#include <QLabel>

#include <memory>
#include <vector>

QString TextCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Text);
}

bool TextCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame, QString(), textSessionSettingsToJson(sessionSettings()));
    return true;
}

void TextCompareWidget::startWithPaths(const ComparePaths& paths)
{
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    onCompare();
}

void TextCompareWidget::restoreSession(const SessionTabEntry& record)
{
    // Before the compare starts, so that it runs under them.
    applySessionJson(record.options);
    startWithPaths(record.paths);
}

void TextCompareWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &TextCompareWidget::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(filePairName(left, right), left, right));
            });
}

bool TextCompareWidget::writeReportWhenDone(QObject* context, const QString& path, const ReportDone& done)
{
    // The first of the compare's ends decides: its result written, or why there is none.
    auto ends = std::make_shared<std::vector<QMetaObject::Connection>>();
    const auto decided = [ends] {
        for (const QMetaObject::Connection& end : std::as_const(*ends))
            disconnect(end);
    };
    ends->push_back(connect(this, &TextCompareWidget::comparisonFinished, context, [this, path, done, decided] {
        decided();
        // The status says what the tab is busy with until the file is written, then what it said
        // before.
        const QString shown = statusLabel->text();
        const QString writing = trText("Writing the report...");
        statusLabel->setText(writing);
        compare.writeReport(path, [this, done, shown, writing](bool written, const QString& reason) {
            if (statusLabel->text() == writing)
                statusLabel->setText(shown);
            done(written, reason);
        });
    }));
    const auto failed = [done, decided](const QString& reason) {
        decided();
        done(false, reason);
    };
    ends->push_back(connect(&compare, &TextCompareController::compareFailed, context, failed));
    ends->push_back(connect(this, &TextCompareWidget::compareNotStarted, context, failed));
    return true;
}
