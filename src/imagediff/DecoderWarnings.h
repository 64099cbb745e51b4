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

    // The first warning that tells of damaged or missing data; empty when none did. Only the JPEG
    // reader's count: every libjpeg warning is about the data, while libtiff also warns of tags it
    // does not know and the colour code of profiles it cannot use, which harm no pixel.
    const QString& damage() const { return m_damage; }
    // The last warning of any kind: the error a decoder gave up on. Empty when none was heard.
    const QString& last() const { return m_last; }
    // The program's message handler hands this thread's warnings here.
    void hear(const char* category, const QString& message);

private:
    QString m_damage;
    QString m_last;
};
