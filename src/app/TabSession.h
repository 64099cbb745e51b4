#pragma once

#include <QString>

class QWidget;

// Sets "sq_session_type", "sq_left", "sq_right" and "sq_base" of `tab`; nothing for a null tab.
// The only writer of these properties.
void setTabSessionProperties(QWidget* tab, const QString& type, const QString& left, const QString& right,
                             const QString& base);
