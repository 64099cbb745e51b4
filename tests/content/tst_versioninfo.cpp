/*
 * Checks the readers behind the version display: readPeHeader() for the header fields,
 * readVersionInfo() for the whole record, and the label functions that turn numbers into text.
 * Test files are described by a PeSpec and a VersionSpec, turned into bytes, written to a
 * temporary folder and read back from there. Most tests are tables of such files with the texts
 * they must give. The last two tests damage good files, by cutting, random bytes or patched
 * offsets, and ask mainly that reading ends and shows no more than the intact file holds.
 */
#include "content/engine/PeHeader.h"
#include "content/engine/VersionInfo.h"
#include "content/engine/VersionLabels.h"
#include "PeBuilder.h"
#include "TestFiles.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using pe::PeSpec;
using pe::VersionSpec;

namespace {

// The key list supplies the order and the map supplies the values. A key without a value in the
// map would show as "K=", just as one with an empty value does.
QString entriesOf(const FileVersionInfo& info)
{
    QStringList shown;
    for (const QString& key : info.keys)
        shown << key + QLatin1Char('=') + info.strings.value(key);
    return shown.join(QLatin1Char('|'));
}

// Everything but the strings stays at its defaults, so the table belongs to the default
// translation, English (United States) with code page 1200.
QByteArray withStrings(const QList<QPair<QString, QString>>& strings)
{
    VersionSpec version;
    version.strings = strings;
    PeSpec spec;
    spec.versionBlock = pe::versionBlock(version);
    return pe::peFile(spec);
}

} // namespace

// No application object with a window system is needed, as the tests only read files and compare
// texts.
class VersionInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // File dates are shown in local time; the expected texts are written for UTC.
        qputenv("TZ", "UTC");
        // The folder has to exist before any test writes to it; a failure here stops the run at
        // once.
        QVERIFY(dir.isValid());
    }

    void peHeaderFields_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // machine, characteristics, subsystem, DLL characteristics
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("valid");
        // Expected where nothing may be taken from the file: the four fields stay empty together
        // and not just the one that is damaged.
        const QStringList none{QString(), QString(), QString(), QString()};
        const QString amd64 = QStringLiteral("AMD64");
        const QString flags = QStringLiteral("Executable image, Large address aware (>2 GB)");
        const QString gui = QStringLiteral("Windows GUI");
        const QString dll = QStringLiteral("High-entropy VA (HEVA), Dynamic base (ASLR), NX compatible (DEP), "
                                           "Terminal Server aware");
        // Starts each row from a complete default file and applies a single change, so what
        // differs in the result comes from that change.
        const auto file = [](const std::function<void(PeSpec&)>& change) {
            PeSpec spec;
            change(spec);
            return pe::peFile(spec);
        };

        QTest::newRow("PE32+") << file([](PeSpec&) {}) << QStringList{amd64, flags, gui, dll} << true;
        // Subsystem and DLL characteristics stand at the same offsets in both header formats. The
        // flags 0x0122 are 0x0002, 0x0020 and 0x0100, which give the three labels in that order.
        QTest::newRow("PE32 reads the same offsets")
            << file([](PeSpec& s) {
                   s.magic = 0x10B;
                   s.machine = 0x014C;
                   s.characteristics = 0x0122;
                   s.subsystem = 3;
               })
            << QStringList{"i386", "Executable image, Large address aware (>2 GB), 32-bit machine",
                           "Windows CUI (console)", dll}
            << true;
        // The upper-casing covers the prefix as well, so the result reads 0X01F0 and not 0x01F0.
        QTest::newRow("unknown machine, upper-cased")
            << file([](PeSpec& s) { s.machine = 0x01F0; }) << QStringList{"UNKNOWN (0X01F0)", flags, gui, dll}
            << true;
        // A flag without a label adds nothing, not even its number, and the file remains valid.
        QTest::newRow("the reserved flag alone has no label")
            << file([](PeSpec& s) { s.characteristics = 0x0040; }) << QStringList{amd64, "", gui, dll} << true;
        QTest::newRow("unnamed subsystem and a few DLL flags")
            << file([](PeSpec& s) {
                   s.subsystem = 4;
                   // 0x8140 is 0x0040, 0x0100 and 0x8000; the labels follow from the lowest bit to
                   // the highest.
                   s.dllCharacteristics = 0x8140;
               })
            << QStringList{amd64, flags, "Subsystem (4)",
                           "Dynamic base (ASLR), NX compatible (DEP), Terminal Server aware"}
            << true;
        // The magic is neither 0x10B nor that of PE32+, so the fields behind it are not read.
        // Machine and characteristics come from the file header in front of it and are still
        // shown.
        QTest::newRow("unknown optional-header magic is valid without subsystem")
            << file([](PeSpec& s) { s.magic = 0x107; }) << QStringList{amd64, flags, "", ""} << true;
        // The file header can still be read here, but without an optional header the file does not
        // count as valid.
        QTest::newRow("no optional header is not valid")
            << file([](PeSpec& s) { s.optionalHeaderSize = 0; }) << QStringList{amd64, flags, "", ""} << false;
        // The header starts at 0x80, so 0x80 + 4096 = 4224 bytes is the shortest file that is
        // read.
        QTest::newRow("4096 bytes after the header offset are read")
            << file([](PeSpec& s) { s.minimumSize = 0x80 + 4096; }) << QStringList{amd64, flags, gui, dll} << true;
        // At 4223 bytes even the machine is missing, although it lies near the start: the 4096
        // bytes are taken whole or not at all.
        QTest::newRow("one byte fewer yields nothing")
            << file([](PeSpec& s) { s.minimumSize = 0x80 + 4095; }) << none << false;
        QTest::newRow("an offset past 4096 is never read")
            << file([](PeSpec& s) {
                   // The file is made long enough for the full 4096 bytes after the header, so
                   // only the offset itself can be the reason for refusal.
                   s.peOffset = 4100;
                   s.minimumSize = 4100 + 8192;
               })
            << none << false;
        // The offset is a signed number here, so a negative one has to be refused before it is
        // used as a position.
        QTest::newRow("a negative offset") << file([](PeSpec& s) { s.peOffset = -8; }) << none << false;
        // Adding 4096 to this value does not fit into 32 signed bits. A sum that wrapped would
        // look like a position inside the file.
        QTest::newRow("the largest offset does not wrap")
            << file([](PeSpec& s) { s.peOffset = 0x7FFFFFFF; }) << none << false;
        QTest::newRow("100 bytes starting with MZ") << QByteArray("MZ").leftJustified(100, '\0') << none << false;
        QTest::newRow("not MZ") << file([](PeSpec&) {}).replace(0, 2, "ZM") << none << false;
        // The default header offset is 0x80, so this overwrites the signature there and leaves the
        // rest of the file as it was.
        QTest::newRow("no PE signature") << file([](PeSpec&) {}).replace(0x80, 2, "NE") << none << false;
        QTest::newRow("empty") << QByteArray() << none << false;
    }

    void peHeaderFields()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, fields);
        QFETCH(bool, valid);
        // Each row overwrites the same x.exe, so the result depends on the bytes alone and not on
        // the name.
        const PeHeaderInfo info = readPeHeader(writeTestFile(dir, QStringLiteral("x.exe"), bytes));
        // Filled in for each row, even for the empty file, so this text says nothing about whether
        // a header was found.
        QCOMPARE(info.os, QStringLiteral("Windows NT"));
        QCOMPARE((QStringList{info.machine, info.characteristics, info.subsystem, info.dllCharacteristics}), fields);
        QCOMPARE(info.valid, valid);
    }

    // The labels are worked out while the table is built; the test itself merely compares two
    // texts.
    void labels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file OS NT 32") << fileOsLabel(0x40004) << "Windows NT, Windows 32-bit";
        // The lookup goes by the whole value: 0x40004 is listed, while its high part alone is not
        // and falls back to eight hexadecimal digits.
        QTest::newRow("file OS not listed") << fileOsLabel(0x40000) << "UNKNOWN (0X00040000)";
        QTest::newRow("file OS 0x10000 alone") << fileOsLabel(0x10000) << "UNKNOWN (0X00010000)";
        // The subtype 7 is ignored, because an application has none to show.
        QTest::newRow("application") << fileTypeLabel(1, 7) << "Application";
        QTest::newRow("sound driver") << fileTypeLabel(3, 9) << "Driver \u00b7 Sound";
        // A driver subtype without a name is shown in decimal, unlike the unknown type below,
        // which is shown in hexadecimal.
        QTest::newRow("driver without a name") << fileTypeLabel(3, 10) << "Driver (subtype 10)";
        QTest::newRow("TrueType font") << fileTypeLabel(4, 3) << "Font \u00b7 TrueType";
        QTest::newRow("type 2") << fileTypeLabel(2, 0) << "TYPE (0X00000002)";
        QTest::newRow("virtual device") << fileTypeLabel(5, 0) << "Virtual device (VXD)";
        // A subtype other than 0 is added as four hexadecimal digits, so 0x2A becomes 002a. Here
        // the digits stay in lower case.
        QTest::newRow("virtual device subtype, lower case") << fileTypeLabel(5, 0x2A) << "Virtual device \u00b7 002a";
        QTest::newRow("static library") << fileTypeLabel(7, 3) << "Static library";
        QTest::newRow("UTF-16 LE") << codePageLabel(1200) << "Unicode UTF-16 LE";
        QTest::newRow("code page not listed") << codePageLabel(1251) << "Code page 1251";
        QTest::newRow("neutral") << languageLabel(0) << "Language neutral";
        QTest::newRow("English (United States)") << languageLabel(0x0409) << "English (United States)";
        QTest::newRow("English (United Kingdom)") << languageLabel(0x0809) << "English (United Kingdom)";
        QTest::newRow("Chinese (PRC)") << languageLabel(0x0804) << "Chinese (China)";
        // The primary language is the low 10 bits of the number. In 0x0C00 these are 0 while the
        // rest is not, so there is no language to name and the number is shown.
        QTest::newRow("no primary language") << languageLabel(0x0C00) << "LANGUAGE 0X0C00";
        // Blanks and case are ignored when a key is looked up.
        QTest::newRow("key in any case") << versionKeyLabel(" companyname ") << "Company name";
        QTest::newRow("a key with a space") << versionKeyLabel("SVN Revision") << "SVN revision";
        // A key that is not found is shown untouched, with its leading blank, so odd spellings
        // stay visible.
        QTest::newRow("unknown key as given") << versionKeyLabel(" MyKey") << "Unknown ( MyKey)";
    }

    void labels()
    {
        QFETCH(QString, label);
        QFETCH(QString, expected);
        QCOMPARE(label, expected);
    }

    void versionResourceIsRead()
    {
        VersionSpec version;
        // The date is one 64-bit count of 100-nanosecond steps split into two halves, this being
        // the high one.
        version.fixed.dateMs = 0x01D5C119;
        version.fixed.dateLs = 0x4AC40080; // 2020-01-02 03:04:05 UTC
        // The company name has blanks around it to show that values are trimmed, and Odd is an
        // unknown key that must be kept all the same.
        version.strings = {{"CompanyName", " Example Ltd "}, {"FileVersion", "1.2"}, {"Odd", "abc"}};
        PeSpec spec;
        spec.versionBlock = pe::versionBlock(version);
        const QString path = writeTestFile(dir, QStringLiteral("v.dll"), pe::peFile(spec));

        const FileVersionInfo info = readVersionInfo(path);
        QVERIFY(info.exists);
        QCOMPARE(info.fileSize, QFileInfo(path).size());
        QVERIFY(info.peValid);
        QCOMPARE(info.machine, QStringLiteral("AMD64"));
        QCOMPARE(info.fileVersion, QStringLiteral("1.2.3.4"));
        QCOMPARE(info.productVersion, QStringLiteral("5.6.7.8"));
        QCOMPARE(info.fileOs, QStringLiteral("Windows NT, Windows 32-bit"));
        QCOMPARE(info.fileType, QStringLiteral("Application"));
        // The seconds are dropped, so 03:04:05 shows as 03:04. The text holds only because the
        // time zone was set to UTC at the start.
        QCOMPARE(info.fileDate, QStringLiteral("Thursday, January 2, 2020 03:04 AM"));
        QCOMPARE(info.translation, QStringLiteral("English (United States), 1200 (Unicode UTF-16 LE)"));
        QCOMPARE(info.language, quint16(0x0409));
        QCOMPARE(info.codePage, quint16(1200));
        QCOMPARE(entriesOf(info), QStringLiteral("CompanyName=Example Ltd|FileVersion=1.2|Odd=abc"));
        // The file holds a FileVersion string, which is preferred to the fixed 1.2.3.4. It has no
        // ProductVersion string, so the second call falls back to the fixed number.
        QCOMPARE(versionStringOf(info, true), QStringLiteral("1.2"));
        QCOMPARE(versionStringOf(info, false), QStringLiteral("5.6.7.8"));
    }

    void stringTables_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("translation");
        const QString english = QStringLiteral("English (United States), 1200 (Unicode UTF-16 LE)");

        // Keys are told apart by case, so companyName is an entry of its own, while the second
        // CompanyName is dropped.
        QTest::newRow("a repeated key keeps its first value")
            << withStrings({{"CompanyName", "first"}, {"CompanyName", "second"}, {"companyName", "other case"}})
            << "CompanyName=first|companyName=other case" << english;
        // Trimming leaves nothing of the key, and the entry is passed over without ending the
        // walk.
        QTest::newRow("a blank key is skipped")
            << withStrings({{"   ", "x"}, {"A", "1"}}) << "A=1" << english;
        // "Ab" with "xy" makes an entry of 18 bytes; the next one starts at the next 32-bit
        // boundary.
        QTest::newRow("entries of unaligned length")
            << withStrings({{"Ab", "xy"}, {"Cd", "z"}, {"Ef", "uvw"}}) << "Ab=xy|Cd=z|Ef=uvw" << english;
        // A key with an empty value is kept, so it can be told from one that is missing.
        QTest::newRow("an empty value") << withStrings({{"Empty", ""}, {"B", "2"}}) << "Empty=|B=2" << english;

        // The single ProductName shows whether the table was read at all; the change then decides
        // which translation and table key the file carries.
        const auto file = [](const std::function<void(VersionSpec&)>& change) {
            VersionSpec version;
            version.strings = {{"ProductName", "P"}};
            change(version);
            PeSpec spec;
            spec.versionBlock = pe::versionBlock(version);
            return pe::peFile(spec);
        };
        // Language 0 is a real value here and must not be taken for a missing translation.
        QTest::newRow("a language-neutral translation's table is read")
            << file([](VersionSpec& v) { v.translations = {{0, 1200}}; }) << "ProductName=P"
            << "Language neutral, 1200 (Unicode UTF-16 LE)";
        QTest::newRow("code page 0 names a table that is read")
            << file([](VersionSpec& v) { v.translations = {{0x0409, 0}}; }) << "ProductName=P"
            << "English (United States), 0 (System default ANSI)";
        // The file lists two translations, but the record's translation text names just the first.
        QTest::newRow("only the first translation counts")
            << file([](VersionSpec& v) { v.translations = {{0x0407, 1252}, {0x0409, 1200}}; }) << "ProductName=P"
            << "German (Germany), 1252 (ANSI Latin I)";
        QTest::newRow("the table key matches in any case")
            << file([](VersionSpec& v) { v.tableKey = QStringLiteral("040904B0"); }) << "ProductName=P" << english;
        // The translation text still names the listed language, while the strings come from the
        // table that is really there.
        QTest::newRow("a table in another language than the translation is read")
            << file([](VersionSpec& v) { v.tableKey = QStringLiteral("080404b0"); }) << "ProductName=P" << english;
        QTest::newRow("no translation") << file([](VersionSpec& v) { v.translations = {}; }) << "" << "";

        // Entries made by hand: length, value length, type, key, value.
        const auto raw = [&file](const QByteArray& entries) {
            // Replaces the ready-made entries with raw bytes, while the blocks around them are
            // still built in the normal way. This lets a row set lengths that contradict the data.
            return file([entries](VersionSpec& v) { v.rawEntries = entries; });
        };
        // 10 bytes long, while the value would start at byte 12.
        QByteArray pastItsEnd = pe::le16(10) + pe::le16(5) + pe::le16(1) + pe::utf16("K") + pe::le16(0);
        // The header's three fields take 6 bytes and the key with its terminator 4, which makes
        // the length 10. The claimed value length of 5 is not followed, and the walk goes on to
        // the next entry.
        QTest::newRow("a value that would start past its entry's end is empty")
            << raw(pastItsEnd + pe::stringEntry("B", "2")) << "K=|B=2" << english;
        // The value is taken by its length and not up to the first zero, so all three units
        // survive.
        QByteArray zeroInside = pe::stringEntry("Z", QStringLiteral("a") + QChar(0) + "b");
        QTest::newRow("zero units inside the counted value stay")
            << raw(zeroInside) << QStringLiteral("Z=a") + QChar(0) + "b" << english;
        QByteArray longValue = pe::stringEntry("L", "abc");
        // Offset 2 in an entry is its value length, here set far beyond the three letters that are
        // there.
        pe::putLe16(longValue, 2, 500);
        // Cutting goes by the end of the entry, which includes the terminator, so a zero unit
        // follows abc in the result.
        QTest::newRow("a value length beyond the entry is cut to it")
            << raw(longValue) << QStringLiteral("L=abc") + QChar(0) << english;
        QByteArray noValueLength = pe::stringEntry("N", "xy");
        // With no length to go by, the rest of the entry is the value; xy therefore comes back
        // with its terminator.
        pe::putLe16(noValueLength, 2, 0);
        QTest::newRow("a value length of 0 takes the entry's units, terminator included")
            << raw(noValueLength) << QStringLiteral("N=xy") + QChar(0) << english;
        // An entry of length 0 would never move the walk forward, so it has to end there. What was
        // read before it is kept.
        QByteArray emptyEntry = pe::stringEntry("A", "1") + pe::le16(0) + pe::le16(0) + pe::le16(1) + pe::utf16("B");
        QTest::newRow("an entry of length 0 ends the walk") << raw(emptyEntry) << "A=1" << english;
        QByteArray overlong = pe::stringEntry("A", "1");
        QByteArray tooLong = pe::stringEntry("B", "2");
        // The first field is the entry's own length, and 4000 bytes reach past the end of the
        // table.
        pe::putLe16(tooLong, 0, 4000);
        QTest::newRow("an entry running past the table ends the walk") << raw(overlong + tooLong) << "A=1" << english;
    }

    void stringTables()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, entries);
        QFETCH(QString, translation);
        const FileVersionInfo info = readVersionInfo(writeTestFile(dir, QStringLiteral("t.dll"), bytes));
        QCOMPARE(entriesOf(info), entries);
        QCOMPARE(info.translation, translation);
    }

    // Every string table is read, whatever the translation list names: the one it names is the
    // main one, else the first held; the others follow in the resource's order.
    void everyStringTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("mainTable");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QStringList>("otherTables"); // "label: entries"
        // The translation list is left at its default, 0409 with 1200, so the table keys alone
        // decide which table is the main one.
        const auto file = [](const QString& tableKey, const QList<QPair<QString, QList<QPair<QString, QString>>>>& more) {
            VersionSpec version;
            version.tableKey = tableKey;
            version.strings = {{"CompanyName", "Python Software Foundation"}, {"FileDescription", "Launcher"}};
            version.otherTables = more;
            PeSpec spec;
            spec.versionBlock = pe::versionBlock(version);
            return pe::peFile(spec);
        };
        const QString unitedKingdom = QStringLiteral("English (United Kingdom), 1200 (Unicode UTF-16 LE)");
        // The listed table does not exist, so the one that is held becomes the main one and
        // nothing is left for the others.
        QTest::newRow("listed as 0409, held as 080904b0, as pip's launchers are")
            << file(QStringLiteral("080904b0"), {}) << unitedKingdom
            << "CompanyName=Python Software Foundation|FileDescription=Launcher" << QStringList();
        // The English table stands second in the file but matches the translation, so the German
        // one moves to the others.
        QTest::newRow("the named table is the main one wherever it stands")
            << file(QStringLiteral("040704b0"), {{QStringLiteral("040904b0"), {{"FileDescription", "US"}}}})
            << "English (United States), 1200 (Unicode UTF-16 LE)" << "FileDescription=US"
            << QStringList{"German (Germany), 1200 (Unicode UTF-16 LE): CompanyName=Python Software "
                           "Foundation|FileDescription=Launcher"};
        // Neither key matches the translation, so position decides. The code page is read from the
        // key too: 04e4 is 1252.
        QTest::newRow("without the named table the first is the main one")
            << file(QStringLiteral("080904b0"), {{QStringLiteral("040c04e4"), {{"FileDescription", "Lanceur"}}}})
            << unitedKingdom << "CompanyName=Python Software Foundation|FileDescription=Launcher"
            << QStringList{"French (France), 1252 (ANSI Latin I): FileDescription=Lanceur"};
        QTest::newRow("a table key that is no number keeps its text")
            << file(QStringLiteral("080904b0"), {{QStringLiteral("strings"), {{"A", "1"}}}}) << unitedKingdom
            << "CompanyName=Python Software Foundation|FileDescription=Launcher" << QStringList{"strings: A=1"};
    }

    void everyStringTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, mainTable);
        QFETCH(QString, entries);
        QFETCH(QStringList, otherTables);
        const FileVersionInfo info = readVersionInfo(writeTestFile(dir, QStringLiteral("tables.exe"), bytes));
        // Names the table that was really used, which can differ from the language the translation
        // list gives.
        QCOMPARE(info.stringTable, mainTable);
        QCOMPARE(entriesOf(info), entries);
        QStringList others;
        // Each further table carries its own key order and values, so it is put into text the same
        // way as the main one.
        for (const VersionStrings& table : info.otherTables) {
            QStringList shown;
            for (const QString& key : table.keys)
                shown << key + QLatin1Char('=') + table.strings.value(key);
            others << table.label + QStringLiteral(": ") + shown.join(QLatin1Char('|'));
        }
        QCOMPARE(others, otherTables);
    }

    void versionStrings_data()
    {
        QTest::addColumn<QString>("fileVersionString");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the string wins") << "1.2" << "1.2";
        // An empty string counts as missing here, so the display does not go blank while a fixed
        // version is known.
        QTest::newRow("an empty string falls back to the fixed version") << "" << "1.2.0.0";
    }

    void versionStrings()
    {
        QFETCH(QString, fileVersionString);
        QFETCH(QString, shown);
        FileVersionInfo info;
        info.fileVersion = QStringLiteral("1.2.0.0");
        info.productVersion = QStringLiteral("9.9.9.9");
        // Only the map is filled and the key list stays empty, so the lookup has to work from the
        // map alone.
        info.strings.insert(QStringLiteral("FileVersion"), fileVersionString);
        QCOMPARE(versionStringOf(info, true), shown);
        QCOMPARE(versionStringOf(info, false), QStringLiteral("9.9.9.9"));
    }

    void partsMissing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<QString>("fileDate");
        QTest::addColumn<QString>("entries");
        VersionSpec noFixed;
        // Leaves out the fixed block but keeps the strings, to show that one part is read without
        // the other.
        noFixed.hasFixed = false;
        noFixed.strings = {{"A", "1"}};
        PeSpec spec;
        spec.versionBlock = pe::versionBlock(noFixed);
        QTest::newRow("no fixed information") << pe::peFile(spec) << "" << "" << "A=1";
        VersionSpec undated;
        spec.versionBlock = pe::versionBlock(undated);
        // A date of 0 gives "(not set)", while a file without the fixed block gives an empty text:
        // the first has the field, the second does not.
        QTest::newRow("a file date of 0") << pe::peFile(spec) << "1.2.3.4" << "(not set)" << "";
        QTest::newRow("no version resource") << pe::peFile(PeSpec()) << "" << "" << "";
    }

    void partsMissing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileVersion);
        QFETCH(QString, fileDate);
        QFETCH(QString, entries);
        const FileVersionInfo info = readVersionInfo(writeTestFile(dir, QStringLiteral("m.dll"), bytes));
        // A missing version resource is no error: the file still exists and its header is still
        // valid.
        QVERIFY(info.exists);
        QVERIFY(info.peValid);
        QCOMPARE(info.fileVersion, fileVersion);
        QCOMPARE(info.fileDate, fileDate);
        QCOMPARE(entriesOf(info), entries);
    }

    void aMissingFileGivesTheEmptyRecord()
    {
        const FileVersionInfo info = readVersionInfo(dir.filePath(QStringLiteral("gone.exe")));
        QVERIFY(!info.exists);
        QCOMPARE(info.fileSize, 0);
        // Differs from an existing file with a broken header, where readPeHeader() fills this
        // field anyway; here no field is set at all.
        QVERIFY(info.os.isEmpty());
        QVERIFY(!info.peValid);
    }

    // Damage of every kind leaves the reader standing: every cut of a good file, and good files
    // with bytes overwritten at random, read without a crash or a hang, and a cut file never shows
    // more than the whole one.
    void damagedFilesAreReadSafely()
    {
        VersionSpec version;
        version.strings = {{"CompanyName", "Example"}, {"FileVersion", "1.0"}, {"ProductName", "Thing"}};
        PeSpec spec;
        spec.versionBlock = pe::versionBlock(version);
        const QByteArray whole = pe::peFile(spec);
        const QString path = dir.filePath(QStringLiteral("cut.dll"));
        // Below 0x1200 the cut moves on by 97 bytes to save time. From there on, where the version
        // data lies, it goes byte by byte, so the last round writes the complete file.
        for (qsizetype length = 0; length <= whole.size(); length += length < 0x1200 ? 97 : 1) {
            QVERIFY(writeFileContent(path, whole.left(length)));
            const FileVersionInfo info = readVersionInfo(path);
            // The message gives the length of the cut, so a failing case can be repeated.
            QVERIFY2(info.keys.size() <= 3, qPrintable(QString::number(length)));
        }
        // Relies on the loop having ended with the whole file on disk, and shows that the limit of
        // 3 keys is really reached.
        QCOMPARE(readVersionInfo(path).keys.size(), 3);

        // The fixed seed gives the same damage in each run, so a failure can be repeated.
        QRandomGenerator random(33);
        for (int round = 0; round < 2000; ++round) {
            // A fresh copy for each round keeps the damage from piling up.
            QByteArray damaged = whole;
            // One to eight bytes are hit, each with an even chance of lying from 0x1200 onwards or
            // in the first 0x300 bytes.
            const int hits = 1 + random.bounded(8);
            for (int i = 0; i < hits; ++i) {
                // Mostly the resource section and the headers, where the offsets are.
                const qsizetype at = random.bounded(2) ? 0x1200 + random.bounded(int(whole.size() - 0x1200))
                                                       : random.bounded(0x300);
                damaged[at] = char(random.bounded(256));
            }
            QVERIFY(writeFileContent(path, damaged));
            // The result is not looked at: random damage may yield any text, and just a crash or a
            // hang would fail here.
            readVersionInfo(path);
        }
        for (int round = 0; round < 200; ++round) {
            // Sizes run from 0 to 8999 bytes, so some files are shorter than the 4096 bytes the
            // header reader asks for and others longer.
            QByteArray noise(random.bounded(9000), '\0');
            for (char& byte : noise)
                byte = char(random.bounded(256));
            // The start is set to MZ so that the noise gets past the first check. The smaller of
            // the two sizes is replaced, so an empty file or one of a single byte becomes just
            // "MZ".
            noise.replace(0, qMin<qsizetype>(2, noise.size()), "MZ");
            QVERIFY(writeFileContent(path, noise));
            readVersionInfo(path);
        }
    }

    // Resource trees that point back at themselves or claim huge sizes end the walk.
    void hostileResourceTrees_data()
    {
        QTest::addColumn<qsizetype>("at");       // offset in the resource section
        QTest::addColumn<QByteArray>("patch");
        // A directory has 16 bytes of header and then entries of 8, so offset 20 is where the
        // first entry points. The high bit marks a directory and the rest is its offset, here 0,
        // the root itself.
        QTest::newRow("the type entry leads back to the root") << qsizetype(20) << pe::le32(0x80000000u);
        // With a single entry each directory takes 24 bytes, so the second one starts at 0x18 and
        // the third at 0x30.
        QTest::newRow("the name entry leads back to the root") << qsizetype(0x18 + 20) << pe::le32(0x80000000u);
        // The third level should lead to data; here it points to its own directory at 0x30.
        QTest::newRow("the language entry is a directory") << qsizetype(0x30 + 20) << pe::le32(0x80000000u | 0x30);
        // Offset 14 holds the number of entries with numeric names. The claimed 65535 would reach
        // far beyond the section.
        QTest::newRow("a huge entry count") << qsizetype(14) << pe::le16(0xFFFF);
        // The data entry follows the three directories at 0x48, and its first field is the address
        // of the data.
        QTest::newRow("a data entry far outside the section") << qsizetype(0x48) << pe::le32(0xFFFFFFF0u);
        // The size comes 4 bytes after the address, hence 0x4C.
        QTest::newRow("a data entry claiming 4 GiB") << qsizetype(0x4C) << pe::le32(0xFFFFFFFFu);
        // The high bit is set here too, so this is a directory at 0x7FFFFFF0.
        QTest::newRow("a directory beyond the section") << qsizetype(20) << pe::le32(0xFFFFFFF0u);
    }

    void hostileResourceTrees()
    {
        QFETCH(qsizetype, at);
        QFETCH(QByteArray, patch);
        VersionSpec version;
        version.strings = {{"A", "1"}};
        PeSpec spec;
        spec.versionBlock = pe::versionBlock(version);
        QByteArray bytes = pe::peFile(spec);
        // The patch replaces as many bytes as it has, so the file's length and the other offsets
        // stay right.
        bytes.replace(spec.resourceOffset + at, patch.size(), patch);
        const FileVersionInfo info = readVersionInfo(writeTestFile(dir, QStringLiteral("h.dll"), bytes));
        QVERIFY(info.exists);
        QVERIFY(info.peValid);
        // Whether the one string is still found depends on the damage; more than one would mean
        // that something was read twice or made up.
        QVERIFY(info.keys.size() <= 1);
    }

private:
    QTemporaryDir dir;
};

// A core application is enough here, so the test also runs where there is no display.
QTEST_GUILESS_MAIN(VersionInfoTest)
#include "tst_versioninfo.moc"
