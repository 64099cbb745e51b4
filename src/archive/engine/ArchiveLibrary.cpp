#include "archive/engine/ArchiveLibrary.h"

#include "archive/engine/ArchiveNames.h"
#include "archive/engine/ZipDirectory.h"
#include "core/ErrorOut.h"
#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "folder/FolderListing.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cerrno>
#include <clocale>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

namespace {

// Large enough that a compressed archive is read in few calls, small enough to stay in cache.
constexpr size_t kReadBlock = 1 << 17;

// The library turns the names it decodes (a zip's UTF-8, a 7z archive's UTF-16) into the
// locale's encoding, and a locale other than UTF-8 would lose every character beyond ASCII. The
// reading thread alone is switched to UTF-8, not the program: the bytes of a tar name pass
// unchanged either way.
class Utf8OnThisThread
{
public:
    Utf8OnThisThread() : m_locale(::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr)))
    {
        if (m_locale)
            m_previous = ::uselocale(m_locale);
    }
    ~Utf8OnThisThread()
    {
        if (!m_locale)
            return;
        ::uselocale(m_previous);
        ::freelocale(m_locale);
    }
    Utf8OnThisThread(const Utf8OnThisThread&) = delete;
    Utf8OnThisThread& operator=(const Utf8OnThisThread&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = LC_GLOBAL_LOCALE;
};

struct ReadFree
{
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<archive, ReadFree>;

struct WriteFree
{
    void operator()(archive* writer) const { archive_write_free(writer); }
};
using DiskWriter = std::unique_ptr<archive, WriteFree>;

QString libraryReason(archive* handle)
{
    const char* text = archive_error_string(handle);
    const QString reason = text ? QString::fromUtf8(text) : trText("unknown error");
    // The library's words ("Write failed") leave out why: the system's follow them ("No space
    // left on device").
    const int error = archive_errno(handle);
    return error > 0 ? QStringLiteral("%1 (%2)").arg(reason, systemErrorText(error)) : reason;
}

// A file packed alone by one of these compressors holds no archive unless it holds a tar:
// "requirements.txt.gz" is one member, whatever its text looks like. A compressed tar by its
// usual name (".tar.gz", ".tgz") is read as any archive.
bool isSingleFileSuffix(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool compressed = suffix == QLatin1String("gz") || suffix == QLatin1String("bz2")
                            || suffix == QLatin1String("xz") || suffix == QLatin1String("zst")
                            || suffix == QLatin1String("lz4") || suffix == QLatin1String("lzma")
                            || suffix == QLatin1String("z");
    return compressed && !isCompressedTar(path);
}

// Whether a tar header block's checksum checks out: the sum of its bytes, the checksum field
// counted as spaces, is the octal number that field holds. A block of zeros holds no number.
bool isTarHeader(QByteArrayView block)
{
    constexpr qsizetype kBlock = 512;
    constexpr qsizetype kSumAt = 148;
    constexpr qsizetype kSumLength = 8;
    if (block.size() < kBlock)
        return false;
    qint64 stored = 0;
    bool anyDigit = false;
    qsizetype at = kSumAt;
    while (at < kSumAt + kSumLength && block.at(at) == ' ')
        ++at;
    for (; at < kSumAt + kSumLength && block.at(at) >= '0' && block.at(at) <= '7'; ++at) {
        stored = stored * 8 + (block.at(at) - '0');
        anyDigit = true;
    }
    if (!anyDigit)
        return false;
    // Old writers summed the bytes as signed: either sum is taken, as tar programs do.
    qint64 unsignedSum = 0;
    qint64 signedSum = 0;
    for (qsizetype i = 0; i < kBlock; ++i) {
        const bool inSum = i >= kSumAt && i < kSumAt + kSumLength;
        unsignedSum += inSum ? ' ' : uchar(block.at(i));
        signedSum += inSum ? ' ' : qint64(static_cast<signed char>(block.at(i)));
    }
    return stored == unsignedSum || stored == signedSum;
}

// Whether the file a compressor packed begins with a tar header. The tar reader alone would take
// a first block of zeros for the end of an empty tar, and so a packed disk image, which begins
// with zeros, for an archive without files.
bool packsATar(const QByteArray& path)
{
    Reader probe(archive_read_new());
    archive_read_support_filter_all(probe.get());
    archive_read_support_format_raw(probe.get());
    archive_entry* entry = nullptr;
    if (archive_read_open_filename(probe.get(), path.constData(), kReadBlock) != ARCHIVE_OK
        || archive_read_next_header(probe.get(), &entry) != ARCHIVE_OK)
        return false;
    QByteArray block(512, '\0');
    qsizetype got = 0;
    while (got < block.size()) {
        const la_ssize_t read = archive_read_data(probe.get(), block.data() + got, size_t(block.size() - got));
        if (read <= 0)
            break;
        got += qsizetype(read);
    }
    return got == block.size() && isTarHeader(block);
}

// The formats the reader may take the archive for. A packed single file is a tar, when it begins
// with a tar header, or else its one member, never another format: mtree, offered every format,
// bids on plain text ("numpy\nscipy" read as two empty files). mtree is a list of files, not an
// archive, and is read only from a file named as one.
void supportFormats(archive* reader, const QString& path, bool singleFile)
{
    if (singleFile) {
        if (packsATar(fileSystemBytes(path)))
            archive_read_support_format_tar(reader);
        else
            archive_read_support_format_raw(reader);
        return;
    }
    archive_read_support_format_tar(reader);
    for (const auto support : {archive_read_support_format_7zip, archive_read_support_format_ar,
                               archive_read_support_format_cab, archive_read_support_format_cpio,
                               archive_read_support_format_empty, archive_read_support_format_iso9660,
                               archive_read_support_format_lha, archive_read_support_format_rar,
                               archive_read_support_format_rar5, archive_read_support_format_warc,
                               archive_read_support_format_xar, archive_read_support_format_zip})
        support(reader);
    if (QFileInfo(path).suffix().compare(QLatin1String("mtree"), Qt::CaseInsensitive) == 0)
        archive_read_support_format_mtree(reader);
}

// The name gzip keeps of the file it packed (its header's FNAME field), empty when it kept none.
QByteArray gzipStoredName(const QString& archivePath)
{
    QFile file;
    if (!openForReading(file, archivePath))
        return QByteArray();
    const QByteArray head = file.read(1 << 16);
    constexpr char kExtra = 0x04;
    constexpr char kName = 0x08;
    if (head.size() < 10 || uchar(head.at(0)) != 0x1f || uchar(head.at(1)) != 0x8b || !(head.at(3) & kName))
        return QByteArray();
    qsizetype at = 10;
    if (head.at(3) & kExtra) {
        if (head.size() < 12)
            return QByteArray();
        at = 12 + (uchar(head.at(10)) | uchar(head.at(11)) << 8);
    }
    const qsizetype end = head.indexOf('\0', at);
    return end > at ? head.mid(at, end - at) : QByteArray();
}

// The one member of a single packed file, named as 7-Zip names it: by the name gzip kept, else by
// the archive's own name without its last suffix.
QByteArray singleMemberName(const QString& archivePath)
{
    const QByteArray kept = gzipStoredName(archivePath);
    if (!kept.isEmpty() && !kept.contains('/'))
        return kept;
    const QByteArray name = fileSystemBytes(QFileInfo(archivePath).fileName());
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.first(dot) : name;
}

// 7-Zip stores a byte of a name that is not UTF-8 as the character U+EF00 + the byte (in UTF-8:
// EE BE 80..EE BF BF for the bytes 0x80..0xFF), and gives the byte back when it extracts or lists
// on a Unix system: so does this, so that a 7z archive and a zip or tar of the same tree name
// their members alike.
QByteArray sevenZipNameBytes(const QByteArray& utf8)
{
    if (!utf8.contains('\xEE'))
        return utf8;
    QByteArray bytes;
    bytes.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const uchar lead = uchar(utf8.at(i));
        if (lead == 0xEE && i + 2 < utf8.size()) {
            const uchar second = uchar(utf8.at(i + 1));
            const uchar third = uchar(utf8.at(i + 2));
            if ((second == 0xBE || second == 0xBF) && (third & 0xC0) == 0x80) {
                bytes += char((second == 0xBE ? 0x80 : 0xC0) | (third & 0x3F));
                i += 2;
                continue;
            }
        }
        bytes += char(lead);
    }
    return bytes;
}

// A name the library gives, as the bytes the archive means.
QByteArray nameBytes(archive* reader, const char* mbs, const char* utf8)
{
    const QByteArray name(mbs ? mbs : utf8 ? utf8 : "");
    return archive_format(reader) == ARCHIVE_FORMAT_7ZIP ? sevenZipNameBytes(name) : name;
}

// How far ahead a zip's own record of an entry may lie from where the last one was found: the
// library leaves some entries out (a Mac's resource forks), never many in a row. A name the
// library changed otherwise (decoded from another character set) is then looked for no further.
constexpr qsizetype kZipSearchAhead = 64;

// A zip's central directory, read beside the library, which gives no CRC and reads a backslash
// in a name as a '/': "back\slash" beside "back/slash" would be one name stored twice, and one of
// them lost. Each entry the library reads is matched with the next record of its name as the
// library reads it; a name with a backslash keeps its stored form where it meets another so.
class ZipRecords
{
public:
    struct Record
    {
        QByteArray name;
        std::optional<quint32> crc;
    };

    explicit ZipRecords(const QString& archivePath) : m_path(archivePath) { }

    std::optional<Record> next(archive* reader, const QByteArray& libraryName)
    {
        if (!m_read)
            read(reader);
        const qsizetype end = qMin(m_libraryNames.size(), m_cursor + kZipSearchAhead);
        for (qsizetype at = m_cursor; at < end; ++at) {
            if (m_libraryNames.at(at) == libraryName) {
                m_cursor = at + 1;
                const ZipDirectoryEntry& entry = m_entries.at(at);
                const bool collides = entry.name.contains('\\') && m_libraryNameCounts.value(libraryName) > 1;
                return Record{collides ? entry.name : libraryName, entry.crc};
            }
        }
        return std::nullopt;
    }

private:
    void read(archive* reader)
    {
        m_read = true;
        if ((archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK) != ARCHIVE_FORMAT_ZIP)
            return;
        m_entries = readZipDirectory(m_path);
        m_libraryNames.reserve(m_entries.size());
        for (const ZipDirectoryEntry& entry : std::as_const(m_entries)) {
            m_libraryNames.append(QByteArray(entry.name).replace('\\', '/'));
            ++m_libraryNameCounts[m_libraryNames.last()];
        }
    }

    QString m_path;
    bool m_read = false;
    QList<ZipDirectoryEntry> m_entries;
    QByteArrayList m_libraryNames; // each entry's name as the library reads it
    QHash<QByteArray, int> m_libraryNameCounts;
    qsizetype m_cursor = 0;
};

// Whether the file begins with the signature of a compressor the library reads.
bool beginsCompressed(const QString& archivePath)
{
    QFile file;
    if (!openForReading(file, archivePath))
        return false;
    const QByteArray head = file.read(6);
    static const QByteArrayView signatures[] = {
        QByteArrayView("\x1f\x8b", 2),         // gzip
        QByteArrayView("\x1f\x9d", 2),         // compress
        QByteArrayView("BZh", 3),              // bzip2
        QByteArrayView("\xfd" "7zXZ\x00", 6),  // xz
        QByteArrayView("\x28\xb5\x2f\xfd", 4), // zstd
        QByteArrayView("\x04\x22\x4d\x18", 4), // lz4
        QByteArrayView("\x5d\x00\x00", 3),     // lzma
    };
    for (const QByteArrayView signature : signatures) {
        if (head.startsWith(signature))
            return true;
    }
    return false;
}

QString damagedPackingText(archive* reader)
{
    return trText("The packed content is damaged and cannot be read to its end: %1").arg(libraryReason(reader));
}

// An archive opened for reading, or why not.
struct OpenedArchive
{
    Reader reader;
    LibraryRead failure = LibraryRead::Failed;
    bool singleFile = false; // a packed file read as one member
    QByteArray singleName;
    std::unique_ptr<ZipRecords> zip;
};

OpenedArchive openArchive(const QString& archivePath, QString* error)
{
    OpenedArchive opened;
    const QByteArray path = fileSystemBytes(archivePath);
    // A file the system will not open is not a format question: another program fares no better.
    const int probe = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (probe < 0) {
        setError(error, trText("Cannot open %1: %2")
                            .arg(readableFileSystemName(archivePath), systemErrorText(errno)));
        return opened;
    }
    ::close(probe);
    Reader reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    opened.singleFile = isSingleFileSuffix(archivePath);
    supportFormats(reader.get(), archivePath, opened.singleFile);
    if (archive_read_open_filename(reader.get(), path.constData(), kReadBlock) != ARCHIVE_OK) {
        // A compressor's stream the library knows but cannot read through is cut or damaged:
        // another program would only guess at it (a size from a cut file's last bytes).
        if (beginsCompressed(archivePath)) {
            setError(error, damagedPackingText(reader.get()));
            return opened;
        }
        setError(error, trText("The archive cannot be read: %1").arg(libraryReason(reader.get())));
        opened.failure = LibraryRead::NotReadable;
        return opened;
    }
    if (opened.singleFile)
        opened.singleName = singleMemberName(archivePath);
    opened.zip = std::make_unique<ZipRecords>(archivePath);
    opened.reader = std::move(reader);
    return opened;
}

// Reads the next header; the result is the entry, or null at the end (`status` says which end:
// ARCHIVE_FATAL after a cancel). Under a compression filter the library passes over what is left
// of the current entry's content by unpacking it, which for a member of gigabytes of zeros takes
// many seconds: that content is read here block by block instead, so that a cancel is seen within
// one. Without a filter the library passes over it by seeking, and is left to.
archive_entry* nextEntry(archive* reader, int* status, const CancelFlag* cancel)
{
    if (archive_file_count(reader) > 0 && archive_filter_code(reader, 0) != ARCHIVE_FILTER_NONE) {
        const void* block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        while (archive_read_data_block(reader, &block, &length, &offset) == ARCHIVE_OK) {
            if (isCancelled(cancel)) {
                *status = ARCHIVE_FATAL;
                return nullptr;
            }
        }
    }
    archive_entry* entry = nullptr;
    *status = archive_read_next_header(reader, &entry);
    return *status == ARCHIVE_OK || *status == ARCHIVE_WARN ? entry : nullptr;
}

// The raw reader takes any file: only a file that some filter unpacked is a packed file.
bool isPlainFileReadRaw(archive* reader)
{
    return archive_format(reader) == ARCHIVE_FORMAT_RAW && archive_filter_count(reader) <= 1;
}

// The entry's name as stored, and its CRC where the archive stores one the library gives not.
// Called for every entry in turn: a zip's are matched with its directory's records in order.
struct StoredEntry
{
    QByteArray name;
    std::optional<quint32> crc;
};

StoredEntry storedEntry(const OpenedArchive& opened, archive_entry* entry)
{
    if (archive_format(opened.reader.get()) == ARCHIVE_FORMAT_RAW)
        return {opened.singleName, std::nullopt};
    const QByteArray name =
        nameBytes(opened.reader.get(), archive_entry_pathname(entry), archive_entry_pathname_utf8(entry));
    if (const std::optional<ZipRecords::Record> record = opened.zip->next(opened.reader.get(), name))
        return {record->name, record->crc};
    return {name, std::nullopt};
}

// The entry's target when it is a hard link (empty otherwise).
QByteArray hardLinkName(archive* reader, archive_entry* entry)
{
    const char* mbs = archive_entry_hardlink(entry);
    const char* utf8 = mbs ? nullptr : archive_entry_hardlink_utf8(entry);
    return mbs || utf8 ? nameBytes(reader, mbs, utf8) : QByteArray();
}

// The size of a member whose header does not tell it (a packed single file): its content, counted.
qint64 countedSize(archive* reader, const CancelFlag* cancel, bool* ok)
{
    qint64 size = 0;
    const void* block = nullptr;
    size_t length = 0;
    la_int64_t offset = 0;
    int status = ARCHIVE_OK;
    while (!isCancelled(cancel) && (status = archive_read_data_block(reader, &block, &length, &offset)) == ARCHIVE_OK)
        size = qMax(size, qint64(offset) + qint64(length));
    *ok = status == ARCHIVE_EOF;
    return size;
}

LibraryRead failedReading(archive* reader, bool anyEntry, QString* error)
{
    // Nothing read yet: the format (or its encrypted list of names) is beyond the library. Read
    // in part: the rest is damaged.
    if (anyEntry) {
        setError(error, damagedPackingText(reader));
        return LibraryRead::Failed;
    }
    setError(error, trText("The archive cannot be read: %1").arg(libraryReason(reader)));
    return LibraryRead::NotReadable;
}

// Why an encrypted member's content is not had: the library would fail the whole reading at its
// first byte ("Passphrase required for this entry").
QString encryptedMemberText()
{
    return trText("encrypted; Ombrelayne opens no member that needs a password");
}

LibraryRead cancelled(QString* error)
{
    setError(error, trText("Cancelled"));
    return LibraryRead::Failed;
}

} // namespace

LibraryRead listWithLibrary(const QString& archivePath, ArchiveMembers* members, QString* error,
                            const CancelFlag* cancel)
{
    members->clear();
    const Utf8OnThisThread utf8;
    const OpenedArchive opened = openArchive(archivePath, error);
    if (!opened.reader)
        return opened.failure;
    archive* reader = opened.reader.get();
    QList<QPair<QByteArray, QByteArray>> hardLinks;
    bool anyEntry = false;
    int status = ARCHIVE_OK;
    while (archive_entry* entry = nextEntry(reader, &status, cancel)) {
        if (isCancelled(cancel)) {
            members->clear();
            return cancelled(error);
        }
        if (!anyEntry && isPlainFileReadRaw(reader)) {
            setError(error, trText("The archive cannot be read: %1").arg(trText("not a packed file")));
            return LibraryRead::NotReadable;
        }
        anyEntry = true;
        const StoredEntry stored = storedEntry(opened, entry);
        const QByteArray& name = stored.name;
        const QByteArray linkedFile = hardLinkName(reader, entry);
        if (!linkedFile.isEmpty()) {
            hardLinks.append({name, linkedFile});
            continue;
        }
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            const QByteArray text(target ? target : archive_entry_symlink_utf8(entry));
            addArchiveMember(members, name, 0, true, &text, stored.crc);
        } else if (type == AE_IFREG) {
            bool counted = true;
            const qint64 size = archive_entry_size_is_set(entry) ? archive_entry_size(entry)
                                                                 : countedSize(reader, cancel, &counted);
            if (!counted) {
                members->clear();
                return isCancelled(cancel) ? cancelled(error) : failedReading(reader, true, error);
            }
            addArchiveMember(members, name, size, false, nullptr, stored.crc);
        }
    }
    if (status != ARCHIVE_EOF) {
        members->clear();
        return isCancelled(cancel) ? cancelled(error) : failedReading(reader, anyEntry, error);
    }
    for (const auto& [name, file] : std::as_const(hardLinks))
        addHardLinkMember(members, name, file);
    return LibraryRead::Done;
}

LibraryRead extractMemberWithLibrary(const QString& archivePath, const QString& storedName,
                                     std::optional<quint32> storedCrc, const QString& targetFile, QString* error,
                                     const CancelFlag* cancel)
{
    const Utf8OnThisThread utf8;
    const OpenedArchive opened = openArchive(archivePath, error);
    if (!opened.reader)
        return opened.failure;
    archive* reader = opened.reader.get();
    const QByteArray wanted = fileSystemBytes(storedName);
    bool found = false;
    bool anyEntry = false;
    int status = ARCHIVE_OK;
    // Every copy of the name is written in turn: the last one stays, as a full extraction leaves it.
    while (archive_entry* entry = nextEntry(reader, &status, cancel)) {
        anyEntry = true;
        if (isCancelled(cancel))
            return cancelled(error);
        const StoredEntry stored = storedEntry(opened, entry);
        if (stored.name != wanted || archive_entry_filetype(entry) != AE_IFREG
            || !hardLinkName(reader, entry).isEmpty())
            continue;
        if (archive_entry_is_data_encrypted(entry)) {
            setError(error, trText("Cannot extract %1: %2").arg(readableFileSystemName(storedName), encryptedMemberText()));
            return LibraryRead::Failed;
        }
        SafeFileWriter writer(targetFile);
        writer.skipDiskSync();
        // The system's reason ("No space left on device"); the writer leaves no partial file.
        const auto writeFailed = [&writer, error] {
            setError(error, trText("Cannot write temp file: %1").arg(writer.errorString()));
            return LibraryRead::Failed;
        };
        if (!writer.open())
            return writeFailed();
        uLong crc = crc32_z(0, nullptr, 0);
        const auto put = [&writer, &crc](QByteArrayView bytes) {
            // The last block may come empty, without data: zlib would take that for a fresh start.
            if (!bytes.isEmpty())
                crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), size_t(bytes.size()));
            return writer.write(bytes);
        };
        const void* block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        qint64 written = 0;
        int dataStatus = ARCHIVE_OK;
        while ((dataStatus = archive_read_data_block(reader, &block, &length, &offset)) == ARCHIVE_OK) {
            if (isCancelled(cancel))
                return cancelled(error);
            // A sparse member's holes come as gaps between blocks: they read as zero bytes.
            if (qint64(offset) > written && !put(QByteArray(qint64(offset) - written, '\0')))
                return writeFailed();
            if (!put(QByteArrayView(static_cast<const char*>(block), qsizetype(length))))
                return writeFailed();
            written = qint64(offset) + qint64(length);
        }
        // Checked before the library's own word, which for a bad CRC is a warning in English. The
        // listing's CRC is of the name's last copy: it judges a copy the library warns of, whose
        // own CRC it does not give (a 7z member's).
        const std::optional<quint32> expected =
            stored.crc ? stored.crc : dataStatus == ARCHIVE_WARN ? storedCrc : std::nullopt;
        if (expected && (dataStatus == ARCHIVE_EOF || dataStatus == ARCHIVE_WARN) && quint32(crc) != *expected) {
            setError(error, trText("The content of %1 does not match the CRC its archive stores for it: the member "
                                   "is damaged")
                                .arg(readableFileSystemName(storedName)));
            return LibraryRead::Damaged;
        }
        if (dataStatus != ARCHIVE_EOF)
            return failedReading(reader, true, error);
        const qint64 size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : written;
        if ((size > written && !writer.write(QByteArray(size - written, '\0'))) || !writer.commit())
            return writeFailed();
        found = true;
    }
    if (status != ARCHIVE_EOF)
        return isCancelled(cancel) ? cancelled(error) : failedReading(reader, anyEntry, error);
    if (!found) {
        setError(error, trText("Not a regular file in the archive: %1").arg(readableFileSystemName(storedName)));
        return LibraryRead::Failed;
    }
    return LibraryRead::Done;
}

QString leftOutText(const QString& name, const QString& reason)
{
    return QStringLiteral("%1 (%2)").arg(readableFileSystemName(name), reason);
}

QString specialEntryText()
{
    return trText("a device, pipe or socket, which is never made");
}

namespace {

bool insertedAnew(QSet<QString>* set, const QString& value)
{
    const qsizetype before = set->size();
    set->insert(value);
    return set->size() > before;
}

QString storedMoreThanOnceText()
{
    return trText("the archive stores this name more than once; the folder holds its last copy");
}

// Whether a failure to write one member concerns that member alone (its name, a link it needs, a
// file where its folder should be), so that the rest are still extracted; a full disk, a
// read-only one or a folder that refuses writing stop the whole extraction.
bool failsMemberAlone(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EACCES:
    case EPERM:
    case EIO:
    case ENOMEM:
        return false;
    default:
        return true;
    }
}

// Copies the current entry's content from the archive to the disk writer. Damaged: the library
// warned at the end of the content (a zip's or a 7z member's CRC that does not match), which
// concerns that member alone.
LibraryRead copyEntryData(archive* reader, archive* disk, const CancelFlag* cancel, QString* reason)
{
    const void* block = nullptr;
    size_t length = 0;
    la_int64_t offset = 0;
    int status = ARCHIVE_OK;
    while ((status = archive_read_data_block(reader, &block, &length, &offset)) == ARCHIVE_OK) {
        if (isCancelled(cancel)) {
            *reason = trText("Cancelled");
            return LibraryRead::Failed;
        }
        if (archive_write_data_block(disk, block, length, offset) < ARCHIVE_OK) {
            *reason = libraryReason(disk);
            return LibraryRead::Failed;
        }
    }
    if (status != ARCHIVE_EOF) {
        *reason = status == ARCHIVE_WARN ? libraryReason(reader) : damagedPackingText(reader);
        return status == ARCHIVE_WARN ? LibraryRead::Damaged : LibraryRead::Failed;
    }
    return LibraryRead::Done;
}

} // namespace

LibraryRead extractAllWithLibrary(const QString& archivePath, const QString& destDir, QString* error,
                                  const CancelFlag* cancel, QStringList* skipped, QHash<QString, QString>* damaged)
{
    const Utf8OnThisThread utf8;
    const OpenedArchive opened = openArchive(archivePath, error);
    if (!opened.reader)
        return opened.failure;
    archive* reader = opened.reader.get();
    DiskWriter disk(archive_write_disk_new());
    // Times kept, so that the folder compare sees the archive's; never owners, and never a write
    // through a link or to a ".." part. Permissions go through the umask, without set-id bits.
    archive_write_disk_set_options(disk.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                                   | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    const QByteArray root = fileSystemBytes(destDir) + '/';
    bool anyEntry = false;
    // A failure that struck every member is the folder's, not theirs.
    bool anyWritten = false;
    QString firstFailure;
    QSet<QString> written; // the paths of the files and links made, below `destDir`
    int status = ARCHIVE_OK;
    while (archive_entry* entry = nextEntry(reader, &status, cancel)) {
        if (isCancelled(cancel))
            return cancelled(error);
        if (!anyEntry && isPlainFileReadRaw(reader)) {
            setError(error, trText("The archive cannot be read: %1").arg(trText("not a packed file")));
            return LibraryRead::NotReadable;
        }
        anyEntry = true;
        const QString name = fileSystemString(storedEntry(opened, entry).name);
        const QByteArray linkedFile = hardLinkName(reader, entry);
        const auto type = archive_entry_filetype(entry);
        const bool kindKept = type == AE_IFREG || type == AE_IFDIR || type == AE_IFLNK || !linkedFile.isEmpty();
        const QString linked = fileSystemString(linkedFile);
        if (!kindKept || !isSafeMemberPath(name) || (!linkedFile.isEmpty() && !isSafeMemberPath(linked))) {
            if (skipped) {
                const QString reason = !kindKept                ? specialEntryText()
                                       : !isSafeMemberPath(name) ? trText("its path leads outside the folder")
                                                                 : trText("a hard link to a path outside the folder");
                skipped->append(leftOutText(name, reason));
            }
            continue;
        }
        // An encrypted member costs that member, not the compare of all the others.
        if (type == AE_IFREG && archive_entry_is_data_encrypted(entry)) {
            if (!skipped) {
                setError(error, trText("Cannot extract %1: %2").arg(readableFileSystemName(name), encryptedMemberText()));
                return LibraryRead::Failed;
            }
            skipped->append(leftOutText(name, encryptedMemberText()));
            continue;
        }
        archive_entry_copy_pathname(entry, (root + fileSystemBytes(pathBelowFolder(name))).constData());
        if (!linkedFile.isEmpty())
            archive_entry_copy_hardlink(entry, (root + fileSystemBytes(pathBelowFolder(linked))).constData());
        // Readable by its owner, and a folder writable too, whatever the archive says: else the
        // tree could be neither compared nor removed.
        archive_entry_set_perm(entry, archive_entry_perm(entry) | (type == AE_IFDIR ? 0700 : 0600));
        if (archive_write_header(disk.get(), entry) < ARCHIVE_WARN) {
            const QString reason = libraryReason(disk.get());
            if (!skipped || !failsMemberAlone(archive_errno(disk.get()))) {
                setError(error, trText("Cannot extract %1: %2").arg(readableFileSystemName(name), reason));
                return LibraryRead::Failed;
            }
            // One bad member (a hard link to a file not there, a name too long) costs that
            // member, not the compare of all the others.
            skipped->append(leftOutText(name, reason));
            if (firstFailure.isEmpty())
                firstFailure = trText("Cannot extract %1: %2").arg(readableFileSystemName(name), reason);
            continue;
        }
        anyWritten = true;
        // The path the folder view names the file by ("./a" lands as "a").
        const QString landed = normalizeArchivePath(pathBelowFolder(name));
        // A name stored again overwrites the copy before: the folder then holds one of several
        // members, which no compare of it may take for the whole.
        if (type != AE_IFDIR && damaged && !insertedAnew(&written, landed))
            damaged->insert(landed, storedMoreThanOnceText());
        QString reason;
        // A packed single file's header gives no size: its content is there all the same.
        const bool hasContent = !archive_entry_size_is_set(entry) || archive_entry_size(entry) > 0;
        const LibraryRead copied = hasContent ? copyEntryData(reader, disk.get(), cancel, &reason) : LibraryRead::Done;
        if (copied == LibraryRead::Failed || (copied == LibraryRead::Damaged && !skipped)) {
            setError(error, trText("Cannot extract %1: %2").arg(readableFileSystemName(name), reason));
            return LibraryRead::Failed;
        }
        if (archive_write_finish_entry(disk.get()) < ARCHIVE_WARN) {
            setError(error, trText("Cannot extract %1: %2").arg(readableFileSystemName(name), libraryReason(disk.get())));
            return LibraryRead::Failed;
        }
        // A damaged member's content is not the one stored: it is left out like a member that
        // cannot be written, and the others are compared.
        if (copied == LibraryRead::Damaged) {
            ::unlink(archive_entry_pathname(entry));
            skipped->append(leftOutText(name, reason));
            if (damaged)
                damaged->insert(landed, reason);
        }
    }
    if (status != ARCHIVE_EOF)
        return isCancelled(cancel) ? cancelled(error) : failedReading(reader, anyEntry, error);
    if (!anyWritten && !firstFailure.isEmpty()) {
        setError(error, firstFailure);
        return LibraryRead::Failed;
    }
    if (archive_write_close(disk.get()) < ARCHIVE_WARN) {
        setError(error, trText("Cannot extract %1: %2").arg(readableFileSystemName(destDir), libraryReason(disk.get())));
        return LibraryRead::Failed;
    }
    return LibraryRead::Done;
}
