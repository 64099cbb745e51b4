#pragma once

#include "content/engine/ComparedRow.h"
#include "content/engine/Mp3File.h"

// The properties of two MP3 files in the order shown, each under its section (the row's group):
// the file size, the ID3v2 tag values (those shown by name, then every other frame), the ID3v1 tag
// values, the MPEG audio values with a digest of the audio, the APE tag's items when either file
// has one, and the tag blocks found.
QList<ComparedRow> mp3CompareRows(const Mp3Info& left, const Mp3Info& right);
