/*
 * Shows the settings in two pages and carries them out through applyChoices, which both Apply and
 * OK reach. Theme changes go through the switchTheme callback given by the caller, either as a
 * preview or as a choice whose result is checked. The dialog remembers the theme and locale it
 * started with: run compares against them to undo the theme on Cancel and to tell whether a
 * restart hint is due.
 */
#include "app/OptionsDialog.h"

#include "app/OptionsChoices.h"
#include "core/Translate.h"
#include "core/UiLanguage.h"
#include "kit/Theme.h"
#include "platform/ExplorerVerbs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kHeadingStyle = QStringLiteral("font-size: 16px; font-weight: bold;");
constexpr int kComboMinimumWidth = 180;
constexpr int kPageListWidth = 140;

// Hands back the page and, through layout, the box layout that the caller fills. The page has no
// parent yet; adding it to the stacked widget gives it one.
QWidget* makePage(QVBoxLayout** layout)
{
    auto* page = new QWidget;
    *layout = new QVBoxLayout(page);
    (*layout)->setContentsMargins(8, 8, 8, 8);
    (*layout)->setSpacing(12);
    return page;
}

QLabel* makeHeading(const QString& text)
{
    auto* heading = new QLabel(text);
    heading->setStyleSheet(kHeadingStyle);
    return heading;
}

// A label, the combo box and a stretch in one row.
QHBoxLayout* makeComboRow(const QString& label, QComboBox* combo)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label));
    combo->setMinimumWidth(kComboMinimumWidth);
    row->addWidget(combo);
    row->addStretch();
    return row;
}

// Shared by the label on the Appearance page and the message that run shows after a language
// change.
QString restartHint()
{
    return trText("Restart Ombrelayne for a full language update (menus, home, new tabs).");
}

} // namespace

// themeApplied is initialised from themeAtStart, so themeAtStart must be declared before it in the
// class. In the body, the name switchTheme means the parameter, which has already been moved from;
// call applyTheme, which uses the member.
OptionsDialog::OptionsDialog(QWidget* parent, ThemeSwitch switchTheme)
    : QDialog(parent),
      switchTheme(std::move(switchTheme)),
      themeAtStart(isDarkTheme() ? ThemeMode::Dark : ThemeMode::Light),
      themeApplied(themeAtStart),
      localeAtStart(currentUiLocale())
{
    setWindowTitle(trText("Options"));
    resize(640, 420);
    auto* root = new QHBoxLayout(this);
    root->setSpacing(12);

    auto* pageList = new QListWidget;
    pageList->setFixedWidth(kPageListWidth);
    pageList->setIconSize(QSize(20, 20));
    pageList->addItem(trText("Appearance"));
    pageList->addItem(trText("Integration"));
    root->addWidget(pageList);
    auto* right = new QVBoxLayout;
    root->addLayout(right, 1);
    auto* pages = new QStackedWidget;
    // A list row selects the page of the same index, so the pages must be added to the stack in
    // the order of the list items.
    connect(pageList, &QListWidget::currentRowChanged, pages, &QStackedWidget::setCurrentIndex);

    QVBoxLayout* appearance = nullptr;
    pages->addWidget(makePage(&appearance));
    appearance->addWidget(makeHeading(trText("Theme, colors, and fonts")));
    themeCombo = new QComboBox;
    // The order of the items matters: the value of ThemeMode serves as the index here and in
    // chosenTheme, so Light must stand at its value and Dark at its own.
    themeCombo->addItem(trText("Light"));
    themeCombo->addItem(trText("Dark"));
    themeCombo->setCurrentIndex(int(themeAtStart));
    appearance->addLayout(makeComboRow(trText("Theme:"), themeCombo));
    languageCombo = new QComboBox;
    for (const auto& [locale, name] : availableUiLanguages())
        languageCombo->addItem(name, locale);
    // A locale the list does not offer (given on the command line) shows the first language.
    languageCombo->setCurrentIndex(qMax(0, languageCombo->findData(localeAtStart)));
    appearance->addLayout(makeComboRow(trText("Language:"), languageCombo));
    auto* hint = new QLabel(restartHint());
    hint->setWordWrap(true);
    appearance->addWidget(hint);
    previewButton = new QPushButton(trText("Preview"));
    previewButton->setCheckable(true);
    appearance->addWidget(previewButton);
    appearance->addStretch();

    // Both platform branches must create verbsCheck and explanation, since the shared code after
    // them uses both.
    QVBoxLayout* integration = nullptr;
    pages->addWidget(makePage(&integration));
#if defined(Q_OS_WIN)
    integration->addWidget(makeHeading(trText("Explorer integration")));
    verbsCheck = new QCheckBox(trText("Add Ombrelayne to Explorer context menu"));
    auto* explanation = new QLabel(trText("When enabled, Explorer shows:\n"
                                          "  · Ombrelayne: set as left side\n"
                                          "  · Ombrelayne: set as right side\n"
                                          "Set left on one item, then right on another to open a compare tab.\n"
                                          "Stored under HKCU (no admin). Uncheck to remove."));
#else
    integration->addWidget(makeHeading(trText("File manager integration")));
    verbsCheck = new QCheckBox(trText("Add Ombrelayne to the file manager's context menu"));
    auto* explanation = new QLabel(trText("When enabled, file managers that read file-manager actions show:\n"
                                          "  · Compare as left side\n"
                                          "  · Compare as right side\n"
                                          "Set left on one item, then right on another to open a compare tab.\n"
                                          "Stored in your own data folder (no admin). Uncheck to remove."));
#endif
    // The box starts from what is registered now, so applying without touching it changes nothing.
    verbsCheck->setChecked(isExplorerContextMenuRegistered());
    integration->addWidget(verbsCheck);
    explanation->setWordWrap(true);
    explanation->setTextInteractionFlags(Qt::NoTextInteraction);
    integration->addWidget(explanation);
    integration->addStretch();

    right->addWidget(pages, 1);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(trText("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(trText("Cancel"), QDialogButtonBox::RejectRole);
    // A button with the Apply role emits neither accepted nor rejected, so it needs its own
    // connection below and leaves the dialog open.
    QPushButton* applyButton = buttons->addButton(trText("Apply"), QDialogButtonBox::ApplyRole);
    right->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A new list has no current row; this marks the one whose page the stack already shows.
    pageList->setCurrentRow(0);

    connect(previewButton, &QPushButton::toggled, this, [this](bool checked) {
        // Unchecking keeps what is shown; Cancel is the way back.
        if (checked)
            applyTheme(chosenTheme());
    });
    // While Preview stays checked, each change of theme shows at once. Connected after the combo
    // box got its first index, so that opening the dialog switches nothing.
    connect(themeCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (previewButton->isChecked())
            applyTheme(chosenTheme());
    });
    connect(applyButton, &QPushButton::clicked, this, &OptionsDialog::applyChoices);
}

// Blocks until the dialog closes. Cancel takes back only the theme: a language or context-menu
// change already made with Apply stays.
void OptionsDialog::run()
{
    if (exec() == QDialog::Accepted) {
        applyChoices();
        // Compared with the locale at opening, not the last applied one, so a language changed
        // with Apply and then confirmed with OK still brings the hint.
        if (currentUiLocale() != localeAtStart)
            QMessageBox::information(parentWidget(), trText("Options"), restartHint(), QMessageBox::Ok);
    } else if (themeApplied != themeAtStart) {
        // Takes back a preview and a theme applied with Apply alike.
        applyTheme(themeAtStart);
    }
}

ThemeMode OptionsDialog::chosenTheme() const
{
    // Any index other than Dark's counts as Light, including -1 for no selection.
    return themeCombo->currentIndex() == int(ThemeMode::Dark) ? ThemeMode::Dark : ThemeMode::Light;
}

void OptionsDialog::applyTheme(ThemeMode mode)
{
    // Recorded so that run can tell on Cancel whether the theme shown differs from the one at the
    // start.
    themeApplied = mode;
    // Passes no place for an error and ignores the result, unlike applyChoices, which reports a
    // failure.
    switchTheme(mode, nullptr);
}

void OptionsDialog::applyChoices()
{
    QString themeError;
    QString languageError;
    // Updated here as well, so that a Cancel after Apply finds the difference and restores the
    // first theme.
    themeApplied = chosenTheme();
    const bool themeStored = switchTheme(themeApplied, &themeError);
    // Runs whatever became of the theme, and so does the language step: one failure does not hold
    // back the other choices. A failed registration shows its own message.
    applyExplorerIntegration(parentWidget(), verbsCheck);
    const bool languageStored = applyLanguageChoice(languageCombo, &languageError);
    // One warning covers both results; when both failed, it gives the theme's reason.
    if (!themeStored || !languageStored)
        QMessageBox::warning(this, trText("Settings not saved"), themeStored ? languageError : themeError);
}
