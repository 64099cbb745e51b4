// How often detection names the encoding samples of real text were written in. Run by hand:
//   bench_encodingguess FOLDER
// FOLDER holds LABEL.samples files as bench/diff/encoding_samples.py writes them: samples of a
// few lines, each "<length>\n<bytes>", LABEL being the label detectEncoding should answer
// (LABEL~stray: the same, with a stray byte in each sample). For each file: the share of samples
// detected right (the label, or one that reads the bytes as the same text), the share detection
// says it is not sure of, and the wrong answers, most frequent first.

#include "diff/TextEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

std::vector<QByteArray> readSamples(const QString& path)
{
    std::vector<QByteArray> samples;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return samples;
    const QByteArray all = file.readAll();
    qsizetype p = 0;
    while (p < all.size()) {
        const qsizetype feed = all.indexOf('\n', p);
        if (feed < 0)
            break;
        const qsizetype length = all.mid(p, feed - p).toLongLong();
        samples.push_back(all.mid(feed + 1, length));
        p = feed + 1 + length;
    }
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bench_encodingguess FOLDER\n");
        return 2;
    }
    const QFileInfoList files = QDir(args[1]).entryInfoList({QStringLiteral("*.samples")}, QDir::Files, QDir::Name);
    std::printf("%-18s %8s %8s %8s %8s   wrong answers\n", "written in", "samples", "right", "unsure", "us each");
    for (const QFileInfo& info : files) {
        const QString name = info.completeBaseName();
        const QString expected = name.section(QLatin1Char('~'), 0, 0);
        const QString expectedCodec = codecNameForLabel(expected);
        const std::vector<QByteArray> samples = readSamples(info.filePath());
        QHash<QString, int> wrong;
        int right = 0;
        int unsure = 0;
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray& sample : samples) {
            const DetectedEncoding detected = detectEncodingOf(sample);
            const QString& label = detected.label;
            unsure += detected.sure ? 0 : 1;
            if (label == expected || decodeText(sample, codecNameForLabel(label)) == decodeText(sample, expectedCodec))
                ++right;
            else
                ++wrong[label];
        }
        const double each = samples.empty() ? 0.0 : double(timer.nsecsElapsed()) / 1000.0 / double(samples.size());
        std::vector<std::pair<int, QString>> answers;
        for (auto it = wrong.cbegin(); it != wrong.cend(); ++it)
            answers.emplace_back(it.value(), it.key());
        std::sort(answers.rbegin(), answers.rend());
        QString listed;
        for (std::size_t k = 0; k < answers.size() && k < 4; ++k)
            listed += QStringLiteral("%1 %2  ").arg(answers[k].second).arg(answers[k].first);
        const double share = samples.empty() ? 0.0 : 100.0 / double(samples.size());
        std::printf("%-18s %8zu %7.1f%% %7.1f%% %8.1f   %s\n", qPrintable(name), samples.size(), share * right,
                    share * unsure, each, qPrintable(listed));
    }
    return 0;
}
