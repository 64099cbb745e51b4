#include "diff/TextCompareWorker.h"

#include "core/FileSystemName.h"
#include "core/RegularFile.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "core/Concurrently.h"
#include "core/MemoryAdvice.h"
#include "diff/ByteFormKeys.h"
#include "diff/TextEncoding.h"
#include "diff/TextFormatChoices.h"
#include "diff/TextPipeline.h"
#include "diff/Utf8Lines.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <utility>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {

// Fills `data` from the start of the open file, a large file in pieces on several threads:
// reading is mostly the copy out of the page cache, and the first touch of each page of `data`,
// which threads do side by side. The bytes read from the start, up to the first that could not
// be read; -1 after a read error.
qsizetype readFromStart(QFile& file, QByteArray& data)
{
#if defined(Q_OS_UNIX)
    // Positioned reads share no file position, so the pieces need no lock.
    const int handle = file.handle();
    char* const out = data.data();
    struct PieceRead {
        std::size_t end = 0; // where the piece's reads stopped
        bool complete = false;
        bool failed = false;
    };
    std::array<PieceRead, kMaxPieces> reads{};
    const auto size = std::size_t(data.size());
    runInPieces(size, kBytesPerPiece, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        PieceRead& read = reads[piece];
        for (read.end = begin; read.end < end;) {
            const ssize_t got = ::pread(handle, out + read.end, end - read.end, off_t(read.end));
            if (got < 0 && errno == EINTR)
                continue;
            read.failed = got < 0;
            if (got <= 0)
                break;
            read.end += std::size_t(got);
        }
        read.complete = read.end == end;
    });
    // A file that shrank since its size was taken ends in the first piece that came up short.
    const std::size_t pieces = pieceCountFor(size, kBytesPerPiece);
    std::size_t filled = 0;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        if (reads[piece].failed)
            return -1;
        filled = reads[piece].end;
        if (!reads[piece].complete)
            break;
    }
    return qsizetype(filled);
#else
    qsizetype filled = 0;
    while (filled < data.size()) {
        const qint64 got = file.read(data.data() + filled, data.size() - filled);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += qsizetype(got);
    }
    return filled;
#endif
}

struct LineEndingCounts {
    qsizetype crlf = 0;
    qsizetype cr = 0;
    qsizetype lf = 0;
};

template <typename Unit>
LineEndingCounts countLineEndings(qsizetype size, Unit unitAt)
{
    LineEndingCounts counts;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = unitAt(i);
        if (unit == u'\r') {
            if (i + 1 < size && unitAt(i + 1) == u'\n') {
                ++counts.crlf;
                ++i;
            } else {
                ++counts.cr;
            }
        } else if (unit == u'\n') {
            ++counts.lf;
        }
    }
    return counts;
}

// Whether bytes decoded by `codecName` are their own Latin-1 text, one character a byte: plain
// ASCII read by a converter that keeps ASCII as it is, and any bytes read as ISO-8859-1, which
// maps every byte to the character of its value. Converters in which ASCII bytes may stand for
// something else (UTF-16, ISO-2022, UTF-7, Shift-JIS and the like) never are.
bool keepsBytesAsLatin1(const QString& codecName, bool ascii)
{
    return codecName == QLatin1String("ISO-8859-1") || (ascii && codecName == QLatin1String("UTF-8"));
}

// Lines are replaced in stretches of this many between two looks at the cancel flag.
constexpr qsizetype kLinesPerCancelLook = 1024;

// From this many bytes on both sides together, the sides are decoded on two threads.
constexpr qsizetype kConcurrentBytes = 1 << 20;

// The lines as the replacement rules make them: the same lines, shared, where there are none.
LineList replacedLines(const LineList& lines, const QStringList& find, const QStringList& with,
                       const CancelFlag* cancel)
{
    if (find.isEmpty())
        return lines;
    QStringList replaced = lines.toStringList();
    applyReplacementRules(&replaced, find, with, cancel);
    return replaced;
}

// Which breaks other than a line feed the lines end with, as bits of LineEnding.
unsigned otherBreaksOf(const QList<LineEnding>& endings)
{
    unsigned kinds = 0;
    for (const LineEnding ending : endings) {
        if (ending == LineEnding::CrLf || ending == LineEnding::Cr)
            kinds |= 1u << unsigned(ending);
    }
    return kinds;
}

// A line's break as part of what is compared: a mark of it after the text, a character of the
// private use area that no whitespace, case or text rule touches; a line feed has none. A last
// line without a break counts as broken like the line before it, so that a missing final break
// is no difference of line endings.
LineList withBreakMarks(const LineList& lines, const QList<LineEnding>& endings)
{
    QStringList marked = lines.toStringList();
    for (qsizetype k = 0; k < marked.size(); ++k) {
        LineEnding ending = endings.value(k, LineEnding::None);
        if (ending == LineEnding::None && k + 1 == marked.size() && k > 0)
            ending = endings.value(k - 1, LineEnding::None);
        if (ending == LineEnding::CrLf || ending == LineEnding::Cr)
            marked[k] += QChar(char16_t(0xE000 + int(ending)));
    }
    return LineList(std::move(marked));
}

TextCompareInput failedInput(const QString& message)
{
    TextCompareInput input;
    input.failure = message;
    return input;
}

} // namespace

// The bytes go straight into a buffer of the file's size, advised for huge pages before they are
// written.
bool readSideBytes(const QString& path, QByteArray* bytes, QString* reason)
{
    QFile file;
    if (!openForReading(file, path, QIODevice::Unbuffered)) {
        if (reason)
            *reason = systemErrorText(errno);
        return false;
    }
    QByteArray data(file.size(), Qt::Uninitialized);
    adviseHugePages(data.constData(), data.size());
    const qsizetype filled = readFromStart(file, data);
    if (filled < 0 || !file.seek(filled))
        return false;
    data.truncate(filled);
    // A file that grew since its size was taken is still read to its end.
    data += file.readAll();
    *bytes = std::move(data);
    if (file.error() == QFileDevice::NoError)
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

DecodedSource decodeSource(QByteArray raw, const QString& encodingId, const CancelFlag* cancel)
{
    DecodedSource side;
    side.bytes.size = raw.size();
    side.bytes.lineEndings = summarizeLineEndings(raw);
    if (isCancelled(cancel))
        return side;
    const bool detected = encodingId == QLatin1String("auto");
    const QString chosen = detected ? QString() : usableCodecName(resolveCodecName(encodingId, raw));
    const bool ascii = isPlainAscii(raw);
    const bool utf8 = !ascii && (detected || chosen == QLatin1String("UTF-8")) && isValidUtf8(raw);
    QString& label = side.bytes.detectedLabel;
    // Plain ASCII and valid UTF-8 are what detection would call them, without walking them again;
    // ASCII with the zero bytes of UTF-16 or UTF-32, or the escapes of ISO-2022-JP, is that.
    bool sure = true;
    if (ascii) {
        label = asciiEncodingOf(raw);
        // ISO-2022-JP with a stray byte in it is a guess.
        if (label == QLatin1String("ISO-2022-JP"))
            sure = detectEncodingOf(raw).sure;
    } else if (detected && utf8) {
        label = raw.startsWith("\xEF\xBB\xBF") ? QStringLiteral("UTF-8 BOM") : QStringLiteral("UTF-8");
    } else {
        const DetectedEncoding detection = detectEncodingOf(raw);
        label = detection.label;
        sure = detection.sure;
    }
    side.bytes.headerLabel = detected ? detectedLabelText({label, sure}) : encodingChoiceText(encodingId);
    const QString& codecName = side.file.codecName = detected ? usableCodecName(codecNameForLabel(label)) : chosen;
    side.bytes.byteOrderMark = byteOrderMarkLength(codecName, raw) > 0;
    side.bytes.decodeReport.codecName = codecName;
    // Bytes that are their own Latin-1 text, and valid UTF-8, become the lines without a UTF-16
    // text of the whole, in 8 bits where their characters allow.
    if (keepsBytesAsLatin1(codecName, ascii)) {
        side.file.text = splitLatin1Lines(std::move(raw));
        return side;
    }
    if (utf8 && codecName == QLatin1String("UTF-8")) {
        side.file.text = splitUtf8Lines(std::move(raw));
        return side;
    }
    QString text = decodeText(raw, codecName, &side.bytes.decodeReport);
    // All that is kept of the bytes is known now: they go before the line list is made, so that
    // the bytes, the text and the lines are never all held at once.
    raw = QByteArray();
    if (!isCancelled(cancel))
        side.file.text = splitTextLines(std::move(text));
    return side;
}

TextCompareInput readCompareInput(const TextCompareJob& job, const CancelFlag* cancel)
{
    if (isCancelled(cancel))
        return failedInput(trText("Compare cancelled"));
    // A side that is not present may still name a device or a pipe: say so rather than "Missing".
    const QString refusal = firstNonRegularFileRefusal({job.paths[Side::Left], job.paths[Side::Right]});
    if (!refusal.isEmpty())
        return failedInput(refusal);
    PerSide<QByteArray> raw;
    // Both files are read at once: most of a read is copying and faulting in memory, which one
    // thread does no faster for the other file waiting.
    PerSide<bool> read{{true, true}};
    PerSide<QString> reasons;
    const auto readSide = [&](Side side) {
        read[side] = !job.present[side] || readSideBytes(job.paths[side], &raw[side], &reasons[side]);
    };
    runConcurrently(
        job.present[Side::Left] && job.present[Side::Right], [&] { readSide(Side::Left); },
        [&] { readSide(Side::Right); });
    for (const Side side : kBothSides) {
        if (!read[side])
            return failedInput(sideReadFailure(side, job.paths[side], reasons[side]));
    }
    if (isCancelled(cancel))
        return failedInput(trText("Compare cancelled"));

    // The two sides are decoded at once when they are large.
    PerSide<DecodedSource> decoded;
    const auto decodeSide = [&](Side side) {
        if (job.present[side])
            decoded[side] = decodeSource(std::move(raw[side]), job.encodingIds[side], cancel);
    };
    runConcurrently(
        raw[Side::Left].size() + raw[Side::Right].size() >= kConcurrentBytes,
        [&] { decodeSide(Side::Left); }, [&] { decodeSide(Side::Right); });
    if (isCancelled(cancel))
        return failedInput(trText("Compare cancelled"));
    TextCompareInput input;
    for (const Side side : kBothSides) {
        input.bytes[side] = std::move(decoded[side].bytes);
        input.files[side] = std::move(decoded[side].file);
        if (!job.present[side]) {
            input.bytes[side].headerLabel = trText("Missing");
            input.bytes[side].lineEndings = QStringLiteral("-");
        }
    }
    input.header = compareHeader(input.bytes);
    return input;
}

QString compareHeader(const PerSide<SourceBytesFacts>& bytes)
{
    return trText("Left: %1 [%2] | Right: %3 [%4]")
        .arg(bytes[Side::Left].headerLabel, bytes[Side::Left].lineEndings, bytes[Side::Right].headerLabel,
             bytes[Side::Right].lineEndings);
}

TextCompareOutcome textCompareWorker(const TextCompareJob& job, const CancelFlag* cancel)
{
    TextCompareInput input = readCompareInput(job, cancel);
    TextCompareOutcome outcome;
    if (!input.failure.isEmpty()) {
        outcome.failure = input.failure;
        return outcome;
    }
    outcome.header = input.header;
    outcome.rows = compareUserLines({{input.files[Side::Left].text.lines, input.files[Side::Right].text.lines}},
                                    job.settings, job.find, job.with, cancel,
                                    {{&input.bytes[Side::Left].decodeReport, &input.bytes[Side::Right].decodeReport}},
                                    {{&input.files[Side::Left].text.endings, &input.files[Side::Right].text.endings}});
    outcome.cancelled = isCancelled(cancel);
    outcome.paths = job.paths;
    for (const Side side : kBothSides)
        outcome.suffixes[side] = QFileInfo(job.paths[side]).suffix();
    outcome.bytes = std::move(input.bytes);
    outcome.files = std::move(input.files);
    return outcome;
}

DiffRows compareUserLines(const PerSide<LineList>& lines, const TextSessionSettings& settings,
                          const PerSide<QStringList>& find, const PerSide<QStringList>& with,
                          const CancelFlag* cancel, const PerSide<const TextDecodeReport*>& reports,
                          const PerSide<const QList<LineEnding>*>& endings)
{
    PerSide<LineList> compared;
    for (const Side side : kBothSides)
        compared[side] = replacedLines(lines[side], find[side], with[side], cancel);
    // Where neither side breaks a line but with a line feed, no line's break differs.
    if (settings.compareLineEndings && endings[Side::Left] && endings[Side::Right]) {
        const unsigned left = otherBreaksOf(*endings[Side::Left]);
        const unsigned right = otherBreaksOf(*endings[Side::Right]);
        if (left != 0 || right != 0) {
            for (const Side side : kBothSides)
                compared[side] = withBreakMarks(compared[side], *endings[side]);
        }
    }
    if (reports[Side::Left] && reports[Side::Right] && byteFormsDiffer(*reports[Side::Left], *reports[Side::Right])) {
        for (const Side side : kBothSides)
            compared[side] =
                withByteFormKeys(compared[side], lines[side], *reports[side], *reports[otherSide(side)]);
    }
    if (isCancelled(cancel))
        return {};
    // What is shown and saved is the user's own text, not what the rules made of it.
    return computeTextDiffShowing(compared[Side::Left], compared[Side::Right], lines[Side::Left],
                                  lines[Side::Right], settings, cancel);
}

void applyReplacementRules(QStringList* lines, const QStringList& find, const QStringList& with,
                           const CancelFlag* cancel)
{
    if (!lines || find.isEmpty())
        return;
    for (qsizetype k = 0; k < lines->size(); ++k) {
        if (k % kLinesPerCancelLook == 0 && isCancelled(cancel))
            return;
        QString& line = (*lines)[k];
        for (qsizetype i = 0; i < find.size(); ++i) {
            if (!find[i].isEmpty())
                line.replace(find[i], with.value(i));
        }
    }
}

QString summarizeLineEndings(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    LineEndingCounts counts;
    // A byte-wise count would see every UTF-16 or UTF-32 line ending as a lone CR and a lone LF.
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    const bool utf32 = bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4))
        || bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4));
    if (utf32) {
        // Only the low 16 bits of each unit can be a break.
        const int low = littleEndian ? 0 : 3;
        const int high = littleEndian ? 1 : 2;
        counts = countLineEndings(bytes.size() / 4, [&](qsizetype i) {
            return char16_t(data[4 * i + low] | (data[4 * i + high] << 8));
        });
    } else if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        const int low = littleEndian ? 0 : 1;
        counts = countLineEndings(bytes.size() / 2, [&](qsizetype i) {
            return char16_t(data[2 * i + low] | (data[2 * i + 1 - low] << 8));
        });
    } else if (!bytes.contains('\r')) {
        // Most texts have no carriage return at all: two quick searches tell all there is to say.
        return bytes.contains('\n') ? QStringLiteral("LF") : QStringLiteral("N/A");
    } else {
        counts = countLineEndings(bytes.size(), [&](qsizetype i) { return char16_t(data[i]); });
    }
    // In a text with line feeds a lone carriage return is part of a line, not a break.
    if (counts.crlf > 0 || counts.lf > 0)
        counts.cr = 0;
    const int kinds = (counts.crlf > 0) + (counts.cr > 0) + (counts.lf > 0);
    if (kinds == 0)
        return QStringLiteral("N/A");
    if (kinds > 1)
        return QStringLiteral("Mixed");
    return counts.crlf > 0 ? QStringLiteral("CRLF") : counts.lf > 0 ? QStringLiteral("LF") : QStringLiteral("CR");
}
