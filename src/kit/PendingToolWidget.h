#pragma once

#include <QWidget>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The frame of a tool whose workings are still to come. The tool already has its real class and
// public surface, so the main window opens, fills and captures it like any other; what it shows
// is its path fields, its start button and one status line saying that it is not available yet.
// Its start slot only repeats that line: it never claims a result, so it emits no finish signal
// and no history entry is recorded for a run that did not happen.
class PendingToolWidget : public QWidget
{
    Q_OBJECT
public:
    // The one notice that every tool not built yet shows.
    static QString notAvailableText();

protected:
    explicit PendingToolWidget(QWidget* parent);

    // Adds a row of `caption` and `field`, which the tool owns from then on, and returns the field.
    template <typename Field>
    Field* addRow(const QString& caption, Field* field)
    {
        addFieldRow(caption, field);
        return field;
    }
    QLineEdit* addPathRow(const QString& caption, const QString& placeholder = QString());
    // A button in the row under the fields; the tool connects it to its start slot.
    QPushButton* addButton(const QString& text);
    void showNotAvailable();

private:
    void addFieldRow(const QString& caption, QWidget* field);

    QFormLayout* rows = nullptr;
    QHBoxLayout* buttonRow = nullptr;
    QLabel* statusLabel = nullptr;
};
