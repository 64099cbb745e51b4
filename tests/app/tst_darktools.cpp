// Every tool is readable in the dark theme: each text and mark on its screen, as painted, stands
// out from what it is painted on by 4.5:1 or better, and nothing that carries text glares white
// or black in the dark window.
#include "app/ToolKinds.h"
#include "core/SettingsStores.h"
#include "kit/Theme.h"
#include "kit/ThemeAware.h"
#include "session/SessionTypes.h"
#include "TestFiles.h"
#include "text/TextCompareProbe.h"
#include "textview/DiffTextEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

double luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a widget shows, as painted: the colour most of it is painted in (its background) and the
// strongest contrast any of its other colours makes with that, among colours of a few pixels at
// least (the ink of a text, a mark, a frame).
struct Painted {
    QRgb background = 0;
    double strongest = 0;
};

Painted painted(QWidget* widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    Painted result;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            result.background = it.key();
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() >= 2)
            result.strongest = std::max(result.strongest, contrast(it.key(), result.background));
    }
    return result;
}

// A text to read holds a letter or a digit; "..." on a browse button is a mark too small to
// measure this way.
bool readable(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The widgets of a tool that show a text or a mark of their own.
QList<QWidget*> textCarriers(QWidget* tool)
{
    QList<QWidget*> carriers;
    for (QWidget* widget : tool->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(tool) || !widget->isEnabled() || widget->width() < 4 || widget->height() < 4)
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (readable(label->text()))
                carriers << widget;
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // A tool-bar button narrowed to its icon draws no text.
            const auto* toolButton = qobject_cast<QToolButton*>(button);
            const bool iconOnly = toolButton && toolButton->toolButtonStyle() == Qt::ToolButtonIconOnly
                                  && !toolButton->icon().isNull();
            if (readable(button->text()) && !iconOnly)
                carriers << widget;
        } else if (widget->inherits("PixelGrid")) {
            carriers << widget;
        }
    }
    if (auto* text = qobject_cast<TextCompareWidget*>(tool)) {
        const TextCompareWidgetTest probe(*text);
        // The numbers of the views shown: the read-only row views paint theirs in their gutter.
        for (const Side side : kBothSides)
            carriers << (probe.rowsReadOnly() ? probe.rowsView(side)->viewport() : probe.pane(side)->lineNumberWidget());
    }
    return carriers;
}

QString describe(QWidget* widget)
{
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text.left(40), widget->objectName());
}

} // namespace

class TestDarkTools : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }
    void cleanup() { applyTheme(qApp, false); }

    void everyToolReadsInDark_data()
    {
        QTest::addColumn<QString>("keyword");
        for (const char* keyword :
             {SessionType::Text, SessionType::TextEdit, SessionType::Folder, SessionType::Binary, SessionType::Merge,
              SessionType::Table, SessionType::Image, SessionType::Sync, SessionType::Registry,
              SessionType::FolderMerge, SessionType::Version, SessionType::Mp3, SessionType::Git,
              SessionType::Archive, SessionType::ArchiveBrowse, SessionType::Checksum, SessionType::Duplicate,
              SessionType::Snapshot, SessionType::Env, SessionType::DiskUsage, SessionType::Service,
              SessionType::Startup, SessionType::Sftp})
            QTest::newRow(keyword) << QString::fromLatin1(keyword);
    }

    void everyToolReadsInDark()
    {
        QFETCH(QString, keyword);
        const ToolKind* kind = toolKindOf(keyword);
        QVERIFY(kind);
        std::unique_ptr<QWidget> tool(kind->create());
        tool->resize(1100, 700);
        tool->show();
        QVERIFY(QTest::qWaitForWindowExposed(tool.get()));
        if (auto* text = qobject_cast<TextCompareWidget*>(tool.get())) {
            // Rows to number in the gutters.
            QTemporaryDir dir;
            text->pathEdit(Side::Left)->setText(writeTestFile(dir, "l.txt", "same\nold\nsame\n"));
            text->pathEdit(Side::Right)->setText(writeTestFile(dir, "r.txt", "same\nnew\nsame\nmore\n"));
            text->onCompare();
            QTRY_VERIFY(!text->isComparing());
        }

        // A live switch, as the main window makes it.
        applyTheme(qApp, true);
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* aware = dynamic_cast<ThemeAware*>(widget))
                aware->refreshTheme();
        }
        QCoreApplication::processEvents();

        const QList<QWidget*> carriers = textCarriers(tool.get());
        QVERIFY(!carriers.isEmpty());
        for (QWidget* widget : carriers) {
            const Painted shown = painted(widget);
            QVERIFY2(luminance(shown.background) <= 0.2,
                     qPrintable(QStringLiteral("%1 is painted on a light %2 in dark")
                                    .arg(describe(widget), QColor(shown.background).name())));
            // Pure black glares beside the dark theme's greys as white does beside the light ones.
            QVERIFY2(shown.background != qRgb(0, 0, 0),
                     qPrintable(QStringLiteral("%1 is painted on pure black").arg(describe(widget))));
            QVERIFY2(shown.strongest >= 4.5, qPrintable(QStringLiteral("%1 reads at %2:1 on %3")
                                                            .arg(describe(widget))
                                                            .arg(shown.strongest, 0, 'f', 2)
                                                            .arg(QColor(shown.background).name())));
        }
    }
};

QTEST_MAIN(TestDarkTools)
#include "tst_darktools.moc"
