// Build-time tool: draws the 66 ball pictures of the board.
//   makeballs <outdir>
// writes <outdir>/redNN.png (a chosen ball: glossy red, white number) and
// <outdir>/whiteNN.png (a free ball: glossy white, dark number), NN = 01 to 33,
// each 38 x 38 pixels on a transparent background. The drawing itself is the
// board's own (src/paint), which also stands in for a missing picture.
//   makeballs --icon <outdir>
// writes the program's icon, a red ball without a number, into the icon theme
// layout <outdir>/<N>x<N>/apps/ssqwheel.png for the sizes desktops ask for.

#include "paint/BallImage.h"

#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kFirstBall = 1;
constexpr int kLastBall = 33;
constexpr int kLastBlue = 16;
constexpr int kIconSizes[] = { 16, 22, 24, 32, 48, 64, 128, 256 };

int fail(const QString &message)
{
    std::fprintf(stderr, "makeballs: %s\n", qPrintable(message));
    return 1;
}

int writeIcons(const QDir &themeDir)
{
    for (const int size : kIconSizes) {
        const QString folder = themeDir.filePath(QStringLiteral("%1x%1/apps").arg(size));
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot make the folder %1").arg(folder));
        const QString file = folder + QStringLiteral("/ssqwheel.png");
        if (!BallImage::drawIcon(size).save(file, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(file));
    }
    std::printf("makeballs: icon in %zu sizes in %s\n", std::size(kIconSizes),
        qPrintable(QDir::toNativeSeparators(themeDir.path())));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QStringLiteral("--icon") && !args.at(2).isEmpty())
        return writeIcons(QDir(args.at(2)));
    if (args.size() != 2 || args.at(1).isEmpty() || args.at(1).startsWith(u'-'))
        return fail(QStringLiteral(
            "usage: makeballs <outdir> | makeballs --icon <outdir>  (one folder, not empty, not an option)"));

    const QDir outDir(args.at(1));
    if (!outDir.exists() && !QDir().mkpath(outDir.path()))
        return fail(QStringLiteral("cannot make the folder %1").arg(outDir.path()));

    const QFont font = BallImage::numberFont();
    if (!QFontMetricsF(font).inFont(QLatin1Char('8')))
        return fail(QStringLiteral("no font with digits found (install fonts-dejavu-core)"));

    for (int n = kFirstBall; n <= kLastBall; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const struct
        {
            QString prefix;
            BallImage::Kind kind;
        } kinds[]
            = { { QStringLiteral("red"), BallImage::Kind::Chosen }, { QStringLiteral("white"), BallImage::Kind::Free },
                  { QStringLiteral("blue"), BallImage::Kind::ChosenBlue } };
        for (const auto &kind : kinds) {
            if (kind.kind == BallImage::Kind::ChosenBlue && n > kLastBlue)
                continue; // the blues run to 16 only
            const QString file = outDir.filePath(kind.prefix + nn + QStringLiteral(".png"));
            if (!BallImage::draw(n, kind.kind, font).save(file, "PNG"))
                return fail(QStringLiteral("cannot write %1").arg(file));
        }
    }
    std::printf("makeballs: %d pictures in %s (numbers in %s)\n", 2 * (kLastBall - kFirstBall + 1) + kLastBlue,
        qPrintable(QDir::toNativeSeparators(outDir.path())), qPrintable(QFontInfo(font).family()));
    return 0;
}
