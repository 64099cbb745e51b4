/*
 * Lays out the hex compare tool and joins its widgets to the controller that does the comparing.
 * Clicks and path texts go to the controller as requests to run, cancel or step, and its signals
 * come back to set the button text, wait cursor, status line, title and both hex views. The views
 * read from the controller's sources and scroll together through one shared guard flag. Dropped
 * files only fill the path fields, and a compare starts through onCompare.
 */
#include "content/BinaryCompareWidget.h"

#include "kit/ClosingWidget.h"
#include "kit/Icons.h"
#include "kit/ToolBarButtons.h"
#include "core/Translate.h"
#include "content/BinaryHexView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

BinaryCompareWidget::BinaryCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    // Comes first because connectController and the loop below rely on the widgets it creates.
    setupUI();
    connectController();
    // Every drop lands in dropEvent here, wherever on the tool it is let go.
    setAcceptDrops(true);
    for (const Side side : kBothSides) {
        // A scroll area gets its drops through the viewport, so refusing on the view alone would
        // not be enough, and a QLineEdit takes drops by default. A refused drag is offered to the
        // parent, which leads up to this widget.
        for (QWidget* refusing : {static_cast<QWidget*>(views[side]), views[side]->viewport(),
                                  static_cast<QWidget*>(frame.pathEdit(side))})
            refusing->setAcceptDrops(false);
    }
}

BinaryCompareWidget::~BinaryCompareWidget()
{
    // Belongs in the destructor body: the members go right after it, and the child widgets only
    // later in QWidget's destructor, when a signal from one of them would reach a tool already
    // half gone.
    disconnectDescendants(this);
}

void BinaryCompareWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    QToolBar* toolBar = new QToolBar(this);
    frame.setToolBar(toolBar);
    compareButton = addUnderIconButton(toolBar, trText("Binary compare"), false, QIcon(), QString());
    // Lists the texts the button switches between, so a new text passed to setCompareButtonText
    // belongs here too.
    keepUnderIconButtonWidthFor(compareButton, {trText("Binary compare"), trText("Cancel")});
    connect(compareButton, &QToolButton::clicked, this, &BinaryCompareWidget::onCompare);
    toolBar->addSeparator();
    prevButton = addUnderIconButton(toolBar, trText("Previous"), false, QIcon(), trText("Previous difference"));
    connect(prevButton, &QToolButton::clicked, this, &BinaryCompareWidget::onPrevDiff);
    nextButton = addUnderIconButton(toolBar, trText("Next"), false, QIcon(), trText("Next difference"));
    connect(nextButton, &QToolButton::clicked, this, &BinaryCompareWidget::onNextDiff);
    layout->addWidget(toolBar);

    auto* paths = new QHBoxLayout;
    QLineEdit* leftPathEdit = new QLineEdit(this);
    frame.setPathEdit(Side::Left, leftPathEdit);
    leftPathEdit->setPlaceholderText(trText("Left file path (drop a file here)..."));
    QToolButton* browseLeftButton = frame.makeBrowseButton(Side::Left, this);
    QLineEdit* rightPathEdit = new QLineEdit(this);
    frame.setPathEdit(Side::Right, rightPathEdit);
    rightPathEdit->setPlaceholderText(trText("Right file path (drop a file here)..."));
    QToolButton* browseRightButton = frame.makeBrowseButton(Side::Right, this);
    connect(&frame, &TwoSidedFrame::browseRequested, this, &BinaryCompareWidget::browse);
    paths->addWidget(leftPathEdit, 1);
    paths->addWidget(browseLeftButton);
    paths->addSpacing(20);
    paths->addWidget(rightPathEdit, 1);
    paths->addWidget(browseRightButton);
    layout->addLayout(paths);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    for (const Side side : kBothSides) {
        // Made without a parent because addWidget gives the view to the splitter, which then owns
        // it.
        views[side] = new BinaryHexView;
        splitter->addWidget(views[side]);
    }
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    // The views scroll together; the guard keeps a change from bouncing back.
    auto pair = [this](BinaryHexView* from, BinaryHexView* to) {
        // One flag serves both directions. When the left view moves to row 40, the right one is
        // set to 40 and emits its own topRowChanged, which returns at once. Without that, a view
        // that had to clamp the row would pull the first one back.
        connect(from, &BinaryHexView::topRowChanged, this, [this, to](qint64 row) {
            if (syncingScroll)
                return;
            syncingScroll = true;
            to->setTopRow(row);
            syncingScroll = false;
        });
    };
    pair(views[Side::Left], views[Side::Right]);
    pair(views[Side::Right], views[Side::Left]);

    frame.setStatusLabel(new QLabel(trText("Ready"), this));
    layout->addWidget(frame.statusLabel());

    // Gives the buttons their first icons, as they were created with empty ones. It uses all three
    // buttons and the frame, so it cannot run earlier.
    refreshTheme();
    setupUnderIconToolBar(frame.toolBar());
    keepUnderIconToolBarFitted(frame.toolBar(), this);
}

void BinaryCompareWidget::refreshTheme()
{
    compareButton->setIcon(themedIcon(QStringLiteral("compare.png")));
    prevButton->setIcon(themedIcon(QStringLiteral("prev_diff.png")));
    nextButton->setIcon(themedIcon(QStringLiteral("next_diff.png")));
    frame.refreshIcons();
}

void BinaryCompareWidget::setStatus(const QString& text)
{
    frame.statusLabel()->setText(text);
}

void BinaryCompareWidget::browse(Side side)
{
    frame.chooseFile(side, this,
                     side == Side::Left ? trText("Select left file") : trText("Select right file"));
}

void BinaryCompareWidget::connectController()
{
    connect(&controller, &BinaryCompareController::statusChanged, this, &BinaryCompareWidget::setStatus);
    // The button text and the cursor change back only on runEnded, so each runStarted must be
    // followed by one, after a cancel too.
    connect(&controller, &BinaryCompareController::runStarted, this, [this]() {
        setCompareButtonText(trText("Cancel"));
        waitCursor.show();
    });
    // Back to idle after a run: the button starts again and the wait cursor goes.
    connect(&controller, &BinaryCompareController::runEnded, this, [this]() {
        setCompareButtonText(trText("Binary compare"));
        waitCursor.hide();
    });
    connect(&controller, &BinaryCompareController::resultChanged, this, &BinaryCompareWidget::showResult);
    connect(&controller, &BinaryCompareController::diffVisited, this, [this](qint64 row) {
        // The scroll link would move the second view by itself, but each view marks its own
        // current row, so both have to be told.
        for (BinaryHexView* view : views)
            view->scrollToRow(row);
    });
    // Passed on as this widget's own signal, which recordFinishedRuns listens to.
    connect(&controller, &BinaryCompareController::comparisonFinished, this,
            &BinaryCompareWidget::comparisonFinished);
}

bool BinaryCompareWidget::isComparing() const
{
    return controller.isRunning();
}

int BinaryCompareWidget::currentDiff() const
{
    return controller.currentDiff();
}

void BinaryCompareWidget::onCompare()
{
    // One button both starts and cancels. Cancelling is only a request here; the button returns to
    // its idle text when runEnded arrives.
    if (controller.isRunning())
        controller.requestCancel();
    else
        controller.run({{frame.pathText(Side::Left), frame.pathText(Side::Right)}});
}

void BinaryCompareWidget::setCompareButtonText(const QString& text)
{
    compareButton->setText(text);
    styleUnderIconButton(compareButton);
    setupUnderIconToolBar(frame.toolBar());
}

void BinaryCompareWidget::showResult()
{
    // Each view gets its own source and the other side's, to tell which bytes differ, and both get
    // the same row count and list of differing rows, so that equal row numbers line up. The
    // sources are passed by address and read while painting, so they must stay valid as long as
    // the views show them.
    for (const Side side : kBothSides)
        views[side]->setData(&controller.source(side), &controller.source(otherSide(side)), controller.rowCount(),
                             controller.diffRows());
    emit tabTitleChanged(controller.title());
}

void BinaryCompareWidget::onNextDiff()
{
    controller.nextDiff();
}

void BinaryCompareWidget::onPrevDiff()
{
    controller.prevDiff();
}

void BinaryCompareWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Web links have URLs too and are let through here; dropEvent sorts them out.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void BinaryCompareWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void BinaryCompareWidget::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            paths << path;
    }
    // toLocalFile gives an empty path for anything that is not a local file. With no path left the
    // drop is not accepted and the fields keep their text.
    if (paths.isEmpty())
        return;
    // A single file goes to the half it was dropped on: in a tool 1000 pixels wide, x = 500 still
    // fills the left field and 501 the right.
    if (paths.size() == 1) {
        QLineEdit* edit = frame.pathEdit(event->position().x() <= width() / 2 ? Side::Left : Side::Right);
        edit->setText(paths.first());
    } else {
        // The first two paths become left and right in the order the drop lists them, and further
        // ones are ignored.
        frame.setPaths(paths.at(0), paths.at(1));
    }
    setStatus(trText("Paths loaded — click Binary compare to start"));
    event->acceptProposedAction();
}

void BinaryCompareWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setupUnderIconToolBar(frame.toolBar());
}
