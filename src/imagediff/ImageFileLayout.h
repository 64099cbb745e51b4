#pragma once

#include <QString>

// How a file's several images are told of: frames of an animation or entries of an icon, pages
// of a TIFF, or frames of an animated PNG, which Qt's PNG reader cannot give past the first.
enum class ImageSeries { Frames, Pages, UnreadFrames };

// What an image file's own structure says, read without decoding it: how many images it holds
// and whether it ends before the data it declares. Qt's readers say neither for some formats:
// the PNG reader sees one frame in an animated PNG, and the GIF, BMP and TIFF readers give a
// picture of a file cut short without a word.
struct ImageFileLayout
{
    int images = 0; // 0 where the format is not one read here
    ImageSeries series = ImageSeries::Frames;
    // Why the file is cut short (the data it ends before); empty when it is whole or not known.
    QString cutShort;
};

// Reads the structure of a TIFF, PNG, GIF or BMP file; the empty layout for any other file or
// one that cannot be read. Reads the directories, chunk and block headers only, never the pixels.
ImageFileLayout readImageFileLayout(const QString& path);
