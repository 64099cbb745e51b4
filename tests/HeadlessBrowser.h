#pragma once

// Opens a web page written by the program in a real browser, headless, for the tests of reports.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

class HeadlessBrowser
{
public:
    // Empty when no browser is installed; the tests then skip with that reason.
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("chromium")); }

    // Renders the page and returns the document as the browser holds it after its scripts ran
    // (--dump-dom); empty when the browser failed. A screenshot is taken as well when
    // `screenshotPath` is given.
    static QString render(const QString& pagePath, const QString& screenshotPath = QString())
    {
        QTemporaryDir profile; // never the user's own browser profile
        // The browser's singleton socket lives in its temporary folder, and a socket path may hold
        // about 100 bytes: a test's own temporary folder deep in a build tree can be too long.
        QTemporaryDir shortTemp(QStringLiteral("/tmp/ombre-browser-XXXXXX"));
        if (!profile.isValid() || !shortTemp.isValid())
            return QString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), shortTemp.path());
        QStringList common{QStringLiteral("--headless"),
                           QStringLiteral("--no-sandbox"),
                           QStringLiteral("--disable-gpu"),
                           QStringLiteral("--disable-quic"),
                           QStringLiteral("--no-first-run"),
                           QStringLiteral("--disable-background-networking"),
                           QStringLiteral("--disable-component-update"),
                           QStringLiteral("--disable-sync"),
                           QStringLiteral("--user-data-dir=") + profile.path()};
        const QString url = QUrl::fromLocalFile(pagePath).toString();
        if (!screenshotPath.isEmpty()) {
            QProcess shot;
            shot.setProcessEnvironment(environment);
            shot.start(program(), QStringList(common) << QStringLiteral("--window-size=900,500")
                                                      << QStringLiteral("--screenshot=") + screenshotPath << url);
            // Generous: the first start of a browser on a loaded machine is slow.
            if (!shot.waitForFinished(120000))
                shot.kill();
        }
        QProcess dump;
        dump.setProcessEnvironment(environment);
        dump.start(program(), QStringList(common) << QStringLiteral("--dump-dom") << url);
        if (!dump.waitForFinished(120000)) {
            dump.kill();
            dump.waitForFinished();
            return QString();
        }
        return QString::fromUtf8(dump.readAllStandardOutput());
    }
};
