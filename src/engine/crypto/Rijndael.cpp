#include "engine/crypto/Rijndael.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace engine::crypto {
namespace {

std::uint8_t Mul(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
        b >>= 1;
    }
    return r;
}

constexpr std::uint32_t RotR(std::uint32_t v, int n) { return (v >> n) | (v << (32 - n)); }

// S-boxes and the round tables, built once from the field arithmetic.
struct Tables {
    std::uint8_t s[256];
    std::uint8_t si[256];
    std::uint32_t te[4][256];
    std::uint32_t td[4][256];

    Tables()
    {
        for (int x = 0; x < 256; ++x) {
            // Multiplicative inverse in GF(2^8) (0 maps to 0), then the affine map.
            std::uint8_t inv = 0;
            for (int y = 1; y < 256 && x; ++y)
                if (Mul(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) {
                    inv = static_cast<std::uint8_t>(y);
                    break;
                }
            std::uint8_t b = inv, r = inv;
            for (int k = 0; k < 4; ++k) {
                b = static_cast<std::uint8_t>((b << 1) | (b >> 7));
                r ^= b;
            }
            s[x] = r ^ 0x63;
        }
        for (int x = 0; x < 256; ++x) si[s[x]] = static_cast<std::uint8_t>(x);
        for (int x = 0; x < 256; ++x) {
            std::uint8_t v = s[x];
            std::uint32_t e = (std::uint32_t(Mul(v, 2)) << 24) | (std::uint32_t(v) << 16) | (std::uint32_t(v) << 8) |
                              Mul(v, 3);
            std::uint8_t w = si[x];
            std::uint32_t d = (std::uint32_t(Mul(w, 14)) << 24) | (std::uint32_t(Mul(w, 9)) << 16) |
                              (std::uint32_t(Mul(w, 13)) << 8) | Mul(w, 11);
            for (int k = 0; k < 4; ++k) {
                te[k][x] = k ? RotR(e, 8 * k) : e;
                td[k][x] = k ? RotR(d, 8 * k) : d;
            }
        }
    }
};

const Tables& T()
{
    static const Tables tables;
    return tables;
}

std::uint32_t Load(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void Store(std::uint32_t v, std::uint8_t* p)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// Row r of column c comes from column c + shift(r) (ShiftRows).
constexpr int Shift(int nb, int row) { return row == 0 ? 0 : row == 1 ? 1 : nb == 8 ? row + 1 : row; }

bool ValidSize(std::size_t n) { return n == 16 || n == 24 || n == 32; }

}  // namespace

Rijndael::Rijndael(ByteView key, std::size_t blockSize)
{
    if (!ValidSize(key.size())) throw CryptoError("Rijndael needs a key of 16, 24 or 32 bytes");
    if (!ValidSize(blockSize)) throw CryptoError("Rijndael needs a block of 16, 24 or 32 bytes");
    const Tables& t = T();
    const int nk = static_cast<int>(key.size() / 4);
    nb_ = static_cast<int>(blockSize / 4);
    nr_ = std::max(nb_, nk) + 6;
    const int total = nb_ * (nr_ + 1);
    std::copy(key.begin(), key.end(), key_.begin());
    keySize_ = key.size();
    for (int i = 0; i < nk; ++i) ek_[i] = Load(key.data() + 4 * i);
    std::uint8_t rcon = 1;
    auto subWord = [&](std::uint32_t w) {
        return (std::uint32_t(t.s[w >> 24]) << 24) | (std::uint32_t(t.s[(w >> 16) & 255]) << 16) |
               (std::uint32_t(t.s[(w >> 8) & 255]) << 8) | t.s[w & 255];
    };
    for (int i = nk; i < total; ++i) {
        std::uint32_t w = ek_[i - 1];
        if (i % nk == 0) {
            w = subWord((w << 8) | (w >> 24)) ^ (std::uint32_t(rcon) << 24);
            rcon = Mul(rcon, 2);
        } else if (nk > 6 && i % nk == 4) {
            w = subWord(w);
        }
        ek_[i] = ek_[i - nk] ^ w;
    }
    // Decryption keys: the rounds in reverse, inner ones through InvMixColumns.
    for (int r = 0; r <= nr_; ++r)
        for (int c = 0; c < nb_; ++c) {
            std::uint32_t w = ek_[(nr_ - r) * nb_ + c];
            if (r > 0 && r < nr_)
                w = t.td[0][t.s[w >> 24]] ^ t.td[1][t.s[(w >> 16) & 255]] ^ t.td[2][t.s[(w >> 8) & 255]] ^
                    t.td[3][t.s[w & 255]];
            dk_[r * nb_ + c] = w;
        }
}

namespace {

// The rounds, written once over the block width NB (in words); NB is a
// template argument only so that the column indices fold into constants.
template <int NB>
void EncryptRounds(const std::uint32_t* ek, int nr, const std::uint8_t* in, std::uint8_t* out)
{
    const Tables& t = T();
    constexpr int s1 = Shift(NB, 1), s2 = Shift(NB, 2), s3 = Shift(NB, 3);
    std::uint32_t s[NB], n[NB];
#pragma GCC unroll 8
    for (int c = 0; c < NB; ++c) s[c] = Load(in + 4 * c) ^ ek[c];
    const std::uint32_t* rk = ek + NB;
    for (int r = 1; r < nr; ++r, rk += NB) {
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c)
            n[c] = t.te[0][s[c] >> 24] ^ t.te[1][(s[(c + s1) % NB] >> 16) & 255] ^
                   t.te[2][(s[(c + s2) % NB] >> 8) & 255] ^ t.te[3][s[(c + s3) % NB] & 255] ^ rk[c];
        std::copy(n, n + NB, s);
    }
#pragma GCC unroll 8
    for (int c = 0; c < NB; ++c) {
        std::uint32_t v = (std::uint32_t(t.s[s[c] >> 24]) << 24) |
                          (std::uint32_t(t.s[(s[(c + s1) % NB] >> 16) & 255]) << 16) |
                          (std::uint32_t(t.s[(s[(c + s2) % NB] >> 8) & 255]) << 8) | t.s[s[(c + s3) % NB] & 255];
        Store(v ^ rk[c], out + 4 * c);
    }
}

template <int NB>
void DecryptRounds(const std::uint32_t* dk, int nr, const std::uint8_t* in, std::uint8_t* out)
{
    const Tables& t = T();
    // Inverse ShiftRows: row r of column c comes from column c - shift(r).
    constexpr int s1 = NB - Shift(NB, 1), s2 = NB - Shift(NB, 2), s3 = NB - Shift(NB, 3);
    std::uint32_t s[NB], n[NB];
#pragma GCC unroll 8
    for (int c = 0; c < NB; ++c) s[c] = Load(in + 4 * c) ^ dk[c];
    const std::uint32_t* rk = dk + NB;
    for (int r = 1; r < nr; ++r, rk += NB) {
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c)
            n[c] = t.td[0][s[c] >> 24] ^ t.td[1][(s[(c + s1) % NB] >> 16) & 255] ^
                   t.td[2][(s[(c + s2) % NB] >> 8) & 255] ^ t.td[3][s[(c + s3) % NB] & 255] ^ rk[c];
        std::copy(n, n + NB, s);
    }
#pragma GCC unroll 8
    for (int c = 0; c < NB; ++c) {
        std::uint32_t v = (std::uint32_t(t.si[s[c] >> 24]) << 24) |
                          (std::uint32_t(t.si[(s[(c + s1) % NB] >> 16) & 255]) << 16) |
                          (std::uint32_t(t.si[(s[(c + s2) % NB] >> 8) & 255]) << 8) | t.si[s[(c + s3) % NB] & 255];
        Store(v ^ rk[c], out + 4 * c);
    }
}

}  // namespace

void Rijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
    switch (nb_) {
    case 4: EncryptRounds<4>(ek_.data(), nr_, in, out); break;
    case 6: EncryptRounds<6>(ek_.data(), nr_, in, out); break;
    default: EncryptRounds<8>(ek_.data(), nr_, in, out); break;
    }
}

void Rijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
    switch (nb_) {
    case 4: DecryptRounds<4>(dk_.data(), nr_, in, out); break;
    case 6: DecryptRounds<6>(dk_.data(), nr_, in, out); break;
    default: DecryptRounds<8>(dk_.data(), nr_, in, out); break;
    }
}

const Rijndael& Rijndael::ForKey(ByteView key, std::size_t blockSize)
{
    thread_local std::optional<Rijndael> last;
    if (!last || !last->HasKey(key, blockSize)) last.emplace(key, blockSize);
    return *last;
}

bool Rijndael::HasKey(ByteView key, std::size_t blockSize) const
{
    return blockSize == BlockSize() && key.size() == keySize_ && std::memcmp(key.data(), key_.data(), keySize_) == 0;
}

void Rijndael::EncryptBlocks(std::span<std::uint8_t> data, ByteView iv) const
{
    const std::size_t b = BlockSize();
    if (iv.size() != b) throw CryptoError("Rijndael needs an IV of one block");
    if (data.size() % b != 0) throw CryptoError("bad length: the text is not a whole number of blocks");
    const std::uint8_t* previous = iv.data();
    for (std::size_t at = 0; at < data.size(); at += b) {
        for (std::size_t i = 0; i < b; ++i) data[at + i] ^= previous[i];
        EncryptBlock(data.data() + at, data.data() + at);
        previous = data.data() + at;
    }
}

void Rijndael::DecryptBlocks(std::span<std::uint8_t> data, ByteView iv) const
{
    const std::size_t b = BlockSize();
    if (iv.size() != b) throw CryptoError("Rijndael needs an IV of one block");
    if (data.size() % b != 0) throw CryptoError("bad length: the cipher text is not a whole number of blocks");
    std::uint8_t chain[32], next[32];
    std::memcpy(chain, iv.data(), b);
    for (std::size_t at = 0; at < data.size(); at += b) {
        std::uint8_t* block = data.data() + at;
        std::memcpy(next, block, b);
        DecryptBlock(block, block);
        for (std::size_t i = 0; i < b; ++i) block[i] ^= chain[i];
        std::memcpy(chain, next, b);
    }
}

Bytes RijndaelCbcEncrypt(ByteView plain, ByteView key, ByteView iv)
{
    const Rijndael& cipher = Rijndael::ForKey(key, iv.size());
    Bytes out(Pkcs7PaddedSize(plain.size(), iv.size()));
    std::copy(plain.begin(), plain.end(), out.begin());
    Pkcs7Pad(out, plain.size());
    cipher.EncryptBlocks(out, iv);
    return out;
}

Bytes RijndaelCbcDecrypt(ByteView input, ByteView key, ByteView iv)
{
    const Rijndael& cipher = Rijndael::ForKey(key, iv.size());
    if (input.empty() || input.size() % iv.size() != 0)
        throw CryptoError("bad length: the cipher text is not a whole number of blocks");
    Bytes out(input.begin(), input.end());
    cipher.DecryptBlocks(out, iv);
    out.resize(Pkcs7PlainSize(out, iv.size()));
    return out;
}

}  // namespace engine::crypto
