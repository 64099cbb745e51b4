#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The values of an ID3v1 tag, the 128 bytes at the end of a file; `track` only in a version 1.1
// tag, which takes it from the end of the comment.
struct Id3v1Tag
{
    QString title;
    QString artist;
    QString album;
    QString year;
    QString comment;
    QString track;
    QString genre;
};

// What the MP3 compare shows of one file, as display texts: its size, the common text frames of
// the ID3v2 tag at its start, the ID3v1 tag at its end, the sample rate of the first MPEG Layer
// III frame after the ID3v2 tag (and any zeros or junk after it), and the playing time and bit
// rate: from the stream summary an encoder writes into that frame (Xing, Info or VBRI) when there
// is one, which a variable bit rate file needs, else measured over the frames. Both figures are
// rounded to the nearest whole unit.
struct Mp3Info
{
    // The ID3v2 tag's values; a numbered genre is given by its name.
    QString title;
    QString artist;
    QString album;
    QString year;
    QString genre;
    QString comment;
    QString track;
    // The ID3v2 frames the values above do not show whole: a user text by "TXXX (description)",
    // a comment by "COMM (description)", any other frame by its id; text frames by their text,
    // the rest by their size and digest. Frames of one name are joined by "; ", in the tag's order.
    QList<QPair<QString, QString>> otherFrames;
    Id3v1Tag id3v1;
    // The items of an APE tag before the ID3v1 tag, or at the end without one.
    QList<QPair<QString, QString>> apeItems;
    // The size and digest of the audio: the bytes from the first frame to the trailing tags.
    QString audioDigest;
    QString bitrate;    // "%1 kbps"
    QString sampleRate; // "%1 Hz"
    QString duration;   // "%1:%2:%3", hours, minutes, seconds
    qint64 fileSize = 0;
    bool hasId3v2 = false;
    bool hasId3v1 = false;
    bool hasApe = false;
    bool opened = false; // the file was opened and read, whether or not anything was found in it
};

// Reads the properties of one file. Never fails visibly: a part that is missing or damaged leaves
// only its own fields empty; a file that cannot be opened gives the empty record. Reads the tag
// header and frames, the trailing tags and the audio, whose digest takes the whole of it.
Mp3Info parseMp3File(const QString& path);

// The text of an ID3v2 text payload: its first byte names the encoding of the rest (0 ISO-8859-1,
// 1 UTF-16 with a byte-order mark, 2 UTF-16 big-endian, 3 UTF-8, anything else ISO-8859-1). Zero
// characters stay: the frames decide what they mean (an end, or a separator of several values).
QString decodeId3Text(const QByteArray& payload);

// The text of an ID3v1 field: UTF-8 when the bytes are valid UTF-8, else the legacy encoding they
// read as (Western or the local Chinese code page, as a text file's), without the zeros and
// spaces that pad it at the end.
QString decodeId3v1Field(const QByteArray& bytes);

// The genre of an ID3v2 genre frame's text: each value that refers to the ID3v1 genre list, as
// "(17)" or "17" does, by the name it refers to ("Rock"); a refinement written after the
// reference ("(17)Hard Rock") wins over it, as the tag's version 2.3 says.
QString id3v2Genre(const QString& text);
