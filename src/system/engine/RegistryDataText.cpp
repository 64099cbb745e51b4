#include "system/engine/RegistryDataText.h"

#include "core/Translate.h"
#include "platform/RegistryBackend.h"
#include "system/engine/SecretText.h"

#include <QStringList>
#include <QtEndian>

namespace {

// Past this many bytes a binary value is cut short in a row: a line stays readable.
constexpr int kShownBinaryBytes = 64;

} // namespace

QString registryTypeName(quint32 type)
{
    switch (type) {
    case 0: return QStringLiteral("REG_NONE");
    case 1: return QStringLiteral("REG_SZ");
    case 2: return QStringLiteral("REG_EXPAND_SZ");
    case 3: return QStringLiteral("REG_BINARY");
    case 4: return QStringLiteral("REG_DWORD");
    case 7: return QStringLiteral("REG_MULTI_SZ");
    case 11: return QStringLiteral("REG_QWORD");
    default: return QStringLiteral("0x%1").arg(type, 0, 16);
    }
}

QString registryDataText(int type, const QByteArray& data)
{
    switch (type) {
    case 1:
    case 2:
        return registryStringText(data);
    case 4:
        if (data.size() < 4)
            return QStringLiteral("(invalid)");
        return QStringLiteral("0x%1 (%2)")
            .arg(qFromLittleEndian<quint32>(data.constData()), 8, 16, QLatin1Char('0'))
            .arg(qFromLittleEndian<quint32>(data.constData()));
    case 11:
        if (data.size() < 8)
            return QStringLiteral("(invalid)");
        return QStringLiteral("0x%1 (%2)")
            .arg(qFromLittleEndian<quint64>(data.constData()), 16, 16, QLatin1Char('0'))
            .arg(qFromLittleEndian<quint64>(data.constData()));
    case 7: {
        // The zeros between the strings split them; those at the end make no piece.
        QStringList pieces = registryStringText(data).split(QChar(0), Qt::SkipEmptyParts);
        return pieces.join(QStringLiteral(" | "));
    }
    default: {
        QString text = QString::fromLatin1(data.left(kShownBinaryBytes).toHex(' '));
        if (data.size() > kShownBinaryBytes)
            text += QStringLiteral("...");
        return text;
    }
    }
}

QString registryStatusName(RegistryDiffStatus status)
{
    switch (status) {
    case RegistryDiffStatus::Same: return trText("Same");
    case RegistryDiffStatus::Different: return trText("Different");
    case RegistryDiffStatus::LeftOnly: return trText("Left only");
    case RegistryDiffStatus::RightOnly: return trText("Right only");
    default: return QString();
    }
}

QString registryValueNameText(const QString& name)
{
    return name.isEmpty() ? trText("(default)") : name;
}

QString registryValueDataText(const RegistryValueDiff& value, Side side)
{
    return shownValueOf(value.valueName, registryDataText(int(value.type[side]), value.data[side]));
}

QString cutValueText(const QString& text)
{
    if (text.size() <= kShownValueChars)
        return text;
    qsizetype kept = kShownValueChars;
    if (text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QString::fromUtf8(" … ")
        + trText("(%L1 characters in all)").arg(text.size());
}

QString breakableText(const QString& text, int every)
{
    QString broken;
    broken.reserve(text.size() + text.size() / every);
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > every && !c.isLowSurrogate()) {
            broken += QChar(0x200B);
            run = 1;
        }
        broken += c;
    }
    return broken;
}
