/*
 * Computes a digest piece by piece through one of two engines. The constructor settles which:
 * afterwards either m_crypto or m_qt is set, not both, and the other methods branch on m_crypto.
 */
#include "folder/StreamHash.h"

#include <openssl/evp.h>

struct StreamHash::Crypto {
    EVP_MD_CTX* context = nullptr;
    // Freeing a null context does nothing, so this also holds when the allocation failed.
    ~Crypto() { EVP_MD_CTX_free(context); }
};

static const EVP_MD* cryptoDigest(QCryptographicHash::Algorithm algorithm)
{
    switch (algorithm) {
    case QCryptographicHash::Md5:
        return EVP_md5();
    case QCryptographicHash::Sha1:
        return EVP_sha1();
    case QCryptographicHash::Sha256:
        return EVP_sha256();
    default:
        return nullptr;
    }
}

StreamHash::StreamHash(QCryptographicHash::Algorithm algorithm)
{
    if (const EVP_MD* digest = cryptoDigest(algorithm)) {
        auto crypto = std::make_unique<Crypto>();
        crypto->context = EVP_MD_CTX_new();
        // Ownership moves only once the context is ready; otherwise m_crypto stays null and the
        // fallback below takes over.
        if (crypto->context && EVP_DigestInit_ex(crypto->context, digest, nullptr) == 1)
            m_crypto = std::move(crypto);
    }
    if (!m_crypto)
        m_qt = std::make_unique<QCryptographicHash>(algorithm);
}

// Defined here, where Crypto is complete, as unique_ptr needs that to delete it.
StreamHash::~StreamHash() = default;

void StreamHash::addData(const char* data, qint64 length)
{
    if (m_crypto)
        EVP_DigestUpdate(m_crypto->context, data, size_t(length));
    else
        m_qt->addData(QByteArrayView(data, length));
}

bool StreamHash::copyStateFrom(const StreamHash& other)
{
    // The copy replaces whatever this hash was fed before, its algorithm included.
    return m_crypto && other.m_crypto
           && EVP_MD_CTX_copy_ex(m_crypto->context, other.m_crypto->context) == 1;
}

QByteArray StreamHash::result()
{
    if (!m_crypto)
        return m_qt->result();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_crypto->context, digest, &length);
    // A copy of its own size: a search keeps one digest for each of many thousand groups.
    return QByteArray(reinterpret_cast<const char*>(digest), qsizetype(length));
}
