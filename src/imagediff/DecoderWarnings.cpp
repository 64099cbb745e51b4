#include "imagediff/DecoderWarnings.h"

#include <QtGlobal>

#include <mutex>

namespace {

// The handler of this thread's decode, if one runs.
thread_local DecoderWarnings* t_listening = nullptr;
QtMessageHandler g_previous = nullptr;

void hearMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Installed once and never removed: installing and restoring around each decode would race with
// the other side's decode on its thread and with anyone else's handler.
void installOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { g_previous = qInstallMessageHandler(hearMessage); });
}

void hearMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_listening && (type == QtWarningMsg || type == QtCriticalMsg)) {
        t_listening->hear(message);
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

void DecoderWarnings::hear(const QString& message)
{
    m_last = message.trimmed();
    if (m_first.isEmpty())
        m_first = m_last;
}

DecoderWarnings::DecoderWarnings()
{
    installOnce();
    t_listening = this;
}

DecoderWarnings::~DecoderWarnings()
{
    t_listening = nullptr;
}
