#pragma once

// Reading back the desktop files the program writes, the way a desktop reads them.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The value of `key` in the group `group` of a desktop file.
inline QString desktopValue(const QByteArray& text, const QByteArray& group, const QByteArray& key)
{
    bool inGroup = false;
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith('['))
            inGroup = line == "[" + group + "]";
        else if (inGroup && line.startsWith(key + "="))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return QString();
}

// Reads an Exec value back into its arguments the way a desktop reads it: string escapes first,
// then the quoting of the Exec key. Field codes stay as they are.
inline QStringList execArguments(const QString& value)
{
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size() && value[i + 1] == QLatin1Char('\\'))
            ++i;
        unescaped += value[i];
    }
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool any = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted && c == QLatin1Char('\\') && i + 1 < unescaped.size()) {
            current += unescaped[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (!quoted && c == QLatin1Char(' ')) {
            if (any || !current.isEmpty())
                arguments << current;
            current.clear();
            any = false;
        } else if (c == QLatin1Char('%') && i + 1 < unescaped.size() && unescaped[i + 1] == QLatin1Char('%')) {
            current += c;
            ++i;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty())
        arguments << current;
    return arguments;
}

