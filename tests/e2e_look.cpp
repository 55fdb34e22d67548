// How the real window looks on a real X server: text where it belongs, nothing hidden or
// clipped, no missing-glyph boxes, digits readable in every cell under a dark desktop scheme
// and with only the DejaVu faces installed, and the same picture twice the size at scale
// factor 2.

#include "x_session.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace bingo::testing;

namespace {

// A missing-glyph box is a hollow rectangle: full top, bottom, left and right edges with
// background inside. No real glyph of the title has that shape.
bool IsHollowBox(const QImage& picture, QRect glyph, QRgb background) {
    if (glyph.height() < 8 || glyph.width() < 5) {
        return false;
    }
    const auto ink = [&](int x, int y) { return picture.pixel(x, y) != background; };
    for (int x = glyph.left(); x <= glyph.right(); ++x) {
        if (!ink(x, glyph.top()) || !ink(x, glyph.bottom())) {
            return false;
        }
    }
    for (int y = glyph.top(); y <= glyph.bottom(); ++y) {
        if (!ink(glyph.left(), y) || !ink(glyph.right(), y)) {
            return false;
        }
    }
    return !ink(glyph.center().x(), glyph.center().y());
}

} // namespace

const QString kDarkScheme = QStringLiteral("/usr/share/qt6ct/colors/darker.conf");
const QString kLightScheme = QStringLiteral("/usr/share/qt6ct/colors/airy.conf");

void WriteFile(const QString& path, const QString& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Chooses qt6ct's `scheme` under `home` as its settings tool does: a new file in place of the
// old, which qt6ct sees in its folder and reloads three seconds later.
void ChooseScheme(const QDir& home, const QString& scheme) {
    QVERIFY(home.mkpath(QStringLiteral("qt6ct")));
    const QString conf = home.filePath(QStringLiteral("qt6ct/qt6ct.conf"));
    WriteFile(
        conf + QStringLiteral(".new"),
        QStringLiteral("[Appearance]\ncolor_scheme_path=%1\ncustom_palette=true\n").arg(scheme));
    QFile::remove(conf);
    QVERIFY(QFile::rename(conf + QStringLiteral(".new"), conf));
}

// A desktop's scaling setting as xsettingsd serves it: XSETTINGS' Xft/DPI on `x`'s display,
// set anew (and the settings reread) on each call.
struct ScaleSetting {
    QTemporaryDir dir;
    QProcess server;
    void Set(const XSession& x, int dpi) {
        WriteFile(dir.filePath(QStringLiteral("xsettingsd.conf")),
                  QStringLiteral("Xft/DPI %1\n").arg(dpi * 1024));
        if (server.state() == QProcess::Running) {
            QVERIFY(::kill(static_cast<pid_t>(server.processId()), SIGHUP) == 0);
            return;
        }
        server.setProcessEnvironment(x.Environment());
        server.start(QStringLiteral("xsettingsd"),
                     {QStringLiteral("-c"), dir.filePath(QStringLiteral("xsettingsd.conf"))});
        QByteArray said;
        QVERIFY2(QTest::qWaitFor(
                     [this, &said] {
                         said += server.readAllStandardError();
                         return said.contains("Took ownership");
                     },
                     10000),
                 said.constData());
    }
    ~ScaleSetting() {
        server.kill();
        server.waitForFinished();
    }
};

// Clicks STOP where it stands at `dpi`, `calls` times, each time until the window is still;
// the picture once the pointer has left STOP, whose look it changes.
QImage CallAt(const XSession& x, int dpi, int calls) {
    QImage picture = x.WaitForStill();
    for (int call = 0; call < calls; ++call) {
        x.Click(Pixels(Control("Command2")).center() * dpi / 96);
        picture = x.WaitForStill(picture);
    }
    x.Run({"mousemove", "--window", x.Window(), "1", "1"});
    return x.WaitForStill();
}

class E2eLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString missing = MissingTools({"Xvfb", "xdotool"});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QString error;
        QVERIFY2(m_x.Open(&error), qPrintable(error));
        // A few calls, so that red cells are judged as well as white ones.
        m_picture = m_x.CallNumbers(10);
        QCOMPARE(RedCells(m_picture).size(), 10u);
    }

    void lettersStandAboveTheCells_data() {
        QTest::addColumn<QString>("strip");
        for (const char* strip : {"Label3", "Label4", "Label5", "Label6", "Label7"}) {
            QTest::newRow(strip) << QString::fromLatin1(strip);
        }
    }
    void lettersStandAboveTheCells() {
        QFETCH(QString, strip);
        const QString problem = LetterAboveCells(m_picture, qPrintable(strip));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Digits are dark ink inside each cell, clear of its frame (a clipped digit runs into the
    // edge), as the desktop comes, under qt6ct's stock dark scheme chosen as a user chooses
    // it, before the launch or mid-game (then the very picture of a launch in it), and with a
    // fontconfig that offers nothing but DejaVu.
    // `margin`: pixels of cell the digits keep clear on every side, the 1-pixel frame
    // included. In DejaVu Sans Condensed, the narrowest last resort, "40" is 28 pixels wide
    // in a 33-pixel cell: a pixel of air each side of it is all there can be.
    void digitsLieInsideTheirCells_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<int>("margin");
        QTest::newRow("as installed") << QString() << 3;
        QTest::newRow("dark scheme") << QStringLiteral("dark") << 3;
        QTest::newRow("dark scheme mid-game") << QStringLiteral("dark later") << 3;
        QTest::newRow("DejaVu only") << QStringLiteral("dejavu") << 2;
    }
    void digitsLieInsideTheirCells() {
        QFETCH(QString, desktop);
        QFETCH(int, margin);
        QImage picture = m_picture;
        QTemporaryDir home;
        XSession x;
        if (!desktop.isEmpty()) {
            QStringList env;
            const bool later = desktop == QLatin1String("dark later");
            if (desktop.startsWith(QLatin1String("dark"))) {
                QVERIFY2(QFile::exists(kDarkScheme),
                         "qt6ct is not installed; scripts/test installs it");
                ChooseScheme(QDir(home.path()), later ? kLightScheme : kDarkScheme);
                env << QStringLiteral("QT_QPA_PLATFORMTHEME=qt6ct")
                    << QStringLiteral("XDG_CONFIG_HOME=") + home.path();
            } else {
                WriteFile(home.filePath(QStringLiteral("fonts.conf")),
                          QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                         "<dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                         "<cachedir>%1</cachedir>\n</fontconfig>\n")
                              .arg(home.filePath(QStringLiteral("cache"))));
                env << QStringLiteral("FONTCONFIG_FILE=") +
                           home.filePath(QStringLiteral("fonts.conf"));
            }
            QString error;
            QVERIFY2(x.Open(&error, env), qPrintable(error));
            picture = x.CallNumbers(later ? 5 : 10);
            if (later) {
                ChooseScheme(QDir(home.path()), kDarkScheme);
                QVERIFY(x.WaitForStill(picture, 15000) != picture);
                picture = x.CallNumbers(5);
                XSession launch;
                QVERIFY2(launch.Open(&error, env), qPrintable(error));
                // The marks and fixed colours kept, the desktop's as a launch in the scheme.
                const QImage fresh = launch.CallNumbers(10);
                QCOMPARE(RedCells(picture), RedCells(fresh));
                const QRect reset = Pixels(Control("Command1"));
                for (const QPoint spot : {QPoint(reset.right() + 20, reset.center().y()),
                                          Pixels(Control("Label1")).topLeft() + QPoint(4, 4)}) {
                    QCOMPARE(QColor(picture.pixel(spot)), QColor(fresh.pixel(spot)));
                }
                for (const StripColour& strip : kStripColours) {
                    const QPoint corner = Pixels(Control(strip.name)).bottomRight() - QPoint(3, 3);
                    QCOMPARE(QColor(picture.pixel(corner)), QColor(strip.colour));
                }
            }
            QCOMPARE(RedCells(picture).size(), 10u);
            QCOMPARE(WhiteCells(picture), 65);
        }
        const QString problem = DigitsInsideCells(picture, margin);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void titleFitsItsStripOnOneLine() {
        const QRect strip = Pixels(Control("Label2"));
        const QRgb background = kStripColours[0].colour; // the title strip
        const QRect ink =
            InkIn(m_picture, strip, [background](QRgb pixel) { return pixel != background; });
        QVERIFY(!ink.isEmpty());
        QVERIFY2(strip.adjusted(2, 1, -2, -1).contains(ink),
                 qPrintable(QStringLiteral("title ink %1,%2 %3x%4")
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())));
        // The whole line is there: "TavrinのBINGOマシーンVer2.0" at about 27 px a character is
        // far wider than half the strip.
        QVERIFY(ink.width() > strip.width() / 2);
    }

    void noMissingGlyphBoxes() {
        const QRect strip = Pixels(Control("Label2"));
        const QRgb background = kStripColours[0].colour; // the title strip
        // Split the title into glyphs at blank columns.
        int glyphs = 0;
        int x = strip.left();
        while (x <= strip.right()) {
            const auto blank = [&](int column) {
                return InkIn(m_picture, QRect(column, strip.top(), 1, strip.height()),
                             [background](QRgb p) { return p != background; })
                    .isEmpty();
            };
            if (blank(x)) {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 <= strip.right() && !blank(end + 1)) {
                ++end;
            }
            const QRect glyph = InkIn(m_picture, QRect(x, strip.top(), end - x + 1, strip.height()),
                                      [background](QRgb p) { return p != background; });
            QVERIFY2(!IsHollowBox(m_picture, glyph, background),
                     qPrintable(QStringLiteral("missing-glyph box at x=%1").arg(glyph.x())));
            ++glyphs;
            x = end + 1;
        }
        // 26 characters; some may touch and merge, none may vanish wholesale.
        QVERIFY2(glyphs >= 18, qPrintable(QString::number(glyphs)));
    }

    // At scale factor 2 the window is twice as large and everything sits twice as far in.
    void twiceTheSizeAtScaleFactorTwo() {
        XSession x;
        QString error;
        QVERIFY2(x.Open(&error, {QStringLiteral("QT_SCALE_FACTOR=2")}), qPrintable(error));
        QImage picture = x.Grab();
        QCOMPARE(picture.size(), 2 * kWindowPixels);
        QCOMPARE(WhiteCells(picture, 2), 75);
        for (const char* name : {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7"}) {
            const QRect one = Pixels(Control(name));
            const QRect two = Pixels(Control(name), 2);
            QCOMPARE(picture.pixel(two.center().x(), two.bottom() - 6),
                     m_picture.pixel(one.center().x(), one.bottom() - 3));
        }
        for (const char* strip : {"Label3", "Label4", "Label5", "Label6", "Label7"}) {
            QCOMPARE(LetterAboveCells(picture, strip, 2), QString());
        }
        x.ClickControl("Command2", 2);
        picture = x.WaitForStill(picture);
        QCOMPARE(RedCells(picture, 2).size(), 1u);
    }

    // The scaling setting changed mid-game: at each step the window is the picture of a launch
    // at that scale with the same calls, the next call made with STOP where it now stands.
    void scaleChangesMidGame() {
        XSession x;
        ScaleSetting setting;
        QString error;
        QVERIFY2(x.StartServer(&error), qPrintable(error));
        setting.Set(x, 96);
        QVERIFY2(x.Launch(&error), qPrintable(error));
        int calls = 2;
        QImage picture = x.CallNumbers(calls);
        for (int dpi : {144, 96}) {
            setting.Set(x, dpi);
            const QSize size = kWindowPixels * dpi / 96;
            QVERIFY2(QTest::qWaitFor([&x, size] { return x.Grab().size() == size; }, 10000),
                     qPrintable(QStringLiteral("not %1x%2 at %3 dpi")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(dpi)));
            picture = CallAt(x, dpi, 1);
            ++calls;
            XSession launch;
            ScaleSetting launchSetting;
            QVERIFY2(launch.StartServer(&error), qPrintable(error));
            launchSetting.Set(launch, dpi);
            QVERIFY2(launch.Launch(&error), qPrintable(error));
            QCOMPARE(picture, CallAt(launch, dpi, calls));
        }
    }

private:
    XSession m_x;
    QImage m_picture;
};

QTEST_GUILESS_MAIN(E2eLook)
#include "e2e_look.moc"
