/*
 * Turns a raw argument list into a request in two passes. The first walks the words in order,
 * recording steps and the tool and setting aside the positional words; the second looks among
 * those for a session or workspace file and otherwise makes them the paths to compare. Nothing is
 * opened here, and two small helpers answer questions about the finished request.
 */
#include "app/CommandLineRequest.h"

#include "app/ArgumentPath.h"
#include "app/ToolKinds.h"
#include "core/Translate.h"

#include <algorithm>
#include <utility>

CommandLineRequest commandLineRequest(const QStringList& arguments, const QDir& folder)
{
    using StepKind = CommandLineRequest::StepKind;
    CommandLineRequest request;
    const auto absolute = [&folder](const QString& path) { return argumentPath(path, folder); };
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        // An option that lacks its value as the last word fails this test, begins with a dash and
        // so falls through the chain unrecorded.
        if (argument == QLatin1String("--as-left") && hasValue) {
            request.steps.push_back({StepKind::AsLeft, absolute(arguments.at(++i))});
        } else if (argument == QLatin1String("--as-right") && hasValue) {
            request.steps.push_back({StepKind::AsRight, absolute(arguments.at(++i))});
        } else if (argument == QLatin1String("--report") && hasValue) {
            // Made absolute at once: the file is written when the compare ends, wherever the
            // process's working folder is by then.
            request.steps.push_back({StepKind::Report, absolute(arguments.at(++i))});
        } else if ((argument == QLatin1String("--lang") || argument == QLatin1String("--theme")) && hasValue) {
            // Steps over the value; otherwise the "dark" of "--theme dark" would be taken for a
            // path.
            ++i;
        } else if (const ToolKind* kind = toolKindOfFlag(argument)) {
            // Overwrites an earlier mode flag, so the last one wins.
            request.tool = kind->id;
        } else if (!argument.startsWith(QLatin1Char('-'))) {
            positional << argument;
        }
    }

    // The first match in argument order decides between the two file types. Steps and tool are
    // already filled by then and stay in the request, while paths stays empty.
    for (const QString& path : std::as_const(positional)) {
        if (path.endsWith(QLatin1String(".sqsession"), Qt::CaseInsensitive)) {
            request.sessionFile = absolute(path);
            return request;
        }
        if (path.endsWith(QLatin1String(".sqworkspace"), Qt::CaseInsensitive)) {
            request.workspaceFile = absolute(path);
            return request;
        }
    }
    for (const QString& path : std::as_const(positional))
        request.paths << absolute(path);
    return request;
}

bool asksForReport(const CommandLineRequest& request)
{
    return std::any_of(request.steps.cbegin(), request.steps.cend(),
                       [](const CommandLineRequest::Step& step) { return step.kind == CommandLineRequest::StepKind::Report; });
}

QString ignoredPathsNote(const CommandLineRequest& request)
{
    // A compare has a left and a right side; the paths after them have no place.
    constexpr qsizetype kComparedPaths = 2;
    if (request.paths.size() <= kComparedPaths)
        return QString();
    QStringList ignored;
    // With paths a, b, c and d, the note names c and d.
    for (qsizetype i = kComparedPaths; i < request.paths.size(); ++i)
        ignored << QDir::toNativeSeparators(request.paths.at(i));
    return trText("Only the first two paths are compared; ignored: %1").arg(ignored.join(QStringLiteral(", ")));
}
