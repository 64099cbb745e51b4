#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

// The narrow column between the two trees: an equal or not-equal mark beside each visible file
// row of the left tree, "?" for a pair not compared yet and "!" for one that cannot be read, which
// it reads at paint time.
class FolderStatusBar : public QWidget
{
    Q_OBJECT
public:
    // Marks the rows of `tree`.
    explicit FolderStatusBar(QTreeWidget* tree, QWidget* parent = nullptr);
    ~FolderStatusBar() override;

    // Whether the shown result came from a content compare; set, the bar paints again.
    bool contentCompared() const { return fromContentCompare; }
    void setContentCompared(bool compared);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTreeWidget* tree;
    bool fromContentCompare = false;
};
