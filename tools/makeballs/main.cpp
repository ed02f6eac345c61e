// Build-time tool: draws the 66 ball pictures of the board.
//   makeballs <outdir>
// writes <outdir>/redNN.png (a chosen ball: glossy red, white number) and
// <outdir>/whiteNN.png (a free ball: glossy white, dark number), NN = 01 to 33,
// each 38 x 38 pixels on a transparent background. The drawing itself is the
// board's own (src/paint), which also stands in for a missing picture.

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

int fail(const QString &message)
{
    std::fprintf(stderr, "makeballs: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args.at(1).isEmpty() || args.at(1).startsWith(u'-'))
        return fail(QStringLiteral("usage: makeballs <outdir>  (one folder, not empty, not an option)"));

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
        } kinds[] = { { QStringLiteral("red"), BallImage::Kind::Chosen },
            { QStringLiteral("white"), BallImage::Kind::Free } };
        for (const auto &kind : kinds) {
            const QString file = outDir.filePath(kind.prefix + nn + QStringLiteral(".png"));
            if (!BallImage::draw(n, kind.kind, font).save(file, "PNG"))
                return fail(QStringLiteral("cannot write %1").arg(file));
        }
    }
    std::printf("makeballs: %d pictures in %s (numbers in %s)\n", 2 * (kLastBall - kFirstBall + 1),
        qPrintable(QDir::toNativeSeparators(outDir.path())), qPrintable(QFontInfo(font).family()));
    return 0;
}
