// The dark theme's colours against the backgrounds they are shown on: text reads at 4.5:1 or
// better, a control's edge stands out at 3:1 or better.

#include "ThemeContrast.h"

#include "kit/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QTest>

class TestThemeContrast : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { applyTheme(qApp, false); }

    // The ratio helper itself, on the guidelines' own end points.
    void ratioOfKnownPairs()
    {
        QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(contrastRatio(Qt::white, Qt::black), 21.0);
        QCOMPARE(contrastRatio(QColor(53, 53, 53), QColor(53, 53, 53)), 1.0);
        // The edge Fusion drew on the dark window before: all but invisible.
        QVERIFY(contrastRatio(QColor(53, 53, 53).darker(140).lighter(110), QColor(53, 53, 53)) < 1.5);
    }

    void darkPaletteReads_data()
    {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("least");
        const QPalette dark = darkPalette();
        const auto add = [&](const char* name, QPalette::ColorRole text, QPalette::ColorRole ground) {
            QTest::newRow(name) << dark.color(text) << dark.color(ground) << 4.5;
        };
        add("text on base", QPalette::Text, QPalette::Base);
        add("text on alternate rows", QPalette::Text, QPalette::AlternateBase);
        add("window text", QPalette::WindowText, QPalette::Window);
        add("button text", QPalette::ButtonText, QPalette::Button);
        add("tool tip", QPalette::ToolTipText, QPalette::ToolTipBase);
        add("placeholder on base", QPalette::PlaceholderText, QPalette::Base);
        add("link on window", QPalette::Link, QPalette::Window);
        add("link on base", QPalette::Link, QPalette::Base);
        add("selected text", QPalette::HighlightedText, QPalette::Highlight);
        QTest::newRow("check box edge on window") << darkControlOutline() << dark.color(QPalette::Window) << 3.0;
        QTest::newRow("check box edge on base") << darkControlOutline() << dark.color(QPalette::Base) << 3.0;
    }
    void darkPaletteReads()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, least);
        const double ratio = contrastRatio(foreground, background);
        QVERIFY2(ratio >= least, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                .arg(foreground.name(), background.name())
                                                .arg(ratio, 0, 'f', 2)));
    }

    // The light edge is really drawn on a check box and a radio button in dark, and not in light.
    void controlEdgesAreDrawn_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::addColumn<bool>("dark");
        QTest::newRow("check box, dark") << false << true;
        QTest::newRow("radio button, dark") << true << true;
        QTest::newRow("check box, light") << false << false;
        QTest::newRow("radio button, light") << true << false;
    }
    void controlEdgesAreDrawn()
    {
        QFETCH(bool, radio);
        QFETCH(bool, dark);
        applyTheme(qApp, dark);
        // No label: its smoothed letters would count as edge.
        QCheckBox box;
        QRadioButton button;
        QWidget* control = radio ? static_cast<QWidget*>(&button) : &box;
        control->resize(control->sizeHint());
        const QImage image = control->grab().toImage();
        int edgePixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Within a few steps of it: the radio button's round edge is smoothed.
                const QColor pixel(image.pixel(x, y));
                const QColor edge = darkControlOutline();
                if (qAbs(pixel.red() - edge.red()) <= 12 && qAbs(pixel.green() - edge.green()) <= 12
                    && qAbs(pixel.blue() - edge.blue()) <= 12)
                    ++edgePixels;
            }
        }
        if (dark)
            QVERIFY2(edgePixels >= 8, qPrintable(QString::number(edgePixels)));
        else
            QCOMPARE(edgePixels, 0);
    }
};

QTEST_MAIN(TestThemeContrast)
#include "tst_themecontrast.moc"
