// Throughput of the string cipher's block ciphers: our Rijndael at 256- and
// 128-bit blocks, and AES-256 through OpenSSL, in CBC with PKCS7, enciphering
// 1 KiB and 1 MiB texts.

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

void Rijndael256Blocks(benchmark::State& state)
{
    Bytes plain = Filled(static_cast<std::size_t>(state.range(0)), 1), key = Filled(32, 2), iv = Filled(32, 3);
    for (auto _ : state) benchmark::DoNotOptimize(RijndaelCbcEncrypt(plain, key, iv));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Rijndael128Blocks(benchmark::State& state)
{
    Bytes plain = Filled(static_cast<std::size_t>(state.range(0)), 1), key = Filled(32, 2), iv = Filled(16, 3);
    for (auto _ : state) benchmark::DoNotOptimize(RijndaelCbcEncrypt(plain, key, iv));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Rijndael256BlocksDecrypt(benchmark::State& state)
{
    Bytes plain = Filled(static_cast<std::size_t>(state.range(0)), 1), key = Filled(32, 2), iv = Filled(32, 3);
    Bytes cipher = RijndaelCbcEncrypt(plain, key, iv);
    for (auto _ : state) benchmark::DoNotOptimize(RijndaelCbcDecrypt(cipher, key, iv));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void OpenSslAes256(benchmark::State& state)
{
    Bytes plain = Filled(static_cast<std::size_t>(state.range(0)), 1), key = Filled(32, 2), iv = Filled(16, 3);
    for (auto _ : state) benchmark::DoNotOptimize(AesCbcEncrypt(plain, key, iv));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(Rijndael256Blocks)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(Rijndael256BlocksDecrypt)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(Rijndael128Blocks)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(OpenSslAes256)->Arg(1 << 10)->Arg(1 << 20);

BENCHMARK_MAIN();
