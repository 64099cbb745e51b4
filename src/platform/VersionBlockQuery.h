#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A value of a version-information block (the VS_VERSIONINFO tree of a PE file's version
// resource), found by its sub-block path as Windows' VerQueryValueW finds it: "\" for the fixed
// file information, "\VarFileInfo\Translation" for the translation pairs,
// "\StringFileInfo\040904b0" for a string table. Path components match keys without regard to
// case. A node with a value gives its value's bytes; a node without one (a string table) gives the
// bytes its children span, from its first child on. Nothing when the path names no node.
//
// The block comes from an untrusted file: every length is checked against the bytes, and a node
// that claims more than its parent holds is cut to its parent.
std::optional<QByteArray> queryVersionBlock(const QByteArray& block, const QString& subBlock);

// The keys of the children of the node at `subBlock`, in the block's order: the string tables
// under "\StringFileInfo", which Windows' version API has no query for. Empty when the path
// names no node.
QStringList versionBlockChildKeys(const QByteArray& block, const QString& subBlock);
