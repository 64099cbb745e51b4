#pragma once

#include "core/ToolTable.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What one command line asks of the window, the first start's or a second start's handed over:
// read once from the raw argument list, every path already made absolute.
struct CommandLineRequest
{
    // The file manager's verbs and the report target, in the order given: a verb's pair may open a
    // compare at once, and a report is spent on the first compare opened after it.
    enum class StepKind { AsLeft, AsRight, Report };
    struct Step
    {
        StepKind kind;
        QString path;
        bool operator==(const Step& other) const { return kind == other.kind && path == other.path; }
    };
    std::vector<Step> steps;
    // The tool of the last mode flag; none: the tool follows from what the paths are.
    std::optional<ToolId> tool;
    // The first session or workspace file among the paths, opened in place of anything else.
    QString sessionFile;
    QString workspaceFile;
    // The paths given without an option, when no session or workspace file is among them.
    QStringList paths;
};

// Reads a full raw argument list, the program path first; relative paths are taken against
// `folder`.
CommandLineRequest commandLineRequest(const QStringList& arguments, const QDir& folder);
// Whether the command line asks for a report.
bool asksForReport(const CommandLineRequest& request);
// The one line a start prints on its terminal for the paths beyond the two a compare takes, which
// are ignored; empty when there are none.
QString ignoredPathsNote(const CommandLineRequest& request);
