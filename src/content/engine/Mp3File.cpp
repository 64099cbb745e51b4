#include "content/engine/Mp3File.h"

#include "content/engine/ApeTag.h"
#include "content/engine/ComparedRow.h"
#include "diff/TextEncoding.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace {

constexpr qint64 kId3v2HeaderBytes = 10;
constexpr qint64 kFrameHeaderBytes = 10;
constexpr qint64 kId3v1Bytes = 128;
// A run of zeros after the ID3v2 tag (padding the tag did not count) is skipped in reads this
// large, however long it is, before the first frame is looked for.
constexpr qint64 kZeroRunReadBytes = 0x10000;
// The first audio frame header is looked for in this much of the file after the ID3v2 tag.
constexpr qint64 kAudioSearchBytes = 0x10000;
constexpr qint64 kAudioHeaderBytes = 4;
constexpr int kMpeg1SamplesPerFrame = 1152;
constexpr int kMpeg2SamplesPerFrame = 576; // MPEG-2 and MPEG-2.5 Layer III
constexpr quint32 kXingFramesFlag = 0x1;
constexpr quint32 kXingBytesFlag = 0x2;
// A VBRI header starts 32 bytes after the frame header, whatever the version and channels.
constexpr qint64 kVbriOffset = 32;
// A file without a stream summary has its frames counted through a window of it this large.
constexpr qint64 kFrameWindowBytes = 0x100000;
// The tag is walked through a window of the file this large, so that many small frames cost few
// reads and a tag of pictures is never held whole.
constexpr qint64 kTagWindowBytes = 0x10000;
// A text frame longer than this is damage or an attack, not a title: only its start is decoded,
// so that a frame claiming hundreds of megabytes is never loaded.
constexpr qint64 kMaxTextPayloadBytes = 1 << 20;

const char* const kGenres[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal", "New Age",
    "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial", "Alternative", "Ska",
    "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion",
    "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "Alt. Rock",
    "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy",
    "Cult", "Gangsta Rap", "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret",
    "New Wave", "Psychedelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz",
    "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing",
    "Fast-Fusion", "Bebop", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock",
    "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening",
    "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass",
    "Primus", "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad",
    "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "A Cappella", "Euro-House", "Dance Hall",
    // Winamp's additions, which taggers and players name alike.
    "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie", "BritPop", "Afro-Punk", "Polsk Punk",
    "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian",
    "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime", "JPop", "Synthpop", "Abstract", "Art Rock",
    "Baroque", "Bhangra", "Big Beat", "Breakbeat", "Chillout", "Downtempo", "Dub", "EBM", "Eclectic", "Electro",
    "Electroclash", "Emo", "Experimental", "Garage", "Global", "IDM", "Illbient", "Industro-Goth", "Jam Band",
    "Krautrock", "Leftfield", "Lounge", "Math Rock", "New Romantic", "Nu-Breakz", "Post-Punk", "Post-Rock",
    "Psytrance", "Shoegaze", "Space Rock", "Trop Rock", "World Music", "Neoclassical", "Audiobook",
    "Audio Theatre", "Neue Deutsche Welle", "Podcast", "Indie Rock", "G-Funk", "Dubstep", "Garage Rock",
    "Psybient",
};
constexpr int kGenreCount = int(sizeof(kGenres) / sizeof(kGenres[0]));
// The genre byte of an ID3v1 tag that names none.
constexpr int kNoGenre = 255;

// The name of a genre number, or the number itself past the list.
QString genreName(int genre)
{
    return genre >= 0 && genre < kGenreCount ? QString::fromLatin1(kGenres[genre]) : QString::number(genre);
}

// Layer III bit rates in kbit/s by bit-rate index 1 to 14.
constexpr int kMpeg1Bitrates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2Bitrates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int kSampleRates[] = {44100, 48000, 32000};

// Pieces of a file at offsets, served from a window of it where they fit.
class WindowedFile
{
public:
    explicit WindowedFile(QFile& file) : m_file(file) { }

    // Up to `length` bytes at `offset`: fewer at the end of the file.
    QByteArray read(qint64 offset, qint64 length)
    {
        if (offset >= m_start && offset - m_start <= m_window.size() - length)
            return m_window.mid(offset - m_start, length);
        if (!m_file.seek(offset))
            return QByteArray();
        if (length > kTagWindowBytes)
            return m_file.read(length);
        m_start = offset;
        m_window = m_file.read(kTagWindowBytes);
        return m_window.left(length);
    }

private:
    QFile& m_file;
    qint64 m_start = 0;
    QByteArray m_window;
};

quint8 byteAt(const QByteArray& bytes, qint64 index)
{
    return quint8(bytes.at(index));
}

// Seven bits per byte, big-endian; each byte taken whole, as the tags written in the wild need.
qint64 syncSafeSize(const QByteArray& bytes, qint64 at)
{
    return qint64(byteAt(bytes, at)) << 21 | qint64(byteAt(bytes, at + 1)) << 14 | qint64(byteAt(bytes, at + 2)) << 7
           | qint64(byteAt(bytes, at + 3));
}

QString decodeUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    // A last unpaired byte is no character.
    const QByteArray whole = bytes.left(bytes.size() & ~qsizetype(1));
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(whole);
}

// The text of a text frame: the zeros that end or pad it go, and the zeros between the several
// values of a version 2.4 frame become the slash that version 2.3 puts between them, so that the
// same tag written in either version reads the same.
QString frameText(const QByteArray& payload)
{
    QStringList values = decodeId3Text(payload).split(QChar(0));
    for (QString& value : values) {
        // In a version 2.3 list of UTF-16 values each one brings its own byte-order mark.
        if (value.startsWith(QChar(0xFEFF)))
            value.remove(0, 1);
        value = value.trimmed();
    }
    values.removeAll(QString());
    return values.join(QLatin1Char('/'));
}

// Where the short description of a comment ends: the first terminator of its encoding (one zero
// byte, or two at an even offset for UTF-16), counted from the start of the description; -1
// without one.
qsizetype descriptionEnd(const QByteArray& description, char encoding)
{
    if (encoding != 1 && encoding != 2)
        return description.indexOf('\0');
    for (qsizetype at = 0; at + 1 < description.size(); at += 2) {
        if (description.at(at) == 0 && description.at(at + 1) == 0)
            return at;
    }
    return -1;
}

struct Id3Comment
{
    QString description;
    QString text;
};

// A described text, the end of a comment or user text frame: a short description and its
// terminator, then the text, both in the encoding named by the frame's first byte.
Id3Comment describedText(char encoding, const QByteArray& rest)
{
    const QByteArray encodingByte(1, encoding);
    const qsizetype end = descriptionEnd(rest, encoding);
    if (end < 0)
        return Id3Comment{frameText(encodingByte + rest), QString()};
    const qsizetype terminator = encoding == 1 || encoding == 2 ? 2 : 1;
    return Id3Comment{frameText(encodingByte + rest.left(end)), frameText(encodingByte + rest.mid(end + terminator))};
}

// The described text of a comment ("COMM": encoding byte, 3-byte language code, described text)
// or a user text frame ("TXXX": encoding byte, described text).
std::optional<Id3Comment> describedFrame(const QByteArray& id, const QByteArray& payload)
{
    const qsizetype textAt = id == "COMM" ? 4 : 1;
    if (payload.size() < textAt)
        return std::nullopt;
    return describedText(payload.at(0), payload.mid(textAt));
}

// A comment, or a user text frame described "comment", which is where ffmpeg writes one.
std::optional<Id3Comment> commentOf(const QByteArray& id, const QByteArray& payload)
{
    std::optional<Id3Comment> comment = describedFrame(id, payload);
    if (id == "TXXX" && comment
        && comment->description.compare(QLatin1String("comment"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return comment;
}

// What the tag walk keeps beside the values: a comment frame without a description is the one a
// user wrote; described ones (player data such as "iTunNORM", ffmpeg's user text) are shown only
// when there is none.
struct TagWalk
{
    bool plainComment = false;
};

// Applies a text frame to the values shown; gives the value it now fills whole ("title",
// "comment"...), empty when it fills none or only part of one (a full date under the year).
QByteArray applyTextFrame(const QByteArray& id, const QByteArray& payload, Mp3Info* info, TagWalk* walk)
{
    if (id == "COMM" || id == "TXXX") {
        const std::optional<Id3Comment> comment = commentOf(id, payload);
        if (!comment)
            return QByteArray();
        const bool plain = id == "COMM" && comment->description.isEmpty();
        const bool shown = plain || !walk->plainComment;
        if (shown)
            info->comment = comment->text;
        walk->plainComment = walk->plainComment || plain;
        return shown ? QByteArray("comment") : QByteArray();
    }
    const QString text = frameText(payload);
    if (id == "TIT2") {
        info->title = text;
        return "title";
    }
    if (id == "TPE1") {
        info->artist = text;
        return "artist";
    }
    if (id == "TALB") {
        info->album = text;
        return "album";
    }
    if (id == "TYER" || id == "TDRC") {
        if (!info->year.isEmpty())
            return QByteArray();
        info->year = text.left(4);
        return text == info->year ? QByteArray("year") : QByteArray();
    }
    if (id == "TCON") {
        info->genre = id3v2Genre(text);
        return "genre";
    }
    if (id == "TRCK") {
        info->track = text;
        return "track";
    }
    return QByteArray();
}

bool isTextFrame(const QByteArray& id)
{
    return id.startsWith('T') || id == "COMM";
}

// The size and digest of `length` bytes of the file at `offset`, read a window at a time.
QString digestOf(WindowedFile& file, qint64 offset, qint64 length)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 done = 0;
    while (done < length) {
        const QByteArray chunk = file.read(offset + done, qMin(kTagWindowBytes, length - done));
        if (chunk.isEmpty())
            break;
        hash.addData(chunk);
        done += chunk.size();
    }
    return byteDigestText(done, hash.result());
}

struct Id3Frame
{
    QString name;
    QString value;
};

// How a frame that no value shows whole is named and told apart from another.
Id3Frame otherFrame(const QByteArray& id, const QByteArray& payload)
{
    if (id == "COMM" || id == "TXXX") {
        const Id3Comment described = describedFrame(id, payload).value_or(Id3Comment());
        if (described.description.isEmpty())
            return {QString::fromLatin1(id), described.text};
        return {QStringLiteral("%1 (%2)").arg(QString::fromLatin1(id), described.description), described.text};
    }
    return {QString::fromLatin1(id), frameText(payload)};
}

// The frames no value shows whole, those of one name joined, in the order their names first come.
QList<QPair<QString, QString>> joinedFrames(const QList<Id3Frame>& frames)
{
    QList<QPair<QString, QString>> joined;
    QHash<QString, qsizetype> indexOf;
    for (const Id3Frame& frame : frames) {
        const auto found = indexOf.constFind(frame.name);
        if (found == indexOf.cend()) {
            indexOf.insert(frame.name, joined.size());
            joined.append({frame.name, frame.value});
        } else {
            joined[*found].second += QStringLiteral("; ") + frame.value;
        }
    }
    return joined;
}

// The frames of the tag body, which lies at offset 10 and holds `bodyBytes` bytes of the file.
void readId3v2Frames(WindowedFile& file, int majorVersion, qint64 bodyBytes, Mp3Info* info)
{
    qint64 position = 0;
    TagWalk walk;
    QList<Id3Frame> frames;
    // Which frame each shown value was last filled from: a later frame of its kind replaces it.
    QHash<QByteArray, qsizetype> shownFrom;
    while (bodyBytes - position >= kFrameHeaderBytes) {
        const QByteArray header = file.read(kId3v2HeaderBytes + position, kFrameHeaderBytes);
        if (header.size() < kFrameHeaderBytes || header.at(0) == 0)
            break;
        const QByteArray id = header.left(4);
        const qint64 size = majorVersion < 4 ? qint64(qint32(qFromBigEndian<quint32>(header.constData() + 4)))
                                             : syncSafeSize(header, 4);
        if (size < 1 || size > bodyBytes - position - kFrameHeaderBytes)
            break;
        const qint64 payloadAt = kId3v2HeaderBytes + position + kFrameHeaderBytes;
        if (isTextFrame(id)) {
            const qint64 wanted = qMin(size, kMaxTextPayloadBytes);
            const QByteArray payload = file.read(payloadAt, wanted);
            if (payload.size() < wanted)
                break;
            const QByteArray filled = applyTextFrame(id, payload, info, &walk);
            if (!filled.isEmpty())
                shownFrom.insert(filled, frames.size());
            Id3Frame frame = otherFrame(id, payload);
            // Past the part decoded, only the whole frame's digest tells two such frames apart.
            if (size > wanted)
                frame.value = digestOf(file, payloadAt, size);
            frames.append(frame);
        } else {
            frames.append({QString::fromLatin1(id), digestOf(file, payloadAt, size)});
        }
        position += kFrameHeaderBytes + size;
    }
    const QList<qsizetype> shownIndexes = shownFrom.values();
    QList<Id3Frame> unshown;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (!shownIndexes.contains(i))
            unshown.append(frames.at(i));
    }
    info->otherFrames = joinedFrames(unshown);
}

void readId3v1(QFile& file, Mp3Info* info)
{
    if (info->fileSize < kId3v1Bytes || !file.seek(info->fileSize - kId3v1Bytes))
        return;
    const QByteArray tag = file.read(kId3v1Bytes);
    if (tag.size() < kId3v1Bytes || !tag.startsWith("TAG"))
        return;
    info->hasId3v1 = true;
    Id3v1Tag& v1 = info->id3v1;
    v1.title = decodeId3v1Field(tag.mid(3, 30));
    v1.artist = decodeId3v1Field(tag.mid(33, 30));
    v1.album = decodeId3v1Field(tag.mid(63, 30));
    v1.year = decodeId3v1Field(tag.mid(93, 4));
    // Version 1.1 ends the comment early with a zero and keeps the track number in its last byte.
    const int track = byteAt(tag, 126);
    const bool hasTrack = tag.at(125) == 0 && track != 0;
    v1.comment = decodeId3v1Field(tag.mid(97, hasTrack ? 28 : 30));
    if (hasTrack)
        v1.track = QString::number(track);
    const int genre = byteAt(tag, 127);
    if (genre != kNoGenre)
        v1.genre = genreName(genre);
}

struct AudioHeader
{
    int bitrateKbps = 0;
    int sampleRate = 0;
    int samplesPerFrame = 0;
    int frameBytes = 0; // the whole frame, header and padding included
    bool mpeg1 = false;
    bool mono = false;
};

// The header at `at` when it is an acceptable Layer III frame header.
std::optional<AudioHeader> layer3HeaderAt(const QByteArray& bytes, qint64 at)
{
    const quint8 b0 = byteAt(bytes, at);
    const quint8 b1 = byteAt(bytes, at + 1);
    const quint8 b2 = byteAt(bytes, at + 2);
    if (b0 != 0xFF || (b1 & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = b1 & 0x18; // 0x18 MPEG-1, 0x10 MPEG-2, 0x00 MPEG-2.5, 0x08 reserved
    if (version == 0x08 || (b1 & 0x06) != 0x02)
        return std::nullopt;
    const int rateIndex = (b2 >> 2) & 3;
    const int bitrateIndex = b2 >> 4;
    if (rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15)
        return std::nullopt;
    AudioHeader header;
    header.mpeg1 = version == 0x18;
    const int divisor = header.mpeg1 ? 1 : version == 0x10 ? 2 : 4;
    header.sampleRate = kSampleRates[rateIndex] / divisor;
    header.bitrateKbps = header.mpeg1 ? kMpeg1Bitrates[bitrateIndex - 1] : kMpeg2Bitrates[bitrateIndex - 1];
    header.samplesPerFrame = header.mpeg1 ? kMpeg1SamplesPerFrame : kMpeg2SamplesPerFrame;
    header.mono = (byteAt(bytes, at + 3) >> 6) == 3;
    if (header.sampleRate <= 0 || header.bitrateKbps <= 0)
        return std::nullopt;
    // A frame holds samplesPerFrame / 8 bytes for each bit per second over the sample rate.
    const int padding = (b2 >> 1) & 1;
    header.frameBytes = header.samplesPerFrame / 8 * header.bitrateKbps * 1000 / header.sampleRate + padding;
    return header;
}

quint32 bigEndianAt(const QByteArray& bytes, qint64 at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// What an encoder wrote about the whole stream into its first frame: the number of audio frames
// and, when known, of audio bytes. A variable bit rate file is only measured right through it.
struct StreamSummary
{
    qint64 frames = 0;
    qint64 bytes = 0;
    bool variable = false;
};

// A Xing ("Xing" variable, "Info" constant bit rate) or VBRI header in the frame at `at`.
std::optional<StreamSummary> streamSummaryAt(const QByteArray& audio, qint64 at, const AudioHeader& header)
{
    // The Xing header follows the side information, whose size depends on version and channels.
    const qint64 sideInfo = header.mpeg1 ? (header.mono ? 17 : 32) : (header.mono ? 9 : 17);
    const qint64 xing = at + kAudioHeaderBytes + sideInfo;
    if (xing + 8 <= audio.size()) {
        const QByteArray mark = audio.mid(xing, 4);
        if (mark == "Xing" || mark == "Info") {
            const quint32 flags = bigEndianAt(audio, xing + 4);
            StreamSummary summary;
            summary.variable = mark == "Xing";
            qint64 field = xing + 8;
            if (flags & kXingFramesFlag) {
                if (field + 4 > audio.size())
                    return std::nullopt;
                summary.frames = bigEndianAt(audio, field);
                field += 4;
            }
            if ((flags & kXingBytesFlag) && field + 4 <= audio.size())
                summary.bytes = bigEndianAt(audio, field);
            if (summary.frames > 0)
                return summary;
            return std::nullopt;
        }
    }
    // VBRI sits at a fixed place after the header: id, version, delay, quality, bytes, frames.
    const qint64 vbri = at + kAudioHeaderBytes + kVbriOffset;
    if (vbri + 18 <= audio.size() && audio.mid(vbri, 4) == "VBRI") {
        StreamSummary summary;
        summary.variable = true;
        summary.bytes = bigEndianAt(audio, vbri + 10);
        summary.frames = bigEndianAt(audio, vbri + 14);
        if (summary.frames > 0)
            return summary;
    }
    return std::nullopt;
}

// The frames of a stream without a summary, each header read as a player meets it.
struct FrameCount
{
    qint64 frames = 0;
    qint64 bytes = 0;
    qint64 samples = 0;
};

// Counts the frames from the one at `start` up to `end` (where a trailing tag begins). Where the
// next header is not where the last frame ended, it is looked for further on, as a decoder
// resynchronises past damage; a header of another sample rate is taken for damage too.
FrameCount countFrames(QFile& file, qint64 start, qint64 end, const AudioHeader& first)
{
    FrameCount count;
    QByteArray window;
    qint64 windowStart = start;
    for (qint64 at = start; at + kAudioHeaderBytes <= end;) {
        if (at + kAudioHeaderBytes > windowStart + window.size()) {
            if (!file.seek(at))
                break;
            window = file.read(qMin(kFrameWindowBytes, end - at));
            windowStart = at;
            if (window.size() < kAudioHeaderBytes)
                break;
        }
        const std::optional<AudioHeader> header = layer3HeaderAt(window, at - windowStart);
        if (!header || header->sampleRate != first.sampleRate) {
            ++at;
            continue;
        }
        if (at + header->frameBytes > end)
            break;
        ++count.frames;
        count.bytes += header->frameBytes;
        count.samples += header->samplesPerFrame;
        at += header->frameBytes;
    }
    return count;
}

// Whole seconds, rounded as the bit rate beside them is: 61.73 s reads 0:01:02.
QString durationText(double seconds)
{
    const qint64 whole = qRound64(seconds);
    const qint64 hours = whole / 3600;
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg((whole - hours * 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString bitrateText(double kbps)
{
    return QStringLiteral("%1 kbps").arg(qRound64(kbps));
}

// Where the bytes after `from` stop being zero; the end of the file when they never do.
qint64 afterZeros(QFile& file, qint64 from, qint64 fileSize)
{
    qint64 at = from;
    while (at < fileSize && file.seek(at)) {
        const QByteArray block = file.read(kZeroRunReadBytes);
        if (block.isEmpty())
            break;
        const auto nonZero = std::find_if(block.cbegin(), block.cend(), [](char c) { return c != 0; });
        if (nonZero != block.cend())
            return at + (nonZero - block.cbegin());
        at += block.size();
    }
    return std::min(at, fileSize);
}

// Reads the audio values of the bytes from `tagEnd` to `audioEnd`, where the trailing tags start;
// gives where the audio starts: its first frame, or the first byte past the zeros after the tag
// where no frame is found.
qint64 readAudio(QFile& file, qint64 tagEnd, qint64 audioEnd, Mp3Info* info)
{
    if (tagEnd >= audioEnd)
        return audioEnd;
    // An encoder or tagger may leave zeros after the tag that its size does not count; a player
    // looks past them for the first frame, and so does this.
    const qint64 searchStart = afterZeros(file, tagEnd, audioEnd);
    if (searchStart >= audioEnd || !file.seek(searchStart))
        return searchStart;
    const QByteArray audio = file.read(qMin(kAudioSearchBytes, audioEnd - searchStart));
    for (qint64 at = 0; at <= audio.size() - kAudioHeaderBytes; ++at) {
        const std::optional<AudioHeader> header = layer3HeaderAt(audio, at);
        if (!header)
            continue;
        const qint64 audioStart = searchStart + at;
        info->sampleRate = QStringLiteral("%1 Hz").arg(header->sampleRate);
        const std::optional<StreamSummary> summary = streamSummaryAt(audio, at, *header);
        if (summary) {
            // The playing time is the frames' samples; the average bit rate the audio bytes over it.
            const qint64 samples = summary->frames * header->samplesPerFrame;
            double kbps = header->bitrateKbps;
            if (summary->variable) {
                const qint64 bytes = summary->bytes > 0 ? summary->bytes : audioEnd - audioStart;
                kbps = double(bytes) * 8 * header->sampleRate / (double(samples) * 1000);
            }
            info->bitrate = bitrateText(kbps);
            info->duration = durationText(double(samples) / header->sampleRate);
            return audioStart;
        }
        // Without a stream summary every frame is counted: the bit rate may vary from frame to
        // frame, and only the frames tell the playing time. Where they do not make up most of
        // the audio (a damaged stream, or a lone header), a constant bit rate equal to the first
        // frame's is assumed instead, over the rest of the file.
        const FrameCount count = countFrames(file, audioStart, audioEnd, *header);
        if (count.samples > 0 && count.bytes * 2 >= audioEnd - audioStart) {
            info->bitrate =
                bitrateText(double(count.bytes) * 8 * header->sampleRate / (double(count.samples) * 1000));
            info->duration = durationText(double(count.samples) / header->sampleRate);
            return audioStart;
        }
        info->bitrate = bitrateText(header->bitrateKbps);
        info->duration =
            durationText(double(info->fileSize - audioStart) * 8 / (double(header->bitrateKbps) * 1000));
        return audioStart;
    }
    return searchStart;
}

} // namespace

Mp3Info parseMp3File(const QString& path)
{
    Mp3Info info;
    // A device or a pipe is never opened: its read may never end.
    if (!QFileInfo(path).isFile())
        return info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    info.fileSize = file.size();

    qint64 tagEnd = 0;
    const QByteArray header = file.read(kId3v2HeaderBytes);
    if (header.size() == kId3v2HeaderBytes && header.startsWith("ID3")) {
        info.hasId3v2 = true;
        // The version byte is signed: 0x80 and above count as below 4.
        const int majorVersion = qint8(header.at(3));
        const qint64 tagSize = syncSafeSize(header, 6);
        tagEnd = tagSize + kId3v2HeaderBytes;
        // A tag that claims more than the file holds is read as far as the file goes.
        const qint64 bodyBytes = qMin(tagSize, info.fileSize - kId3v2HeaderBytes);
        WindowedFile window(file);
        readId3v2Frames(window, majorVersion, bodyBytes, &info);
    }
    readId3v1(file, &info);
    qint64 audioEnd = info.fileSize - (info.hasId3v1 ? kId3v1Bytes : 0);
    if (const std::optional<ApeTag> ape = readApeTagEndingAt(file, audioEnd, qMin(tagEnd, audioEnd))) {
        info.hasApe = true;
        info.apeItems = ape->items;
        audioEnd = ape->start;
    }
    const qint64 audioStart = readAudio(file, tagEnd, audioEnd, &info);
    if (audioStart < audioEnd) {
        WindowedFile audio(file);
        info.audioDigest = digestOf(audio, audioStart, audioEnd - audioStart);
    }
    info.opened = true;
    return info;
}

QString decodeId3Text(const QByteArray& payload)
{
    if (payload.isEmpty())
        return QString();
    const QByteArray text = payload.mid(1);
    switch (payload.at(0)) {
    case 1:
        if (text.startsWith("\xFF\xFE"))
            return decodeUtf16(text.mid(2), QStringConverter::Utf16LE);
        if (text.startsWith("\xFE\xFF"))
            return decodeUtf16(text.mid(2), QStringConverter::Utf16BE);
        return decodeUtf16(text, QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QStringConverter::Utf16LE
                                                                                : QStringConverter::Utf16BE);
    case 2:
        return decodeUtf16(text, QStringConverter::Utf16BE);
    case 3:
        return QString::fromUtf8(text);
    default:
        return QString::fromLatin1(text);
    }
}

QString decodeId3v1Field(const QByteArray& bytes)
{
    const QString label = detectEncoding(bytes);
    const bool utf8 = label == QLatin1String("ASCII") || label == QLatin1String("UTF-8")
                      || label == QLatin1String("UTF-8 BOM");
    QString text = decodeText(bytes, utf8 ? QStringLiteral("UTF-8") : codecNameForLabel(label));
    while (text.endsWith(QChar(0)) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString id3v2Genre(const QString& text)
{
    QStringList genres;
    for (const QString& value : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        bool number = false;
        const int genre = value.toInt(&number);
        if (number) {
            genres << genreName(genre);
            continue;
        }
        // Version 2.3 writes references in parentheses, any number of them, and "((" for a
        // refinement that starts with a parenthesis of its own.
        QStringList references;
        qsizetype at = 0;
        while (at < value.size() && value.at(at) == QLatin1Char('(') && !value.mid(at).startsWith(QLatin1String("(("))) {
            const qsizetype close = value.indexOf(QLatin1Char(')'), at);
            if (close < 0)
                break;
            const QString reference = value.mid(at + 1, close - at - 1);
            const int referred = reference.toInt(&number);
            if (number)
                references << genreName(referred);
            else if (reference == QLatin1String("RX"))
                references << QStringLiteral("Remix");
            else if (reference == QLatin1String("CR"))
                references << QStringLiteral("Cover");
            else
                break;
            at = close + 1;
        }
        QString refinement = value.mid(at);
        if (refinement.startsWith(QLatin1String("((")))
            refinement.remove(0, 1);
        if (!refinement.isEmpty())
            genres << refinement;
        else
            genres << references;
    }
    return genres.join(QLatin1Char('/'));
}
