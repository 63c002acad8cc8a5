/*
 * Encrypts a whole buffer in one call and returns the ciphertext cut to its real length.
 */
#pragma once

#include <QByteArray>

#include <openssl/evp.h>

// AES-128-CBC encryption straight from OpenSSL, to make encrypted test
// segments independently of the code under test.
inline QByteArray referenceAes128CbcEncrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &iv,
                                            bool pkcs7 = true)
{
    // Key and iv are passed as bare pointers, so each must hold 16 bytes. Without pkcs7 the plain
    // text must be a multiple of 16 bytes long.
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                       reinterpret_cast<const unsigned char *>(iv.constData()));
    EVP_CIPHER_CTX_set_padding(ctx, pkcs7 ? 1 : 0);
    // Padding adds 1 to 16 bytes: 16 bytes of plain text become 32.
    QByteArray out(plain.size() + 16, '\0');
    int n = 0, tail = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n,
                      reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n + tail);
    return out;
}
