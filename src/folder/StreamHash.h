#pragma once

#include <QByteArray>
#include <QCryptographicHash>

#include <memory>

// An incremental message digest. MD5, SHA-1 and SHA-256 go through libcrypto, whose code uses the
// processor's hash instructions (SHA-256 runs several times faster than QCryptographicHash on
// machines that have them); every other algorithm, and any algorithm libcrypto refuses at run
// time, goes through QCryptographicHash. Both give the same bytes.
class StreamHash
{
public:
    explicit StreamHash(QCryptographicHash::Algorithm algorithm);
    ~StreamHash();
    StreamHash(const StreamHash&) = delete;
    StreamHash& operator=(const StreamHash&) = delete;

    void addData(const char* data, qint64 length);
    // Whether copyStateFrom can work: both hashes go through libcrypto.
    bool canCopyState() const { return bool(m_crypto); }
    // Continues from the state `other` has reached, as if it had been fed the same data. False
    // when the state cannot be copied; this hash is then unusable.
    bool copyStateFrom(const StreamHash& other);
    // The digest of everything added; call it once.
    QByteArray result();

private:
    struct Crypto;
    std::unique_ptr<Crypto> m_crypto;
    std::unique_ptr<QCryptographicHash> m_qt;
};
