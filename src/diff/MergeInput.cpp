#include "diff/MergeInput.h"

#include "core/FileSystemName.h"
#include "core/RegularFile.h"
#include "core/Translate.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool startsWithByteOrderMark(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

bool decodeMergeFile(const QString& path, MergeInputFile* file, QString* text, QString* error)
{
    const QString refusal = nonRegularFileRefusal(path);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    QFile source(path);
    if (source.size() > kMergeFileLimitBytes) {
        *error = trText("File too large (>%1 MB)").arg(kMergeFileLimitBytes / (1024 * 1024));
        return false;
    }
    // The message names the file and the system's reason, for whichever of the three it is.
    if (!source.open(QIODevice::ReadOnly)) {
        *error = trText("Cannot open %1: %2").arg(readableFileSystemName(path), source.errorString());
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        *error = trText("Cannot open %1: %2").arg(readableFileSystemName(path), source.errorString());
        return false;
    }
    const QString label = detectEncoding(bytes);
    // Plain ASCII reads the same in UTF-8, which can also hold whatever the user types into the
    // merged text; ISO-8859-1 could not.
    const bool plainAscii = label == QLatin1String("ASCII")
        && std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    file->codecName = plainAscii ? QStringLiteral("UTF-8") : usableCodecName(codecNameForLabel(label));
    file->byteOrderMark = startsWithByteOrderMark(bytes);
    *text = decodeText(bytes, file->codecName, &file->decodeReport);
    // A carriage return after the last line feed breaks no line: it is left over from an editor
    // that ended the file badly, not a line of its own.
    if (text->endsWith(QLatin1Char('\r')) && text->contains(QLatin1Char('\n')))
        text->chop(1);
    return true;
}

} // namespace

bool readMergeFileLines(const QString& path, MergeInputFile* file, QString* error)
{
    if (!QFileInfo::exists(path)) {
        *error = trText("File does not exist");
        return false;
    }
    QString text;
    if (!decodeMergeFile(path, file, &text, error))
        return false;
    const TextLines split = splitTextLines(text);
    file->lineEnding = usualLineEnding(split);
    file->lines.clear();
    file->lines.reserve(split.lines.size() + 1);
    for (const QString& line : split.lines) {
        // A lone carriage return inside a line of a text with line feeds ends a line too: the
        // merge pane could not show it as anything else.
        if (line.contains(QLatin1Char('\r')))
            file->lines.append(line.split(QLatin1Char('\r')));
        else
            file->lines.append(line);
    }
    if (!split.endings.isEmpty() && split.endings.constLast() != LineEnding::None)
        file->lines.append(QString());
    return true;
}

bool readMergeFileText(const QString& path, QString* text, QString* error)
{
    MergeInputFile file;
    if (!readMergeFileLines(path, &file, error))
        return false;
    *text = file.lines.join(QLatin1Char('\n'));
    return true;
}

MergedFileFormat mergedFileFormat(const MergeInputFile& base, const MergeInputFile& left,
                                  const MergeInputFile& right)
{
    const bool leftRecoded = left.codecName != base.codecName || left.byteOrderMark != base.byteOrderMark;
    const bool rightRecoded = right.codecName != base.codecName || right.byteOrderMark != base.byteOrderMark;
    const MergeInputFile& encoded = leftRecoded || !rightRecoded ? left : right;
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
    format.lineEnding = ending;
    return format;
}

QByteArray encodeMergedText(const QString& text, const MergedFileFormat& format, TextEncodeReport* report)
{
    const LineEnding ending = format.lineEnding == LineEnding::None ? LineEnding::CrLf : format.lineEnding;
    QString written = text;
    // A pane holds line feeds only, but text pasted from elsewhere may bring CR LF pairs: each
    // break is written once, in the file's form.
    written.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (ending != LineEnding::Lf)
        written.replace(QLatin1Char('\n'), lineEndingText(ending));
    // Only a byte order mark at the start of these bytes makes UTF-8 keep one; UTF-16 always has
    // one.
    return encodeText(written, format.codecName, byteOrderMarkSource(format.byteOrderMark), report);
}
