// The real program on an X server with a window manager that frames its windows, at the screen
// sizes users have: the frame, title bar included, lies inside the screen, and the window keeps
// its usual size where the screen has room for it. A window manager tells the frame's extents
// only after the window shows, which no offscreen test can play.
#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

// Polls `holds` until it is true or `ms` of the clock have passed. Each poll runs an X tool, which
// a loaded machine is slow to start: counting polls, as QTRY does, would wait many times as long.
template <typename Condition>
bool holdsWithin(int ms, Condition holds)
{
    const QDeadlineTimer deadline(ms);
    while (!holds()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

QString runX(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The program's main window as the X server holds it (the largest of its class, whatever name
// the tool prints for it in the user's locale); empty while it is not mapped.
QString mainWindowId(const QString& display)
{
    const QString tree = runX(display, QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    static const QRegularExpression line(QStringLiteral("(0x[0-9a-f]+) .*\\(\"ombrelayne\" \"[^\"]*\"\\)\\s+(\\d+)x(\\d+)"));
    QString largest;
    qint64 largestArea = 0;
    for (QRegularExpressionMatchIterator it = line.globalMatch(tree); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qint64 area = match.captured(2).toLongLong() * match.captured(3).toLongLong();
        if (area > largestArea) {
            largestArea = area;
            largest = match.captured(1);
        }
    }
    return largestArea > 100 * 100 ? largest : QString();
}

// The window's frame on the screen, from its own place and size and the extents the window
// manager gave it; empty before it gave them.
QRect frameOf(const QString& display, const QString& id, QSize* inner)
{
    const QString extents = runX(display, QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    static const QRegularExpression four(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch e = four.match(extents);
    const QString info = runX(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto field = [&info](const char* name) {
        const QRegularExpression re(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)));
        return re.match(info).captured(1).toInt();
    };
    if (!e.hasMatch() || !info.contains(QLatin1String("IsViewable")))
        return {};
    *inner = QSize(field("Width"), field("Height"));
    const int left = e.captured(1).toInt(), right = e.captured(2).toInt();
    const int top = e.captured(3).toInt(), bottom = e.captured(4).toInt();
    return QRect(field("Absolute upper-left X") - left, field("Absolute upper-left Y") - top,
                 inner->width() + left + right, inner->height() + top + bottom);
}

} // namespace

class TestFramedWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char* program : {"Xvfb", "openbox", "xwininfo", "xprop"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is missing: scripts/test.sh installs it").arg(QLatin1String(program))));
        }
    }

    void frameFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }
    void frameFitsTheScreen()
    {
        QFETCH(QSize, screen);
        const auto stop = [](QProcess* process) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
            delete process;
        };
        std::unique_ptr<QProcess, decltype(stop)> server(new QProcess, stop);
        // The server picks a free display itself and names it on the descriptor it is given.
        server->start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                       QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        QVERIFY(server->waitForStarted());
        // A loaded machine takes seconds to start the server, its window manager and the
        // program: each wait ends as soon as its state holds.
        QTRY_VERIFY_WITH_TIMEOUT(server->canReadLine(), 60000);
        const QString display = QLatin1Char(':') + QString::fromLatin1(server->readLine()).trimmed();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // On a loaded machine the window manager at times fails to open the display or dies as
        // it starts; what is tested is the program, so the manager is started again.
        std::unique_ptr<QProcess, decltype(stop)> manager(nullptr, stop);
        const auto managing = [&display]() {
            return runX(display, QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QLatin1String("window id"));
        };
        QByteArray managerSaid;
        bool managed = false;
        for (int attempt = 0; attempt < 3 && !managed; ++attempt) {
            manager.reset(new QProcess);
            manager->setProcessChannelMode(QProcess::MergedChannels);
            manager->setProcessEnvironment(environment);
            manager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            QVERIFY(manager->waitForStarted());
            holdsWithin(60000, [&]() { return (managed = managing()) || manager->state() == QProcess::NotRunning; });
            managerSaid += manager->readAll();
        }
        QVERIFY2(managed, managerSaid.constData());

        std::unique_ptr<QProcess, decltype(stop)> program(new QProcess, stop);
        program->setProcessEnvironment(environment);
        program->start(QStringLiteral(OMBRELAYNE_EXE), QStringList());
        QVERIFY(program->waitForStarted());
        QString id;
        QVERIFY(holdsWithin(60000, [&]() { return !(id = mainWindowId(display)).isEmpty(); }));

        // The window may be fitted again once its frame is known: the frame must come to lie
        // inside the screen, and stay there.
        const QRect area(QPoint(0, 0), screen);
        QSize inner;
        QRect frame;
        QVERIFY2(holdsWithin(30000, [&]() { return area.contains(frame = frameOf(display, id, &inner)); }),
                 qPrintable(QStringLiteral("frame at %1,%2, %3x%4")
                                .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        // A later fit would come from the program's own event loop, which this test cannot see
        // end: the window is given this time to move again, were it to.
        QTest::qWait(500);
        frame = frameOf(display, id, &inner);
        QVERIFY(area.contains(frame));
        QCOMPARE(inner.width(), 1280);
        if (screen.height() >= 800 + frame.height() - inner.height()) {
            // Room for the usual size: the window has it, centred.
            QCOMPARE(inner.height(), 800);
            QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
        } else {
            // No room: the window takes the whole height the frame leaves.
            QCOMPARE(frame.height(), screen.height());
        }
        QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
    }
};

QTEST_GUILESS_MAIN(TestFramedWindow)
#include "tst_framedwindow.moc"
