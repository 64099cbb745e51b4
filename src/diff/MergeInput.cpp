#include "diff/MergeInput.h"

#include "core/Concurrently.h"
#include "core/FileSystemName.h"
#include "core/RegularFile.h"
#include "core/Translate.h"
#include "diff/KeptByteCodec.h"
#include "diff/Utf8Lines.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// Whether the converter reads the bytes without one that does not decode.
bool decodesWhole(const QByteArray& bytes, const QString& codecName)
{
    const QString text = decodeText(bytes, codecName);
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isKeptByte(c); });
}

bool isWideCodec(const QString& codecName)
{
    return codecName.startsWith(QLatin1String("UTF-16")) || codecName.startsWith(QLatin1String("UTF-32"));
}

// The detection sample of each input, joined: what the three versions of one file hold together.
constexpr qsizetype kJointSample = 8192;

} // namespace

QString mergeLineKey(const QString& line, LineEnding ending)
{
    return ending == LineEnding::CrLf || ending == LineEnding::Cr ? line + QLatin1Char('\r') : line;
}

QString mergeFileTooLargeText()
{
    return trText("File too large (>%1 MB)").arg(kMergeFileLimitBytes / (1024 * 1024));
}

bool readMergeFileBytes(const QString& path, QByteArray* bytes, QString* error)
{
    if (!QFileInfo::exists(path)) {
        *error = trText("File does not exist");
        return false;
    }
    const QString refusal = nonRegularFileRefusal(path);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    QFile source(path);
    if (source.size() > kMergeFileLimitBytes) {
        *error = mergeFileTooLargeText();
        return false;
    }
    // The message names the file and the system's reason, for whichever of the three it is.
    if (!source.open(QIODevice::ReadOnly)) {
        *error = trText("Cannot open %1: %2").arg(readableFileSystemName(path), source.errorString());
        return false;
    }
    *bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        *error = trText("Cannot open %1: %2").arg(readableFileSystemName(path), source.errorString());
        return false;
    }
    return true;
}

QString mergeCodecOf(const QByteArray& bytes)
{
    return ownMergeReadingOf(bytes).codecName;
}

MergeReading ownMergeReadingOf(const QByteArray& bytes)
{
    const DetectedEncoding detected = detectEncodingOf(bytes);
    const bool plainAscii = detected.label == QLatin1String("ASCII") && isPlainAscii(bytes);
    MergeReading reading;
    reading.codecName = plainAscii ? QStringLiteral("UTF-8") : usableCodecName(codecNameForLabel(detected.label));
    reading.unicode = startsWithAnyMark(bytes) || isWideCodec(reading.codecName)
        || (reading.codecName == QLatin1String("UTF-8") && !plainAscii);
    reading.clear = reading.unicode || (!plainAscii && detected.sure);
    return reading;
}

QStringList mergeCodecsOf(const QList<QByteArray>& inputs)
{
    // Each reading walks its input's bytes whole: the three go at once.
    QList<MergeReading> readings(inputs.size());
    runInPieces(std::size_t(inputs.size()), 1, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            readings[qsizetype(i)] = ownMergeReadingOf(inputs.at(qsizetype(i)));
    });
    QStringList codecs;
    for (const MergeReading& reading : readings)
        codecs << reading.codecName;
    // An empty file has no encoding: it is read in the one of the first input that has bytes, so
    // that it neither decides the merged text's encoding nor counts as one that differs.
    const auto filled = std::find_if(inputs.cbegin(), inputs.cend(), [](const QByteArray& b) { return !b.isEmpty(); });
    for (qsizetype i = 0; filled != inputs.cend() && i < inputs.size(); ++i) {
        if (inputs[i].isEmpty())
            codecs[i] = codecs[filled - inputs.cbegin()];
    }
    if (codecs.count(codecs.constFirst()) == codecs.size())
        return codecs;
    // An input settles its own encoding where its bytes say it clearly; a branch whose own bytes
    // leave it open and that reads whole in the base's encoding, which the base's bytes settle,
    // is read in that. What neither settles is left to the versions read together.
    QList<bool> settled;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const bool inBase = i > 0 && readings[0].clear && !inputs[i].isEmpty() && !readings[i].unicode
            && decodesWhole(inputs[i], codecs[0]);
        if (!readings[i].clear && inBase)
            codecs[i] = codecs[0];
        settled << (readings[i].clear || inBase || inputs[i].isEmpty());
    }
    if (!settled.contains(false))
        return codecs;
    // A short branch alone may look like another encoding than it is: the versions in a legacy
    // encoding together decide for those whose own bytes leave it open. A UTF input is no sample
    // of a legacy one: any single-byte code page reads its bytes, as mojibake.
    QByteArray joint;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        if (!readings[i].unicode && !isPlainAscii(inputs[i]))
            joint += inputs[i].first(std::min(inputs[i].size(), kJointSample)) + '\n';
    }
    if (joint.isEmpty())
        return codecs;
    const QString common = mergeCodecOf(joint);
    if (isWideCodec(common))
        return codecs;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        if (codecs[i] != common && !settled[i] && decodesWhole(inputs[i], common))
            codecs[i] = common;
    }
    return codecs;
}

void decodeMergeInput(const QByteArray& bytes, const QString& codecName, MergeInputFile* file)
{
    file->codecName = codecName;
    file->byteOrderMark = startsWithAnyMark(bytes);
    const TextLines split = splitTextLines(decodeText(bytes, codecName, &file->decodeReport));
    file->lineEnding = usualLineEnding(split);
    file->lines.clear();
    file->lines.reserve(split.lines.size() + 1);
    for (qsizetype i = 0; i < split.lines.size(); ++i)
        file->lines.append(mergeLineKey(split.lines.at(i), split.endings.at(i)));
    file->endings = split.endings;
    if (!split.endings.isEmpty() && split.endings.constLast() != LineEnding::None) {
        file->lines.append(QString());
        file->endings.append(LineEnding::None);
    }
}

bool readMergeFileLines(const QString& path, MergeInputFile* file, QString* error)
{
    QByteArray bytes;
    if (!readMergeFileBytes(path, &bytes, error))
        return false;
    decodeMergeInput(bytes, mergeCodecOf(bytes), file);
    return true;
}

bool readMergeFileText(const QString& path, QString* text, QString* error)
{
    MergeInputFile file;
    if (!readMergeFileLines(path, &file, error))
        return false;
    for (QString& line : file.lines)
        line = shownLineText(line);
    *text = file.lines.join(QLatin1Char('\n'));
    return true;
}

MergedFileFormat mergedFileFormat(const MergeInputFile& base, const MergeInputFile& left,
                                  const MergeInputFile& right)
{
    // An empty input has neither an encoding nor a mark of its own to give the merged text.
    const auto recoded = [&](const MergeInputFile& branch) {
        return !branch.lines.isEmpty()
            && (base.lines.isEmpty() || branch.codecName != base.codecName || branch.byteOrderMark != base.byteOrderMark);
    };
    const bool leftRecoded = recoded(left);
    const bool rightRecoded = recoded(right);
    const MergeInputFile& encoded = leftRecoded ? left
        : rightRecoded                          ? right
        : !left.lines.isEmpty()                 ? left
        : !right.lines.isEmpty()                ? right
                                                : base;
    // A branch whose lines have no break at all (one line) changed nothing about the breaks.
    const auto changedBreaks = [&](const MergeInputFile& branch) {
        return branch.lineEnding != LineEnding::None && branch.lineEnding != base.lineEnding;
    };
    const LineEnding ending = changedBreaks(left) ? left.lineEnding
        : changedBreaks(right)                    ? right.lineEnding
        : base.lineEnding != LineEnding::None     ? base.lineEnding
        : left.lineEnding != LineEnding::None     ? left.lineEnding
                                                  : right.lineEnding;
    MergedFileFormat format;
    format.codecName = encoded.codecName.isEmpty() ? QStringLiteral("UTF-8") : encoded.codecName;
    format.byteOrderMark = encoded.byteOrderMark;
    format.characterForms = encoded.decodeReport.characterForms;
    format.lineEnding = ending;
    return format;
}

TextLines mergedTextOf(const QStringList& lines, const QList<MergedLineSource>& sources,
                       const std::array<const MergeInputFile*, 3>& inputs)
{
    const auto endingIn = [&](const MergedLineSource& source, ConflictSide input) {
        const int line = source.line[std::size_t(input)];
        return line < 0 ? std::optional<LineEnding>() : inputs[std::size_t(input)]->endings.value(line, LineEnding::None);
    };
    QStringList texts;
    texts.reserve(lines.size());
    TextLines text;
    text.endings.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const MergedLineSource source = sources.value(i);
        const std::optional<LineEnding> base = endingIn(source, ConflictSide::TakeBase);
        const std::optional<LineEnding> left = endingIn(source, ConflictSide::TakeLeft);
        const std::optional<LineEnding> right = endingIn(source, ConflictSide::TakeRight);
        const std::optional<LineEnding> ending = left && left != base ? left : right && right != base ? right : base;
        const LineEnding own = ending.value_or(LineEnding::None);
        // The key holds the carriage return of its break; a marker, or a line of no input, is text.
        const bool keyedBreak = own == LineEnding::CrLf || own == LineEnding::Cr;
        texts.append(keyedBreak ? lines.at(i).chopped(1) : lines.at(i));
        text.endings.append(i + 1 < lines.size() ? own : LineEnding::None);
    }
    text.lines = LineList(std::move(texts));
    return text;
}

QByteArray encodeMergedText(const TextLines& text, const MergedFileFormat& format, TextEncodeReport* report)
{
    const LineEnding usual = format.lineEnding == LineEnding::None ? LineEnding::CrLf : format.lineEnding;
    const QString usualText = lineEndingText(usual);
    QString written;
    const qsizetype count = text.lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        written += text.lines.at(i);
        if (i + 1 < count) {
            const LineEnding ending = text.endings.value(i, LineEnding::None);
            written += ending == LineEnding::None ? usualText : lineEndingText(ending);
        }
    }
    // Only a byte order mark at the start of these bytes makes UTF-8 keep one; UTF-16 always has
    // one.
    TextDecodeReport readWith;
    readWith.codecName = format.codecName;
    readWith.characterForms = format.characterForms;
    return encodeText(written, format.codecName, byteOrderMarkSource(format.byteOrderMark), report, &readWith);
}

QList<ChangedLine> linesChangedByEncoding(const TextLines& text, const QString& codecName, int most)
{
    QList<ChangedLine> changed;
    KeptByteCodec codec(usableCodecName(codecName));
    for (qsizetype i = 0; i < text.lines.size() && changed.size() < most; ++i) {
        const QString& line = text.lines.at(i);
        const QString becomes = codec.decode(codec.encode(line));
        if (becomes != line)
            changed.append({int(i), becomes});
    }
    return changed;
}
