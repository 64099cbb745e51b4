/*
 * Supplies the built-in values of a folder session: the table of file formats, and the presets
 * that turn an id into a compare basis and a time tolerance.
 */
#include "folder/FolderSessionSettings.h"

#include "core/PresetIds.h"

QList<FileFormatEntry> defaultFileFormats()
{
    return {
        {"C/C++/C#/ObjC source", "*.c;*.cc;*.cpp;*.cs;*.h;*.hpp;*.m", true},
        {"COBOL source", "*.cbl;*.cob;*.cpy", true},
        {"Comma-separated values", "*.csv", true},
        {"Delphi forms", "*.dfm;*.fmx;*.nfm;*.xfm", true},
        {"Delphi source", "*.dpk;*.dpr;*.inc;*.pas", true},
        {"Executables", "*.386;*.bpl;*.dll;*.drv;*.exe;*.ocx;*.scr", true},
        {"HTML", "*.ascx;*.asp;*.aspx;*.htm;*.html", true},
        {"Java source", "*.java", true},
        {"XML documents", "*.xml;*.xsd;*.xslt;*.xaml", true},
        {"Images", "*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.tif;*.ico", true},
        {"Archives", "*.7z;*.rar;*.tar;*.zip", true},
    };
}

bool applyFolderPreset(const QString& id, FolderSessionSettings* settings)
{
    const QString normalized = normalizePresetId(id);
    int basis = int(CompareMethod::Rules);
    int tolerance = 0;
    // The one preset with slack: times up to 2 seconds apart match. The other two store 0,
    // replacing whatever tolerance the settings held before.
    if (normalized == QLatin1String(kFolderPresetRules)) {
        basis = int(CompareMethod::Rules);
        tolerance = 2;
    } else if (normalized == QLatin1String(kFolderPresetCrc)) {
        basis = int(CompareMethod::Crc);
    } else if (normalized == QLatin1String(kFolderPresetBinary)) {
        basis = int(CompareMethod::Binary);
    } else {
        return false;
    }
    // With null settings the result still tells whether the id is known, and nothing is written.
    if (settings) {
        settings->compareBasis = basis;
        settings->timeToleranceSec = tolerance;
    }
    return true;
}
