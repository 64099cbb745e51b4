#include "diff/LineList.h"

LineList LineList::ofSpans(Form form, QList<Span> spans)
{
    LineList lines;
    lines.spans = std::move(spans);
    lines.form = form;
    return lines;
}

LineList LineList::ofText(QString text, QList<Span> spans)
{
    LineList lines = ofSpans(Form::Utf16, std::move(spans));
    lines.text = std::move(text);
    return lines;
}

LineList LineList::ofLatin1(QByteArray text, QList<Span> spans, QString wide)
{
    LineList lines = ofSpans(Form::Latin1, std::move(spans));
    lines.latin1Text = std::move(text);
    lines.text = std::move(wide);
    return lines;
}

QString LineList::at(qsizetype k) const
{
    if (form == Form::Strings)
        return list[k];
    const Span span = spans[k];
    if (form == Form::Latin1)
        return span.start >= 0 ? QString::fromLatin1(latin1Text.constData() + span.start, span.length)
                               : QString(text.constData() + wideStart(span), span.length);
    // The line is a QString like any other that holds a reference to the whole text: one that
    // is changed while the text is shared gets a copy of its own first.
    QString::DataPointer& whole = const_cast<QString&>(text).data_ptr();
    QTypedArrayData<char16_t>* const shared = whole.d_ptr();
    if (!shared)
        return QString(text.constData() + span.start, span.length);
    shared->ref();
    return QString(QString::DataPointer(shared, whole.data() + span.start, span.length));
}

QStringList LineList::toStringList() const
{
    if (form == Form::Strings)
        return list;
    QStringList lines;
    lines.reserve(size());
    for (qsizetype k = 0; k < size(); ++k)
        lines.append(at(k));
    return lines;
}

LineList LineList::widened() const
{
    if (form != Form::Latin1)
        return *this;
    // Each line is followed by a zero, as in a text split in place, so that a line read from the
    // widened list ends where a QString's text must.
    qsizetype total = 0;
    for (const Span& span : spans)
        total += span.length + 1;
    QString whole(total, Qt::Uninitialized);
    QList<Span> wideSpans(spans.size());
    char16_t* out = whole.data_ptr().data();
    for (qsizetype k = 0; k < spans.size(); ++k) {
        const qint32 start = qint32(out - whole.data_ptr().data());
        const LineText line = view(k);
        for (qsizetype i = 0; i < line.size(); ++i)
            *out++ = line.at(i);
        *out++ = 0;
        wideSpans[k] = Span{start, spans[k].length};
    }
    return ofText(std::move(whole), std::move(wideSpans));
}

QStringList& LineList::strings()
{
    if (form != Form::Strings) {
        list = toStringList();
        text = QString();
        latin1Text = QByteArray();
        spans = QList<Span>();
        form = Form::Strings;
    }
    return list;
}

void LineList::takeLatin1(QByteArray* text, QList<Span>* spans)
{
    Q_ASSERT(form == Form::Latin1 && this->text.isEmpty());
    *text = std::move(latin1Text);
    *spans = std::move(this->spans);
    *this = LineList();
}

bool LineList::operator==(const LineList& other) const
{
    if (size() != other.size())
        return false;
    for (qsizetype k = 0; k < size(); ++k) {
        if (view(k) != other.view(k))
            return false;
    }
    return true;
}
