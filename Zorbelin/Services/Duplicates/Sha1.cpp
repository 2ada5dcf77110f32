/*
 * Keeps a SHA-1 computation in an OpenSSL context, where a null context means there is nothing to
 * go on with: set-up or copying failed, or hex() has already ended it.
 */
#include "Services/Duplicates/Sha1.h"

#include <QByteArray>

#include <openssl/evp.h>

void Sha1::Free::operator()(evp_md_ctx_st* context) const
{
    EVP_MD_CTX_free(context);
}

Sha1::Sha1()
    : context_(EVP_MD_CTX_new())
{
    if (context_ && EVP_DigestInit_ex(context_.get(), EVP_sha1(), nullptr) != 1)
        context_.reset();
}

Sha1::Sha1(std::unique_ptr<evp_md_ctx_st, Free> context)
    : context_(std::move(context))
{
}

Sha1 Sha1::fork() const
{
    std::unique_ptr<evp_md_ctx_st, Free> copy(context_ ? EVP_MD_CTX_new() : nullptr);
    if (copy && EVP_MD_CTX_copy_ex(copy.get(), context_.get()) != 1)
        copy.reset();
    Sha1 forked(std::move(copy));
    // The copied context does not show that an earlier update failed, so the flag goes along and
    // the fork yields no digest either.
    forked.failed_ = failed_;
    return forked;
}

bool Sha1::add(const char* bytes, qint64 size)
{
    if (!context_ || failed_)
        return false;
    failed_ = EVP_DigestUpdate(context_.get(), bytes, std::size_t(size)) != 1;
    return !failed_;
}

std::optional<QString> Sha1::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context_ || failed_ || EVP_DigestFinal_ex(context_.get(), digest, &length) != 1)
        return std::nullopt;
    // A finalised context takes no more bytes; once it is dropped, add() returns false and a
    // second hex() gives none.
    context_.reset();
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}
