/*
 * Expands a key into an encryption and a decryption schedule, then runs single blocks or CBC
 * through lookup tables or AES instructions. The constructor fixes block words, round count and
 * engine; the block methods only dispatch on them, giving the table code the schedules as words
 * and the instructions the same schedules as bytes. Decryption keys are reversed and transformed
 * in advance, so a decryption round has the shape of an encryption round with other tables and
 * shifts. The tables are built once and shared by all threads, while ForKey keeps one cipher per
 * thread for the padded CBC functions at the end.
 */
#include "engine/crypto/Rijndael.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TN_RIJNDAEL_AESNI 1
#include <immintrin.h>
#endif

namespace engine::crypto {
namespace {

// Multiplies in GF(2^8) by shift and add: each set bit of b XORs the current a into the result,
// and a doubles per step. A doubling that overflows bit 7 is reduced with 0x1b, so Mul(0x80, 2)
// gives 0x1b.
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

// n must be 1 to 31: n = 0 would shift a 32-bit value by 32, which is undefined. The table loop
// therefore handles k = 0 itself.
constexpr std::uint32_t RotR(std::uint32_t v, int n) { return (v >> n) | (v << (32 - n)); }

// S-boxes and the round tables, built once from the field arithmetic.
struct Tables {
    alignas(64) std::uint32_t te[4][256];
    alignas(64) std::uint32_t td[4][256];
    alignas(64) std::uint8_t s[256];
    alignas(64) std::uint8_t si[256];

    // The three loops must keep this order: si inverts the finished s, and the round tables need
    // both.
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
            // The affine map XORs the inverse with its four left rotations and 0x63. For x = 1 the
            // inverse is 1, the rotations are 2, 4, 8 and 16, r becomes 0x1f and s[1] is 0x7c; for
            // x = 0 only 0x63 remains.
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
            // One entry joins SubBytes and MixColumns: it is the column that a byte in row 0
            // contributes, with factors 2, 1, 1, 3 from the top byte down. For x = 0 the S-box
            // gives 0x63 and e is 0xc66363a5. The decryption entry does the same with the inverse
            // box and factors 14, 9, 13, 11.
            std::uint32_t e = (std::uint32_t(Mul(v, 2)) << 24) | (std::uint32_t(v) << 16) | (std::uint32_t(v) << 8) |
                              Mul(v, 3);
            std::uint8_t w = si[x];
            std::uint32_t d = (std::uint32_t(Mul(w, 14)) << 24) | (std::uint32_t(Mul(w, 9)) << 16) |
                              (std::uint32_t(Mul(w, 13)) << 8) | Mul(w, 11);
            // Rows 1 to 3 contribute the same column rotated right by one byte per row, so
            // te[1][0] is 0xa5c66363. A round then costs four lookups per column.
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

// Big-endian words (a plain load and a byte swap on little-endian machines).
inline std::uint32_t Load(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    return v;
}

inline void Store(std::uint32_t v, std::uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

// Row r of column c comes from column c + shift(r) (ShiftRows).
constexpr int Shift(int nb, int row) { return row == 0 ? 0 : row == 1 ? 1 : nb == 8 ? row + 1 : row; }

bool ValidSize(std::size_t n) { return n == 16 || n == 24 || n == 32; }

/* THE PORTABLE PATH */

// The rounds of the 192- and 256-bit blocks over the block width NB (in words;
// 128-bit blocks have their own, fully unrolled, below); NB is a template argument so
// that the column indices fold into constants and the state stays in
// registers. Rounds go in pairs, from one state array to the other and back,
// so no round copies the state.
template <int NB, bool Inverse>
struct TableRounds {
    // Inverse ShiftRows: row r of column c comes from column c - shift(r).
    static constexpr int s1 = Inverse ? NB - Shift(NB, 1) : Shift(NB, 1);
    // NB - shift stands for minus shift and keeps the index non-negative before the modulo. With
    // NB = 8 the row 2 shift of 3 becomes 5, so column 0 reads column 5, which is -3 modulo 8.
    static constexpr int s2 = Inverse ? NB - Shift(NB, 2) : Shift(NB, 2);
    static constexpr int s3 = Inverse ? NB - Shift(NB, 3) : Shift(NB, 3);

    // One inner round: the lookups cover SubBytes, ShiftRows and MixColumns, then the round key is
    // added. out must not overlap in, since each new column reads four columns of the old state.
    static void Round(const Tables& t, const std::uint32_t* in, std::uint32_t* out, const std::uint32_t* rk)
    {
        const auto& m = Inverse ? t.td : t.te;
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c)
            out[c] = m[0][in[c] >> 24] ^ m[1][(in[(c + s1) % NB] >> 16) & 255] ^ m[2][(in[(c + s2) % NB] >> 8) & 255] ^
                     m[3][in[(c + s3) % NB] & 255] ^ rk[c];
    }

    static void Last(const Tables& t, const std::uint32_t* in, std::uint32_t* out, const std::uint32_t* rk)
    {
        const auto& box = Inverse ? t.si : t.s;
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c)
            out[c] = ((std::uint32_t(box[in[c] >> 24]) << 24) | (std::uint32_t(box[(in[(c + s1) % NB] >> 16) & 255]) << 16) |
                      (std::uint32_t(box[(in[(c + s2) % NB] >> 8) & 255]) << 8) | box[in[(c + s3) % NB] & 255]) ^
                     rk[c];
    }

    // state: NB words, the round key of round 0 not yet added; the result replaces it.
    static void Run(const Tables& t, const std::uint32_t* keys, int nr, std::uint32_t* state)
    {
        std::uint32_t a[NB], b[NB];
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c) a[c] = state[c] ^ keys[c];
        const std::uint32_t* rk = keys + NB;
        int r = 1;
        // rk moves with r, two round keys per pass. With nr = 14 the loop runs six times for
        // rounds 1 to 12; round 13 then goes from a to b, and round 14 ends in state.
        for (; r + 1 < nr; r += 2, rk += 2 * NB) {
            Round(t, a, b, rk);
            Round(t, b, a, rk + NB);
        }
        if (r < nr) {  // an odd number of inner rounds: one more, then the last from b
            Round(t, a, b, rk);
            Last(t, b, state, rk + NB);
        } else {
            Last(t, a, state, rk);
        }
    }

    static void Block(const std::uint32_t* keys, int nr, const std::uint8_t* in, std::uint8_t* out)
    {
        std::uint32_t s[NB];
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c) s[c] = Load(in + 4 * c);
        Run(T(), keys, nr, s);
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c) Store(s[c], out + 4 * c);
    }
};

// Byte i of a word (0: the lowest), as an index.
template <int I>
inline std::size_t Byte(std::uint32_t w)
{
    return static_cast<std::uint8_t>(w >> (8 * I));
}

// 128-bit blocks: the four state words stay in locals and the round count is a
// template argument, so every round is unrolled with its key words at fixed
// offsets and nothing in the loop branches on the size.
template <int NR, bool Inverse>
struct Rounds128 {
    // Column c's rows 1-3 come from columns c+1, c+2, c+3 (ShiftRows) or c+3, c+2, c+1 (its inverse).
    static constexpr int s1 = Inverse ? 3 : 1;
    static constexpr int s3 = Inverse ? 1 : 3;

    static inline __attribute__((always_inline)) void Run(const Tables& t, const std::uint32_t* __restrict rk,
                                                          std::uint32_t& x0, std::uint32_t& x1, std::uint32_t& x2,
                                                          std::uint32_t& x3)
    {
        // One base register for the four tables (they lie one after the other) and one for the S-box.
        const std::uint32_t* m = Inverse ? t.td[0] : t.te[0];
        const std::uint8_t* box = Inverse ? t.si : t.s;
        std::uint32_t s[4] = {x0 ^ rk[0], x1 ^ rk[1], x2 ^ rk[2], x3 ^ rk[3]};
#pragma GCC unroll 16
        for (int r = 1; r < NR; ++r) {
            const std::uint32_t* k = rk + 4 * r;
            // The new columns are all made before any old one is replaced, as each reads bytes
            // from all four. The offsets 256, 512 and 768 from m reach the tables for rows 1, 2
            // and 3.
            std::uint32_t n[4];
#pragma GCC unroll 4
            for (int c = 0; c < 4; ++c)
                n[c] = (m[Byte<3>(s[c])] ^ m[256 + Byte<2>(s[(c + s1) & 3])]) ^
                       (m[512 + Byte<1>(s[(c + 2) & 3])] ^ m[768 + Byte<0>(s[(c + s3) & 3])]) ^ k[c];
#pragma GCC unroll 4
            for (int c = 0; c < 4; ++c) s[c] = n[c];
        }
        const std::uint32_t* k = rk + 4 * NR;
        std::uint32_t o[4];
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c)
            o[c] = ((std::uint32_t(box[Byte<3>(s[c])]) << 24) | (std::uint32_t(box[Byte<2>(s[(c + s1) & 3])]) << 16) |
                    (std::uint32_t(box[Byte<1>(s[(c + 2) & 3])]) << 8) | box[Byte<0>(s[(c + s3) & 3])]) ^
                   k[c];
        x0 = o[0];
        x1 = o[1];
        x2 = o[2];
        x3 = o[3];
    }

    // The locals serve as both chain and state: the cipher words of one block stay in c0 to c3 and
    // are XORed with the next plain block.
    static void CbcEncrypt(const std::uint32_t* ek, std::uint8_t* data, std::size_t blocks, const std::uint8_t* iv)
    {
        const Tables& t = T();
        std::uint32_t c0 = Load(iv), c1 = Load(iv + 4), c2 = Load(iv + 8), c3 = Load(iv + 12);
        for (std::uint8_t* const end = data + 16 * blocks; data != end; data += 16) {
            c0 ^= Load(data);
            c1 ^= Load(data + 4);
            c2 ^= Load(data + 8);
            c3 ^= Load(data + 12);
            Run(t, ek, c0, c1, c2, c3);
            Store(c0, data);
            Store(c1, data + 4);
            Store(c2, data + 8);
            Store(c3, data + 12);
        }
    }

    static void CbcDecrypt(const std::uint32_t* dk, std::uint8_t* data, std::size_t blocks, const std::uint8_t* iv)
    {
        const Tables& t = T();
        std::uint32_t c0 = Load(iv), c1 = Load(iv + 4), c2 = Load(iv + 8), c3 = Load(iv + 12);
        for (std::uint8_t* const end = data + 16 * blocks; data != end; data += 16) {
            // The cipher words are kept before the stores below overwrite them in place; they
            // become the chain for the next block.
            const std::uint32_t n0 = Load(data), n1 = Load(data + 4), n2 = Load(data + 8), n3 = Load(data + 12);
            std::uint32_t x0 = n0, x1 = n1, x2 = n2, x3 = n3;
            Run(t, dk, x0, x1, x2, x3);
            Store(x0 ^ c0, data);
            Store(x1 ^ c1, data + 4);
            Store(x2 ^ c2, data + 8);
            Store(x3 ^ c3, data + 12);
            c0 = n0;
            c1 = n1;
            c2 = n2;
            c3 = n3;
        }
    }

    static void Block(const std::uint32_t* keys, const std::uint8_t* in, std::uint8_t* out)
    {
        std::uint32_t x0 = Load(in), x1 = Load(in + 4), x2 = Load(in + 8), x3 = Load(in + 12);
        Run(T(), keys, x0, x1, x2, x3);
        Store(x0, out);
        Store(x1, out + 4);
        Store(x2, out + 8);
        Store(x3, out + 12);
    }
};

// The 128-bit block operations for the round count: 10, 12 or 14 (key of 16, 24 or 32 bytes).
template <bool Inverse>
struct Portable128 {
    using Cbc = void (*)(const std::uint32_t*, std::uint8_t*, std::size_t, const std::uint8_t*);
    using OneBlock = void (*)(const std::uint32_t*, const std::uint8_t*, std::uint8_t*);

    template <int NR>
    static Cbc CbcOf()
    {
        if constexpr (Inverse) return Rounds128<NR, true>::CbcDecrypt;
        else return Rounds128<NR, false>::CbcEncrypt;
    }

    // The choice is made once per call, so the block loop itself runs with a fixed round count.
    // Whatever is not 10 or 12 is taken as 14, the one other count the constructor yields for
    // 128-bit blocks.
    static Cbc CbcFor(int nr) { return nr == 10 ? CbcOf<10>() : nr == 12 ? CbcOf<12>() : CbcOf<14>(); }

    static OneBlock BlockFor(int nr)
    {
        if (nr == 10) return Rounds128<10, Inverse>::Block;
        if (nr == 12) return Rounds128<12, Inverse>::Block;
        return Rounds128<14, Inverse>::Block;
    }
};

template <int NB>
void TableCbcEncrypt(const std::uint32_t* ek, int nr, std::uint8_t* data, std::size_t blocks, const std::uint8_t* iv)
{
    const Tables& t = T();
    std::uint32_t chain[NB];
    for (int c = 0; c < NB; ++c) chain[c] = Load(iv + 4 * c);
    for (std::size_t i = 0; i < blocks; ++i, data += 4 * NB) {
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c) chain[c] ^= Load(data + 4 * c);
        TableRounds<NB, false>::Run(t, ek, nr, chain);
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c) Store(chain[c], data + 4 * c);
    }
}

template <int NB>
void TableCbcDecrypt(const std::uint32_t* dk, int nr, std::uint8_t* data, std::size_t blocks, const std::uint8_t* iv)
{
    const Tables& t = T();
    std::uint32_t chain[NB], s[NB];
    for (int c = 0; c < NB; ++c) chain[c] = Load(iv + 4 * c);
    for (std::size_t i = 0; i < blocks; ++i, data += 4 * NB) {
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c) s[c] = Load(data + 4 * c);
        std::uint32_t next[NB];
        std::copy(s, s + NB, next);
        TableRounds<NB, true>::Run(t, dk, nr, s);
#pragma GCC unroll 8
        for (int c = 0; c < NB; ++c) Store(s[c] ^ chain[c], data + 4 * c);
        std::copy(next, next + NB, chain);
    }
}

/* THE AES-INSTRUCTION PATH */

#ifdef TN_RIJNDAEL_AESNI
#define TN_AESNI __attribute__((target("aes,sse4.1")))

// Round keys are addressed in 16-byte units: a 128-bit block uses one per round, a 256-bit block
// two. Functions marked TN_AESNI may contain AES and SSE4.1 instructions whatever the rest of the
// build targets, so they must run only where CpuHasAesInstructions is true.
TN_AESNI inline __m128i Key(const std::uint8_t* keys, int index)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys) + index);
}

TN_AESNI inline __m128i LoadBlock(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
TN_AESNI inline void StoreBlock(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// 128-bit blocks: AES itself.
TN_AESNI inline __m128i Encrypt128(const std::uint8_t* ek, int nr, __m128i x)
{
    x = _mm_xor_si128(x, Key(ek, 0));
    for (int r = 1; r < nr; ++r) x = _mm_aesenc_si128(x, Key(ek, r));
    return _mm_aesenclast_si128(x, Key(ek, nr));
}

// AESDEC applies InvMixColumns before it adds the round key, so the inner round keys must have
// gone through InvMixColumns already. dk is built that way; the encryption keys merely reversed
// would give wrong text.
TN_AESNI inline __m128i Decrypt128(const std::uint8_t* dk, int nr, __m128i x)
{
    x = _mm_xor_si128(x, Key(dk, 0));
    for (int r = 1; r < nr; ++r) x = _mm_aesdec_si128(x, Key(dk, r));
    return _mm_aesdeclast_si128(x, Key(dk, nr));
}

TN_AESNI void NiCbcEncrypt128(const std::uint8_t* ek, int nr, std::uint8_t* data, std::size_t blocks,
                             const std::uint8_t* iv)
{
    __m128i chain = LoadBlock(iv);
    for (std::size_t i = 0; i < blocks; ++i, data += 16) {
        chain = Encrypt128(ek, nr, _mm_xor_si128(chain, LoadBlock(data)));
        StoreBlock(data, chain);
    }
}

// Decryption has no chain through the cipher: four blocks at a time keep the unit busy.
TN_AESNI void NiCbcDecrypt128(const std::uint8_t* dk, int nr, std::uint8_t* data, std::size_t blocks,
                             const std::uint8_t* iv)
{
    __m128i chain = LoadBlock(iv);
    std::size_t i = 0;
    // All four cipher blocks are loaded before any store, since each is the chain of its successor
    // and the text is replaced in place. Of 6 blocks this loop takes 4, and the next loop takes
    // the other 2, starting with c3 as the chain.
    for (; i + 4 <= blocks; i += 4, data += 64) {
        const __m128i c0 = LoadBlock(data), c1 = LoadBlock(data + 16), c2 = LoadBlock(data + 32),
                      c3 = LoadBlock(data + 48);
        const __m128i k0 = Key(dk, 0);
        __m128i x0 = _mm_xor_si128(c0, k0), x1 = _mm_xor_si128(c1, k0), x2 = _mm_xor_si128(c2, k0),
                x3 = _mm_xor_si128(c3, k0);
        for (int r = 1; r < nr; ++r) {
            const __m128i k = Key(dk, r);
            x0 = _mm_aesdec_si128(x0, k);
            x1 = _mm_aesdec_si128(x1, k);
            x2 = _mm_aesdec_si128(x2, k);
            x3 = _mm_aesdec_si128(x3, k);
        }
        const __m128i k = Key(dk, nr);
        StoreBlock(data, _mm_xor_si128(_mm_aesdeclast_si128(x0, k), chain));
        StoreBlock(data + 16, _mm_xor_si128(_mm_aesdeclast_si128(x1, k), c0));
        StoreBlock(data + 32, _mm_xor_si128(_mm_aesdeclast_si128(x2, k), c1));
        StoreBlock(data + 48, _mm_xor_si128(_mm_aesdeclast_si128(x3, k), c2));
        chain = c3;
    }
    for (; i < blocks; ++i, data += 16) {
        const __m128i c = LoadBlock(data);
        StoreBlock(data, _mm_xor_si128(Decrypt128(dk, nr, c), chain));
        chain = c;
    }
}

// 256-bit blocks as two AES states: a holds columns 0-3, b columns 4-7. AESENC
// shifts the rows of each half by 0, 1, 2, 3 columns; Rijndael shifts the rows
// of the whole block by 0, 1, 3, 4. Before each round the bytes that Rijndael's
// shift brings from the other half are blended in, then both halves are
// shuffled so that AESENC's own shift puts every byte where Rijndael's would;
// SubBytes works byte by byte and MixColumns column by column, so the rest of
// the round is AES's. Decryption does the same for the inverse shift.
struct WideMasks {
    __m128i blend;    // bytes taken from the other half
    __m128i shuffle;  // then, for each byte of the half, the byte it is taken from
};

TN_AESNI inline WideMasks EncryptMasks()
{
    // Byte i is row i % 4 of column i / 4, and -1 takes the byte from the other half. Column 3
    // needs row 1 of column 4, which is byte 1 of the other half, so entry 1 is set. Row 2 of
    // column 0 comes from column 3, byte 14: the shuffle moves it to byte 10, and AESENC's shift
    // by two columns brings it to column 0.
    return {_mm_setr_epi8(0, -1, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, 0, -1),
            _mm_setr_epi8(0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 2, 3)};
}

TN_AESNI inline WideMasks DecryptMasks()
{
    // Here the rows come from lower columns. Row 1 of column 0 needs column 7, byte 13 of the
    // other half, so entry 13 is set. Row 2 of column 3 needs column 0, byte 2: the shuffle puts
    // it at byte 6, and AESDEC moves it two columns on to column 3.
    return {_mm_setr_epi8(0, 0, 0, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, -1, -1, -1),
            _mm_setr_epi8(0, 1, 14, 15, 4, 5, 2, 3, 8, 9, 6, 7, 12, 13, 10, 11)};
}

template <bool Inverse>
TN_AESNI inline void Wide(const std::uint8_t* keys, int nr, const WideMasks& m, __m128i& a, __m128i& b)
{
    a = _mm_xor_si128(a, Key(keys, 0));
    b = _mm_xor_si128(b, Key(keys, 1));
    for (int r = 1; r <= nr; ++r) {
        // ta and tb are both formed from the old halves before a or b changes. Swapping the blend
        // operands lets the second half use the same masks, because the shifts wrap around the
        // eight columns alike for both halves.
        const __m128i ta = _mm_shuffle_epi8(_mm_blendv_epi8(a, b, m.blend), m.shuffle);
        const __m128i tb = _mm_shuffle_epi8(_mm_blendv_epi8(b, a, m.blend), m.shuffle);
        // A 256-bit block has 14 rounds, so the last pair of keys is 28 and 29, the end of the 480
        // schedule bytes.
        const __m128i ka = Key(keys, 2 * r), kb = Key(keys, 2 * r + 1);
        if (r < nr) {
            a = Inverse ? _mm_aesdec_si128(ta, ka) : _mm_aesenc_si128(ta, ka);
            b = Inverse ? _mm_aesdec_si128(tb, kb) : _mm_aesenc_si128(tb, kb);
        } else {
            a = Inverse ? _mm_aesdeclast_si128(ta, ka) : _mm_aesenclast_si128(ta, ka);
            b = Inverse ? _mm_aesdeclast_si128(tb, kb) : _mm_aesenclast_si128(tb, kb);
        }
    }
}

TN_AESNI void NiCbcEncrypt256(const std::uint8_t* ek, int nr, std::uint8_t* data, std::size_t blocks,
                             const std::uint8_t* iv)
{
    const WideMasks m = EncryptMasks();
    __m128i a = LoadBlock(iv), b = LoadBlock(iv + 16);
    for (std::size_t i = 0; i < blocks; ++i, data += 32) {
        a = _mm_xor_si128(a, LoadBlock(data));
        b = _mm_xor_si128(b, LoadBlock(data + 16));
        Wide<false>(ek, nr, m, a, b);
        StoreBlock(data, a);
        StoreBlock(data + 16, b);
    }
}

TN_AESNI void NiCbcDecrypt256(const std::uint8_t* dk, int nr, std::uint8_t* data, std::size_t blocks,
                             const std::uint8_t* iv)
{
    const WideMasks m = DecryptMasks();
    __m128i chainA = LoadBlock(iv), chainB = LoadBlock(iv + 16);
    for (std::size_t i = 0; i < blocks; ++i, data += 32) {
        const __m128i ca = LoadBlock(data), cb = LoadBlock(data + 16);
        __m128i a = ca, b = cb;
        Wide<true>(dk, nr, m, a, b);
        StoreBlock(data, _mm_xor_si128(a, chainA));
        StoreBlock(data + 16, _mm_xor_si128(b, chainB));
        chainA = ca;
        chainB = cb;
    }
}

// One block without chaining: CBC over one block with a zero IV.
void NiBlock(bool encrypt, int nb, const std::uint8_t* keys, int nr, const std::uint8_t* in, std::uint8_t* out)
{
    alignas(16) std::uint8_t block[32];
    static constexpr std::uint8_t kZero[32] = {};
    const std::size_t size = static_cast<std::size_t>(nb) * 4;
    // The CBC functions write in place, so the work is done in a local copy and in stays unchanged
    // unless it is also out. nb is 4 or 8 here, as the constructor keeps 192-bit blocks off this
    // path.
    std::memcpy(block, in, size);
    if (nb == 4) (encrypt ? NiCbcEncrypt128 : NiCbcDecrypt128)(keys, nr, block, 1, kZero);
    else (encrypt ? NiCbcEncrypt256 : NiCbcDecrypt256)(keys, nr, block, 1, kZero);
    std::memcpy(out, block, size);
}

#undef TN_AESNI
#endif  // TN_RIJNDAEL_AESNI

}  // namespace

bool Rijndael::CpuHasAesInstructions()
{
#ifdef TN_RIJNDAEL_AESNI
    // The processor is asked once and the answer kept. SSE4.1 is required along with AES because
    // the 256-bit path uses its byte blend; it also implies the SSSE3 byte shuffle.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    }();
    return has;
#else
    return false;
#endif
}

Rijndael::Rijndael(ByteView key, std::size_t blockSize, Path path)
{
    if (!ValidSize(key.size())) throw CryptoError("Rijndael needs a key of 16, 24 or 32 bytes");
    if (!ValidSize(blockSize)) throw CryptoError("Rijndael needs a block of 16, 24 or 32 bytes");
    const Tables& t = T();
    const int nk = static_cast<int>(key.size() / 4);
    nb_ = static_cast<int>(blockSize / 4);
    // The larger of block and key sets the rounds: a 16-byte key and block give 10, a 16-byte key
    // with a 32-byte block gives 14. The longest schedule is 8 * (14 + 1) = 120 words, exactly
    // what ek_ and dk_ hold.
    nr_ = std::max(nb_, nk) + 6;
    // A 192-bit block does not split into whole 128-bit AES states, so it stays on the tables even
    // when the fastest path is asked for.
    aesInstructions_ = path == Path::Fastest && nb_ != 6 && CpuHasAesInstructions();
    const int total = nb_ * (nr_ + 1);
    std::copy(key.begin(), key.end(), key_.begin());
    keySize_ = key.size();
    for (int i = 0; i < nk; ++i) ek_[i] = Load(key.data() + 4 * i);
    std::uint8_t rcon = 1;
    auto subWord = [&](std::uint32_t w) {
        return (std::uint32_t(t.s[w >> 24]) << 24) | (std::uint32_t(t.s[(w >> 16) & 255]) << 16) |
               (std::uint32_t(t.s[(w >> 8) & 255]) << 8) | t.s[w & 255];
    };
    // Each new word is the word nk places back XORed with its predecessor. At multiples of nk the
    // predecessor is first rotated, substituted and given the round constant; 32-byte keys also
    // substitute it halfway, at i % 8 = 4.
    for (int i = nk; i < total; ++i) {
        std::uint32_t w = ek_[i - 1];
        if (i % nk == 0) {
            w = subWord((w << 8) | (w >> 24)) ^ (std::uint32_t(rcon) << 24);
            // Doubling in the field matters after the eighth constant, where 0x80 goes to 0x1b. A
            // 16-byte key with 32-byte blocks uses 29 constants, for i = 4, 8 and so on to 116.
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
            // The td tables begin with the inverse S-box, so feeding them S-box output cancels the
            // substitution and leaves InvMixColumns alone. The first and last round keys stay as
            // they are, because no InvMixColumns is applied next to them.
            if (r > 0 && r < nr_)
                w = t.td[0][t.s[w >> 24]] ^ t.td[1][t.s[(w >> 16) & 255]] ^ t.td[2][t.s[(w >> 8) & 255]] ^
                    t.td[3][t.s[w & 255]];
            dk_[r * nb_ + c] = w;
        }
    // The AES instructions take a block as bytes in memory order, so each word is stored with its
    // top byte first.
    for (int i = 0; i < total; ++i) {
        Store(ek_[i], ekBytes_.data() + 4 * i);
        Store(dk_[i], dkBytes_.data() + 4 * i);
    }
}

void Rijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
#ifdef TN_RIJNDAEL_AESNI
    if (aesInstructions_) return NiBlock(true, nb_, ekBytes_.data(), nr_, in, out);
#endif
    switch (nb_) {
    case 4: Portable128<false>::BlockFor(nr_)(ek_.data(), in, out); break;
    case 6: TableRounds<6, false>::Block(ek_.data(), nr_, in, out); break;
    default: TableRounds<8, false>::Block(ek_.data(), nr_, in, out); break;
    }
}

void Rijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
#ifdef TN_RIJNDAEL_AESNI
    if (aesInstructions_) return NiBlock(false, nb_, dkBytes_.data(), nr_, in, out);
#endif
    switch (nb_) {
    case 4: Portable128<true>::BlockFor(nr_)(dk_.data(), in, out); break;
    case 6: TableRounds<6, true>::Block(dk_.data(), nr_, in, out); break;
    default: TableRounds<8, true>::Block(dk_.data(), nr_, in, out); break;
    }
}

const Rijndael& Rijndael::ForKey(ByteView key, std::size_t blockSize)
{
    thread_local std::optional<Rijndael> last;
    // A change of key or block size rebuilds the single cached cipher, so two keys used in turn
    // expand their schedules on each call. If the constructor throws, the optional is left empty
    // and the next call builds anew.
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
    // Both checks throw before a byte of data is changed. An empty text passes them and returns
    // before its pointer is used.
    if (iv.size() != b) throw CryptoError("Rijndael needs an IV of one block");
    if (data.size() % b != 0) throw CryptoError("bad length: the text is not a whole number of blocks");
    const std::size_t blocks = data.size() / b;
    if (blocks == 0) return;
#ifdef TN_RIJNDAEL_AESNI
    if (aesInstructions_)
        return (nb_ == 4 ? NiCbcEncrypt128 : NiCbcEncrypt256)(ekBytes_.data(), nr_, data.data(), blocks, iv.data());
#endif
    switch (nb_) {
    case 4: Portable128<false>::CbcFor(nr_)(ek_.data(), data.data(), blocks, iv.data()); break;
    case 6: TableCbcEncrypt<6>(ek_.data(), nr_, data.data(), blocks, iv.data()); break;
    default: TableCbcEncrypt<8>(ek_.data(), nr_, data.data(), blocks, iv.data()); break;
    }
}

void Rijndael::DecryptBlocks(std::span<std::uint8_t> data, ByteView iv) const
{
    const std::size_t b = BlockSize();
    if (iv.size() != b) throw CryptoError("Rijndael needs an IV of one block");
    if (data.size() % b != 0) throw CryptoError("bad length: the cipher text is not a whole number of blocks");
    const std::size_t blocks = data.size() / b;
    if (blocks == 0) return;
#ifdef TN_RIJNDAEL_AESNI
    if (aesInstructions_)
        return (nb_ == 4 ? NiCbcDecrypt128 : NiCbcDecrypt256)(dkBytes_.data(), nr_, data.data(), blocks, iv.data());
#endif
    switch (nb_) {
    case 4: Portable128<true>::CbcFor(nr_)(dk_.data(), data.data(), blocks, iv.data()); break;
    case 6: TableCbcDecrypt<6>(dk_.data(), nr_, data.data(), blocks, iv.data()); break;
    default: TableCbcDecrypt<8>(dk_.data(), nr_, data.data(), blocks, iv.data()); break;
    }
}

Bytes RijndaelCbcEncrypt(ByteView plain, ByteView key, ByteView iv)
{
    const Rijndael& cipher = Rijndael::ForKey(key, iv.size());
    // PKCS7 adds at least one byte, so a text that fills its blocks grows by a whole one: 32 bytes
    // with a 16-byte IV become 48. The IV is not part of the output, so the caller must keep it
    // for decryption.
    Bytes out(Pkcs7PaddedSize(plain.size(), iv.size()));
    std::copy(plain.begin(), plain.end(), out.begin());
    Pkcs7Pad(out, plain.size());
    cipher.EncryptBlocks(out, iv);
    return out;
}

Bytes RijndaelCbcDecrypt(ByteView input, ByteView key, ByteView iv)
{
    // ForKey comes first because it rejects an IV of bad length, zero included; the modulo below
    // would otherwise divide by zero.
    const Rijndael& cipher = Rijndael::ForKey(key, iv.size());
    if (input.empty() || input.size() % iv.size() != 0)
        throw CryptoError("bad length: the cipher text is not a whole number of blocks");
    Bytes out(input.begin(), input.end());
    cipher.DecryptBlocks(out, iv);
    out.resize(Pkcs7PlainSize(out, iv.size()));
    return out;
}

}  // namespace engine::crypto
