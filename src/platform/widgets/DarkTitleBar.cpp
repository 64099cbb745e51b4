/*
 * Sets the dark mode attribute of a window's frame through DWM on Windows, and does nothing
 * elsewhere.
 */
#include "platform/widgets/DarkTitleBar.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <dwmapi.h>
#include <windows.h>
#endif

void setDarkTitleBar(QWidget* window, bool dark)
{
#ifdef Q_OS_WIN
    // internalWinId() does not create a native window as winId() would, so a widget without one
    // yet is skipped.
    if (!window || !window->internalWinId())
        return;
    constexpr DWORD kImmersiveDarkMode = 20;
    const BOOL value = dark ? TRUE : FALSE;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window->internalWinId()), kImmersiveDarkMode, &value,
                          sizeof(value));
#else
    Q_UNUSED(window);
    Q_UNUSED(dark);
#endif
}
