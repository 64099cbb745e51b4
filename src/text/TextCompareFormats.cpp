// The format bars and the Format menu of the text compare tab.

#include "text/TextCompareFormats.h"

#include "core/Translate.h"
#include "diff/TextFormatChoices.h"
#include "diff/TextSessionSettings.h"
#include "kit/Icons.h"
#include "kit/ToolBarButtons.h"
#include "text/engine/TextCompareController.h"
#include "textview/EncodingCombo.h"
#include "textview/SyntaxNames.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

// The line ending that the line-ending combo should show for a side whose breaks
// summarizeLineEndings summed up so: a file that keeps to one kind shows it, anything else
// (mixed, none, empty) shows the Windows pair.
QString lineEndingIdOf(const QString& summary)
{
    if (summary == QLatin1String("LF") || summary == QLatin1String("CR"))
        return summary;
    return QStringLiteral("CRLF");
}

// The line-ending combo's item data for a break.
QString lineEndingId(LineEnding ending)
{
    switch (ending) {
    case LineEnding::Lf:
        return QStringLiteral("LF");
    case LineEnding::Cr:
        return QStringLiteral("CR");
    case LineEnding::CrLf:
    case LineEnding::None:
        break;
    }
    return QStringLiteral("CRLF");
}

// With the combo's signals blocked, makes the item whose data is `id` current, else the one
// whose data is `fallback`; false, with the combo unchanged, when it has neither.
bool selectComboItem(QComboBox* combo, const QString& id, const QString& fallback)
{
    if (!combo)
        return false;
    const Qt::MatchFlags exactly = Qt::MatchExactly | Qt::MatchCaseSensitive;
    int index = combo->findData(id, Qt::UserRole, exactly);
    if (index < 0)
        index = combo->findData(fallback, Qt::UserRole, exactly);
    if (index < 0)
        return false;
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
    return true;
}

// As selectComboItem with "auto" to fall back on; a combo that has neither shows nothing.
void selectComboData(QComboBox* combo, const QString& id)
{
    if (combo && !selectComboItem(combo, id, QStringLiteral("auto"))) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(-1);
    }
}

// The syntax id of a stored file type; empty for "Everything else", which leaves the type to
// the files' own suffixes.
QString syntaxIdOfFileType(const QString& fileType)
{
    const QString name = canonicalFileTypeName(fileType);
    for (const SyntaxEntry& entry : syntaxTable) {
        if (name == QLatin1String(entry.label) && qstrcmp(entry.id, "txt") != 0)
            return QString::fromLatin1(entry.id);
    }
    return QString();
}

} // namespace

TextCompareFormats::TextCompareFormats(TextCompareController& controller, QWidget* owner)
    : QObject(owner), m_controller(controller), m_owner(owner)
{
}

QToolButton* TextCompareFormats::buildMenuButton()
{
    m_button = makeUnderIconButton(trText("Format"), false);
    m_button->setObjectName(QStringLiteral("textFormatMenuBtn"));
    setThemedIcon(m_button, QStringLiteral("text/format.png"));
    m_button->setToolTip(trText("File format detection and syntax highlighting"));
    auto* menu = new QMenu(m_owner);
    m_button->setMenu(menu);
    m_button->setPopupMode(QToolButton::InstantPopup);

    m_detectedAction = menu->addAction(QString());
    m_detectedAction->setCheckable(true);
    connect(m_detectedAction, &QAction::triggered, this, [this]() {
        m_auto = true;
        applyDetected();
        refreshMenu();
    });
    menu->addSeparator();
    m_fileTypeGroup = new QActionGroup(m_owner);
    // At most one entry is checked, and none while the detected format is in force.
    m_fileTypeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const SyntaxEntry& entry : syntaxTable) {
        const QString id = QString::fromLatin1(entry.id);
        QAction* action = menu->addAction(syntaxDisplayName(id));
        action->setCheckable(true);
        action->setData(id);
        m_fileTypeGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, id]() {
            m_auto = false;
            applyChosen(id);
            refreshMenu();
        });
    }
    menu->addSeparator();
    QAction* editFormat = menu->addAction(trText("Edit…"));
    editFormat->setToolTip(trText("Open session settings on the Format tab"));
    connect(editFormat, &QAction::triggered, this, [this]() { emit settingsAsked(1); });
    refreshMenu();
    return m_button;
}

QWidget* TextCompareFormats::buildBars()
{
    auto* headerBar = new QWidget;
    headerBar->setObjectName(QStringLiteral("diffHeaderBar"));
    headerBar->setFixedHeight(28);
    auto* headerLayout = new QHBoxLayout(headerBar);
    headerLayout->setContentsMargins(2, 0, 2, 0);
    headerLayout->setSpacing(0);
    for (const Side side : kBothSides)
        headerLayout->addWidget(buildBar(side), 1);
    return headerBar;
}

QWidget* TextCompareFormats::buildBar(Side side)
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(side == Side::Left ? trText("L:") : trText("R:")));

    Bar& format = m_bars[side];
    format.type = new QComboBox;
    format.type->setMinimumWidth(120);
    for (const SyntaxEntry& entry : syntaxTable) {
        const QString id = QString::fromLatin1(entry.id);
        format.type->addItem(syntaxDisplayName(id), id);
    }
    format.encoding = new QComboBox;
    format.encoding->setMinimumWidth(110);
    fillEncodingCombo(format.encoding);
    format.eol = new QComboBox;
    format.eol->setFixedWidth(64);
    format.eol->addItem(QStringLiteral("PC"), QStringLiteral("CRLF"));
    format.eol->addItem(QStringLiteral("Unix"), QStringLiteral("LF"));
    format.eol->addItem(QStringLiteral("Mac"), QStringLiteral("CR"));
    layout->addWidget(format.type);
    layout->addWidget(format.encoding);
    layout->addWidget(format.eol);
    layout->addStretch();
    // Blank until the side has been read: nothing has a format before that.
    for (QComboBox* combo : {format.type, format.encoding, format.eol})
        combo->setCurrentIndex(-1);

    // A line ending the user picks replaces every line's own when the side is saved.
    connect(format.eol, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this, side]() { m_controller.side(side).file.endingChosen = true; });
    connect(format.encoding, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this, side]() { emit encodingPicked(side); });
    connect(format.type, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this, side]() { changeFileType(side); });
    return bar;
}

QString TextCompareFormats::encodingId(Side side) const
{
    return m_bars[side].encoding->currentData().toString();
}

LineEnding TextCompareFormats::chosenEnding(Side side) const
{
    const QComboBox* combo = m_bars[side].eol;
    const QString id = combo ? combo->currentData().toString() : QString();
    if (id == QLatin1String("CRLF"))
        return LineEnding::CrLf;
    if (id == QLatin1String("CR"))
        return LineEnding::Cr;
    return LineEnding::Lf;
}

void TextCompareFormats::showRead()
{
    // A side that was missing was not read, so it has no format of its own: its boxes stay as
    // they were (blank before any read) rather than show the other side's encoding and a type
    // guessed from a name. A compare against a file that is gone or mistyped reads as a failed
    // one, and leaves them alone as a failed compare does.
    PerSide<QList<int>> unreadShown;
    for (const Side side : kBothSides) {
        if (m_controller.side(side).read)
            continue;
        for (const QComboBox* combo : {m_bars[side].type, m_bars[side].encoding, m_bars[side].eol})
            unreadShown[side] << combo->currentIndex();
    }
    for (const Side side : kBothSides) {
        const TextCompareSide& state = m_controller.side(side);
        const TextCompareSide& other = m_controller.side(otherSide(side));
        const Bar& format = m_bars[side];
        if (state.bytes.size == 0) {
            QComboBox* otherEncoding = m_bars[otherSide(side)].encoding;
            if (otherEncoding && other.bytes.size > 0)
                selectComboData(format.encoding, otherEncoding->currentData().toString());
            selectComboData(format.eol, lineEndingId(state.file.usualEnding));
            continue;
        }
        selectComboData(format.encoding,
                        m_controller.chosenEncoding(state.comparedPath, canonicalEncodingId(state.bytes.detectedLabel)));
        selectComboData(format.eol, lineEndingIdOf(state.bytes.lineEndings));
    }

    if (m_auto)
        applyDetected();
    else
        applyChosen(m_syntaxId);
    for (const Side side : kBothSides) {
        if (unreadShown[side].isEmpty())
            continue;
        const QList<QComboBox*> combos{m_bars[side].type, m_bars[side].encoding, m_bars[side].eol};
        for (int i = 0; i < combos.size(); ++i) {
            const QSignalBlocker blocker(combos[i]);
            combos[i]->setCurrentIndex(unreadShown[side][i]);
        }
    }
    noteEncodingChoices();
    refreshMenu();
}

void TextCompareFormats::noteEncodingChoices()
{
    for (Bar& format : m_bars)
        format.encodingChoice = format.encoding->currentIndex();
}

void TextCompareFormats::putBackEncoding(Side side)
{
    const QSignalBlocker blocker(m_bars[side].encoding);
    m_bars[side].encoding->setCurrentIndex(m_bars[side].encodingChoice);
}

void TextCompareFormats::applyOptions(const TextSessionSettings& settings, const PerSide<QString>& fieldPaths)
{
    for (const Side side : kBothSides) {
        const QString encoding = canonicalFileTypeName(settings.encoding[side]);
        // The dialog's path, which the path field takes next, else the field's own.
        QString path = settings.path[side];
        if (path.isEmpty())
            path = fieldPaths[side];
        for (const EncodingChoice& choice : encodingChoices()) {
            if (choice.text != encoding || choice.id == QLatin1String("auto"))
                continue;
            m_controller.chooseEncoding(path, choice.id);
            selectComboItem(m_bars[side].encoding, choice.id, QString());
        }
    }
    noteEncodingChoices();

    const QString leftId = syntaxIdOfFileType(settings.fileType[Side::Left]);
    const QString rightId = syntaxIdOfFileType(settings.fileType[Side::Right]);
    if (leftId.isEmpty() && rightId.isEmpty()) {
        m_auto = true;
    } else if (leftId == rightId) {
        m_auto = false;
        applyChosen(leftId);
    } else {
        m_auto = true;
        emit languageChanged(Side::Left, leftId.isEmpty() ? QStringLiteral("txt") : leftId);
        emit languageChanged(Side::Right, rightId.isEmpty() ? QStringLiteral("txt") : rightId);
    }
    refreshMenu();
}

void TextCompareFormats::changeFileType(Side side)
{
    const QString id = m_bars[side].type->currentData().toString();
    emit languageChanged(side, id);
    m_auto = false;
    QComboBox* otherCombo = m_bars[otherSide(side)].type;
    if (otherCombo && otherCombo->currentData().toString() == id)
        m_syntaxId = id;
    refreshMenu();
}

void TextCompareFormats::refreshMenu()
{
    if (!m_detectedAction || !m_fileTypeGroup)
        return;
    const QString leftId = syntaxIdForSuffix(m_controller.side(Side::Left).suffix);
    const QString rightId = syntaxIdForSuffix(m_controller.side(Side::Right).suffix);
    const QString detected = leftId == rightId ? syntaxDisplayName(leftId) : trText("Mixed");
    const QString detectedText = trText("Detected (%1)").arg(detected);
    {
        const QSignalBlocker blocker(m_detectedAction);
        m_detectedAction->setText(detectedText);
        m_detectedAction->setChecked(m_auto);
    }
    for (QAction* action : m_fileTypeGroup->actions()) {
        const QSignalBlocker blocker(action);
        action->setChecked(!m_auto && action->data().toString() == m_syntaxId);
    }
    if (m_button)
        m_button->setToolTip(trText("Format: %1").arg(m_auto ? detectedText : syntaxDisplayName(m_syntaxId)));
}

void TextCompareFormats::applyDetected()
{
    for (const Side side : kBothSides) {
        const QString id = syntaxIdForSuffix(m_controller.side(side).suffix);
        emit languageChanged(side, id);
        selectComboItem(m_bars[side].type, id, QStringLiteral("txt"));
    }
}

void TextCompareFormats::applyChosen(const QString& chosen)
{
    QString id = chosen.trimmed().toLower();
    if (id.isEmpty())
        id = QStringLiteral("txt");
    m_syntaxId = id;
    emit languageChanged(Side::Left, id);
    emit languageChanged(Side::Right, id);
    const int index = std::max(
        0, int(m_bars[Side::Left].type->findData(id, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    for (const Bar& format : m_bars) {
        const QSignalBlocker blocker(format.type);
        format.type->setCurrentIndex(index);
    }
}
