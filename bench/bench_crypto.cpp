// Throughput of the string cipher's block ciphers in CBC over whole blocks, in
// place: our Rijndael at 256- and 128-bit blocks on its fastest path (AES
// instructions where the processor has them) and on its portable path, and
// AES-256 through OpenSSL, at 1 KiB and 1 MiB.
//
// OpenSSL picks its own path from the processor; to compare the portable paths
// switch its AES instructions off for a run:
//   OPENSSL_ia32cap="~0x200000000000000" build/default/bench/bench_crypto
// (bit 57: AES-NI; its SSSE3 path stays on). The whole-text functions (with
// padding and a new buffer) are measured at 1 KiB beside them.

#include <benchmark/benchmark.h>

#include "Statistics.h"

#include "engine/crypto/Aes.h"
#include "engine/crypto/Rijndael.h"

using namespace engine::crypto;

namespace {

Bytes Filled(std::size_t n, std::uint8_t seed)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(seed + i * 31);
    return out;
}

template <bool Decrypt>
void RijndaelBlocks(benchmark::State& state, std::size_t blockSize, Rijndael::Path path)
{
    const Rijndael cipher(Filled(32, 2), blockSize, path);
    if (path == Rijndael::Path::Fastest && !cipher.UsesAesInstructions()) state.SetLabel("no AES instructions");
    Bytes data = Filled(static_cast<std::size_t>(state.range(0)), 1), iv = Filled(blockSize, 3);
    for (auto _ : state) {
        if constexpr (Decrypt) cipher.DecryptBlocks(data, iv);
        else cipher.EncryptBlocks(data, iv);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Rijndael256Blocks(benchmark::State& s) { RijndaelBlocks<false>(s, 32, Rijndael::Path::Fastest); }
void Rijndael256BlocksPortable(benchmark::State& s) { RijndaelBlocks<false>(s, 32, Rijndael::Path::Portable); }
void Rijndael256BlocksDecrypt(benchmark::State& s) { RijndaelBlocks<true>(s, 32, Rijndael::Path::Fastest); }
void Rijndael256BlocksDecryptPortable(benchmark::State& s) { RijndaelBlocks<true>(s, 32, Rijndael::Path::Portable); }
void Rijndael128Blocks(benchmark::State& s) { RijndaelBlocks<false>(s, 16, Rijndael::Path::Fastest); }
void Rijndael128BlocksPortable(benchmark::State& s) { RijndaelBlocks<false>(s, 16, Rijndael::Path::Portable); }

template <bool Decrypt>
void OpenSslAes256Blocks(benchmark::State& state)
{
    AesCbc cipher(Filled(32, 2));
    Bytes data = Filled(static_cast<std::size_t>(state.range(0)), 1), iv = Filled(16, 3);
    for (auto _ : state) {
        if constexpr (Decrypt) cipher.DecryptBlocks(data, iv);
        else cipher.EncryptBlocks(data, iv);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
void OpenSslAes256(benchmark::State& s) { OpenSslAes256Blocks<false>(s); }
void OpenSslAes256Decrypt(benchmark::State& s) { OpenSslAes256Blocks<true>(s); }

// The whole-text functions: padding, a new buffer, the thread's cipher for the key.
void RijndaelCbcEncryptText(benchmark::State& state)
{
    Bytes plain = Filled(static_cast<std::size_t>(state.range(0)), 1), key = Filled(32, 2), iv = Filled(32, 3);
    for (auto _ : state) benchmark::DoNotOptimize(RijndaelCbcEncrypt(plain, key, iv));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void AesCbcEncryptText(benchmark::State& state)
{
    Bytes plain = Filled(static_cast<std::size_t>(state.range(0)), 1), key = Filled(32, 2), iv = Filled(16, 3);
    for (auto _ : state) benchmark::DoNotOptimize(AesCbcEncrypt(plain, key, iv));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

#define TN_CIPHER_BENCH(name) BENCHMARK(name)->Arg(1 << 10)->Arg(1 << 20)->Apply(tn_bench::MinMax)
TN_CIPHER_BENCH(Rijndael256Blocks);
TN_CIPHER_BENCH(Rijndael256BlocksPortable);
TN_CIPHER_BENCH(Rijndael256BlocksDecrypt);
TN_CIPHER_BENCH(Rijndael256BlocksDecryptPortable);
TN_CIPHER_BENCH(Rijndael128Blocks);
TN_CIPHER_BENCH(Rijndael128BlocksPortable);
TN_CIPHER_BENCH(OpenSslAes256);
TN_CIPHER_BENCH(OpenSslAes256Decrypt);
BENCHMARK(RijndaelCbcEncryptText)->Arg(1 << 10)->Apply(tn_bench::MinMax);
BENCHMARK(AesCbcEncryptText)->Arg(1 << 10)->Apply(tn_bench::MinMax);

BENCHMARK_MAIN();
