#include "app/ReportAnswer.h"

#include "core/Translate.h"

#include <utility>

ReportAnswer::ReportAnswer(Tell tell) : m_tell(std::move(tell)) {}

ReportAnswer::~ReportAnswer()
{
    if (m_tell)
        tell(Outcome::GivenUp,
             reportNotWrittenText(m_target, trText("the compare ended without a result: its tab was closed or the "
                                                   "window quit first")));
}

void ReportAnswer::tell(Outcome outcome, const QString& message)
{
    // Cleared before the call: what the call does may drop the last owner of this answer.
    if (const Tell told = std::exchange(m_tell, nullptr))
        told(outcome, message);
}

QString reportNotWrittenText(const QString& target, const QString& reason)
{
    return trText("Cannot write file: %1").arg(target) + QStringLiteral(" (%1)").arg(reason);
}
