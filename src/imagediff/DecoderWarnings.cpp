#include "imagediff/DecoderWarnings.h"

#include <QtGlobal>

#include <mutex>

namespace {

// The logging category Qt's JPEG reader hands libjpeg's warnings to.
constexpr const char* kDamageCategory = "qt.gui.imageio.jpeg";

// The handler of this thread's decode, if one runs.
thread_local DecoderWarnings* t_listening = nullptr;
QtMessageHandler g_previous = nullptr;

void hearMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_listening && (type == QtWarningMsg || type == QtCriticalMsg)) {
        t_listening->hear(context.category, message);
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}

// Installed once and never removed: installing and restoring around each decode would race with
// the other side's decode on its thread and with anyone else's handler.
void installOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { g_previous = qInstallMessageHandler(hearMessage); });
}

} // namespace

void DecoderWarnings::hear(const char* category, const QString& message)
{
    m_last = message.trimmed();
    if (m_damage.isEmpty() && category && qstrcmp(category, kDamageCategory) == 0)
        m_damage = m_last;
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
