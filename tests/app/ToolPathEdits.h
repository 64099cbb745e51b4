/*
 * Hands a test the line edit for one side of a tool through a single function name, whatever way
 * that tool gives access to its field. The static type of the pointer picks the way at compile
 * time: a type with an overload of its own goes through a probe built for that call, any other
 * goes to the template, which asks the tool itself.
 */
#pragma once

// The path field of a side of any two-sided tool, for the tests that fill or read the fields of
// every tool alike: through the tool's test probe where its fields are its own, else through its
// named fields.

#include "archive/ArchiveCompareProbe.h"
#include "content/BinaryCompareProbe.h"
#include "content/ImageCompareProbe.h"
#include "content/Mp3CompareProbe.h"
#include "content/TableCompareProbe.h"
#include "content/VersionCompareProbe.h"
#include "disktools/ChecksumProbe.h"
#include "disktools/FolderSnapshotProbe.h"
#include "foldersync/FolderMergeWidget.h"
#include "foldersync/FolderSyncWidget.h"
#include "system/EnvSnapshotWidget.h"
#include "system/RegistryCompareProbe.h"
#include "system/ServiceSnapshotWidget.h"
#include "system/SnapshotCompareProbe.h"
#include "system/StartupSnapshotWidget.h"

#include <QLineEdit>

// The overloads below win over this template when the pointer type matches them exactly. A pointer
// to a class derived from one of their widgets still lands here, because the template needs no
// conversion, so pass the listed type itself.
template <typename Tool>
QLineEdit* pathEditOf(Tool* tool, Side side)
{
    return tool->pathEdit(side);
}

inline QLineEdit* pathEditOf(BinaryCompareWidget* tool, Side side) { return BinaryCompareProbe(*tool).pathEdit(side); }
inline QLineEdit* pathEditOf(ImageCompareWidget* tool, Side side) { return ImageCompareProbe(*tool).pathEdit(side); }
inline QLineEdit* pathEditOf(Mp3CompareWidget* tool, Side side) { return Mp3CompareProbe(*tool).pathEdit(side); }
inline QLineEdit* pathEditOf(TableCompareWidget* tool, Side side) { return TableCompareProbe(*tool).pathEdit(side); }
inline QLineEdit* pathEditOf(VersionCompareWidget* tool, Side side) { return VersionCompareProbe(*tool).pathEdit(side); }
inline QLineEdit* pathEditOf(ArchiveCompareWidget* tool, Side side) { return ArchiveCompareProbe(*tool).pathEdit(side); }
inline QLineEdit* pathEditOf(ChecksumWidget* tool, Side side) { return ChecksumProbe(*tool).pathEdit(side); }
inline QLineEdit* pathEditOf(FolderSnapshotWidget* tool, Side side) { return FolderSnapshotProbe(*tool).pathEdit(side); }
inline QLineEdit* pathEditOf(RegistryCompareWidget* tool, Side side) { return RegistryCompareProbe(*tool).pathEdit(side); }
// The three snapshot widgets share one probe type but need an overload each: without it their
// pointers would go to the template.
inline QLineEdit* pathEditOf(EnvSnapshotWidget* tool, Side side) { return SnapshotCompareProbe(*tool).pathEdit(side); }
inline QLineEdit* pathEditOf(ServiceSnapshotWidget* tool, Side side) { return SnapshotCompareProbe(*tool).pathEdit(side); }
inline QLineEdit* pathEditOf(StartupSnapshotWidget* tool, Side side) { return SnapshotCompareProbe(*tool).pathEdit(side); }
