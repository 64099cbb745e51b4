#pragma once

#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>

// Where the outcome of a report that a command line asked for goes: to the terminal of the start
// that asked, which waits for it (a script must learn whether its file was written). Told once;
// one that goes untold (the compare's tab was closed before its result, or the window quit) is
// told, as it goes, that the report was given up.
class ReportAnswer
{
public:
    enum class Outcome { Written, NotWritten, GivenUp };
    using Tell = std::function<void(Outcome outcome, const QString& message)>;

    explicit ReportAnswer(Tell tell);
    ~ReportAnswer();
    ReportAnswer(const ReportAnswer&) = delete;
    ReportAnswer& operator=(const ReportAnswer&) = delete;

    // The file the report goes to, which the message of a report given up names.
    void setTarget(const QString& target) { m_target = target; }
    void tell(Outcome outcome, const QString& message = QString());

private:
    Tell m_tell;
    QString m_target;
};

using ReportAnswerPtr = std::shared_ptr<ReportAnswer>;
Q_DECLARE_METATYPE(ReportAnswerPtr)

// "Cannot write file: <target> (<reason>)", the one message of a report not written.
QString reportNotWrittenText(const QString& target, const QString& reason);
