#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A file's version-information block and the values asked of it, as Windows' version API gives
// them: GetFileVersionInfoSizeW and GetFileVersionInfoW read the block, VerQueryValueW answers
// the queries. Elsewhere the block is read from the PE file's own resource section and the
// queries are answered by our own walk of it, with the same results.
class VersionResource
{
public:
    // Reads the block of the file; none when the file has no version resource or cannot be read.
    explicit VersionResource(const QString& path);

    bool isEmpty() const { return m_block.isEmpty(); }

    // The value at a sub-block path: "\" gives the fixed file information,
    // "\VarFileInfo\Translation" the translation pairs, "\StringFileInfo\040904b0" the entries of
    // that string table (the bytes from its first entry to its end). Nothing when the path names
    // nothing in the block.
    std::optional<QByteArray> query(const QString& subBlock) const;
    // The keys of every string table the block holds ("080904b0"), in its order, whatever the
    // translation list names: Windows' version API answers only for a table it is told of, so the
    // block is walked for them here, on every system.
    QStringList stringTableKeys() const;

private:
    QByteArray m_block;
};
