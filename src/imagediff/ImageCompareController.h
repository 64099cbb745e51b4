#pragma once

#include "core/BackgroundRun.h"
#include "core/Side.h"
#include "imagediff/ImageDiffMap.h"
#include "imagediff/ImageDiffSummary.h"

#include <QImage>
#include <QObject>
#include <QString>

struct ImageFileComparison;

// The image compare tool without its widgets: the compare run (loading both pictures and their
// map), the map run redone for another tolerance or after a swap, the pictures and the map they
// hold, and the tolerance. Each run has its cancel flag and generation, so a stale result is
// dropped. The status line's texts come from here; the view (ImageCompareWidget) paints what it
// holds and hands it what the user did. It links Qt Gui for QImage, never a widget.
class ImageCompareController : public QObject
{
    Q_OBJECT

public:
    explicit ImageCompareController(QObject* parent = nullptr);
    ~ImageCompareController() override;

    // Starts a compare of the two files; nothing happens while a path is missing.
    void run(const PerSide<QString>& paths);
    // Loading sees the flag at its next read and the map at its next row; the run then ends
    // through its own outcome.
    void requestCancel();
    // The compare runs (not only a map).
    bool isRunning() const { return m_compareRun.isRunning(); }
    // A compare, or a map redone for another tolerance or after a swap, is running.
    bool isComparing() const { return m_compareRun.isRunning() || m_mapRun.isRunning(); }

    // The sides were swapped: a running compare starts over with the swapped paths, else the
    // pictures change places and are mapped again.
    void swapSides(const PerSide<QString>& swappedPaths);
    int tolerance() const { return m_tolerance; }
    // A compare under way keeps the tolerance it started with and maps again when it ends.
    void setTolerance(int tolerance);

    const QImage& image(Side side) const { return m_images[side]; }
    const QImage& diffImage() const { return m_diffImage; }
    // The figures of the map shown (its picture is diffImage()).
    const ImageDiff& shownDiff() const { return m_shownDiff; }
    // What the files hold besides the pictures shown: frames, orientation, damage.
    const ImagePairFacts& facts() const { return m_facts; }

signals:
    void statusChanged(QString text);
    void runStarted();
    void runEnded();
    // Both pictures and the map were replaced.
    void picturesChanged();
    // A cancelled run leaves the pictures as they were; their descriptions are shown again.
    void picturesKept();
    // A new pair loaded: the views fit it.
    void pairLoaded();
    // The map's memory is about to be written over: the view lets go of it and keeps painting.
    void diffReleasing();
    void diffChanged();
    // A map redone for the tolerance or the swap arrived.
    void remapped();
    void titleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

private:
    // A new pair is fitted to the views and recorded when it ends; a pair read again (its frames
    // for another tolerance or swapped) is not.
    void start(const PerSide<QString>& paths, bool newPair);
    void finish(const PerSide<QString>& paths, ImageFileComparison comparison, bool newPair);
    void remap();
    void showDiff(ImageDiff diff);

    PerSide<QImage> m_images;
    QImage m_diffImage;
    ImageDiff m_shownDiff;
    ImagePairFacts m_facts;
    // The files of the pictures held.
    PerSide<QString> m_paths;
    int m_tolerance = 0;
    BackgroundRun m_compareRun;
    BackgroundRun m_mapRun;
};
