#pragma once

#include <QString>
#include <QtGlobal>

// The forms a byte count takes across the tools; each list keeps the form its users know. Units
// step by 1024 and are not translated, and the decimal point is always '.' whatever the locale.
enum class ByteSizeForm {
    // "512", then KB, MB, GB or TB with two decimals: "1.50 KB", "4096.00 TB".
    Bare,
    // "512 B", KB with one decimal, then MB with two and nothing larger: "1.5 KB", "2048.00 MB".
    FileList,
    // "512 B", KB with one decimal, then MB and GB with two and nothing larger: "5120.00 GB".
    DiskUsage,
    // "512 B", then KB, MB or GB with two decimals: "1.00 KB", "1.00 GB".
    TwoDecimals,
    // Whole KB rounded up, so a non-empty file never reads as 0, grouped by the user's locale:
    // "1 KB" for one byte, "1,024 KB" for a MB.
    RoundedUpKB,
};

QString formatByteSize(qint64 bytes, ByteSizeForm form = ByteSizeForm::Bare);

// A file's size in a list, as every tool writes it in its size columns: the exact count of bytes,
// grouped as the user's locale groups digits ("0", "1,321", "20,000,000"). An empty file is "0",
// never the mark a list gives a side without the entry.
QString fileSizeText(qint64 bytes);

// The forms by the names the archive and snapshot lists and the disk usage know them by.
inline QString formatFileSize(qint64 bytes)
{
    return formatByteSize(bytes, ByteSizeForm::FileList);
}
inline QString formatDiskSize(qint64 bytes)
{
    return formatByteSize(bytes, ByteSizeForm::DiskUsage);
}
