#pragma once

#include <QString>

// What the image decoders warn of while this thread decodes. Qt's JPEG reader hands on libjpeg's
// warnings ("Corrupt JPEG data: premature end of data segment") and still returns a picture, grey
// where the data was missing; those warnings are the only sign that the file is damaged or cut
// short. While an object of this class lives, the warnings and errors this thread logs are kept
// here instead of being printed; other threads' messages go on to the handler installed before.
// Only one may live on a thread at a time.
class DecoderWarnings
{
public:
    DecoderWarnings();
    ~DecoderWarnings();
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;

    // The first warning heard, and the last (the error a decoder gave up on); empty when none was.
    const QString& first() const { return m_first; }
    const QString& last() const { return m_last; }
    // The program's message handler hands this thread's warnings here.
    void hear(const QString& message);

private:
    QString m_first;
    QString m_last;
};
