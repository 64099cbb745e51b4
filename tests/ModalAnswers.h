#pragma once

// Answers to the modal dialogs that widgets under test open, given without blocking the test.

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the modal dialogs that the code under test opens, in order, without blocking the
// test: each answer is a function given the dialog. What every message box said is recorded.
class ModalAnswers : public QObject
{
public:
    using Answer = std::function<void(QDialog*)>;

    explicit ModalAnswers(QList<Answer> answers) : pending(std::move(answers))
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, this, [this]() { answerOpenDialog(); });
        timer.start();
    }

    // Clicks a standard button of a message box.
    static Answer click(QMessageBox::StandardButton button)
    {
        return [button](QDialog* dialog) {
            // A box without that button is a question the test did not expect: it is closed.
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (QAbstractButton* chosen = box ? box->button(button) : nullptr)
                chosen->click();
            else
                dialog->reject();
        };
    }

    // Picks `path` in a file dialog, or cancels the dialog when the path is empty.
    static Answer chooseFile(const QString& path)
    {
        return [path](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (files && !path.isEmpty()) {
                files->selectFile(path);
                dialog->accept();
            } else {
                dialog->reject();
            }
        };
    }

    int answered() const { return int(titles.size()); }
    bool allAnswered() const { return pending.isEmpty(); }
    QStringList titles;
    QStringList texts;

private:
    void answerOpenDialog()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || pending.isEmpty() || dialog == lastAnswered)
            return;
        lastAnswered = dialog;
        titles << dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            texts << box->text();
        else
            texts << QString();
        const Answer answer = pending.takeFirst();
        answer(dialog);
    }

    QList<Answer> pending;
    QTimer timer;
    QPointer<QDialog> lastAnswered;
};

// Closes a modal dialog that no ModalAnswers took within a while, so that a question the test
// did not expect fails the test instead of blocking it; the titles are kept for the check.
class UnexpectedDialogs : public QObject
{
public:
    UnexpectedDialogs()
    {
        timer.setInterval(1000);
        QObject::connect(&timer, &QTimer::timeout, this, [this]() {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (dialog != seen) {
                seen = dialog;
                return;
            }
            titles << dialog->windowTitle();
            dialog->reject();
        });
        timer.start();
    }
    QStringList titles;

private:
    QTimer timer;
    QPointer<QDialog> seen;
};
