#pragma once

#include <cstdint>

namespace KOLVO {

// The sector forms of a CD data track.
enum class RawSectorMode { Mode1, Mode2Form1 };

constexpr uint32_t kRawSectorSize = 2352;
constexpr uint32_t kCookedSectorSize = 2048;

// Writes the whole 2352-byte sector that carries 2048 bytes of data at a
// logical sector number: sync, header, (for mode 2 the form-1 subheader),
// data, error detection code and the two error correction codes, as a disc
// recorder lays them out.
void MakeRawSector(RawSectorMode mode, uint32_t sector, const uint8_t* data, uint8_t* raw);

// The error detection code over count bytes.
uint32_t SectorEdc(const uint8_t* bytes, uint32_t count);

} // namespace KOLVO
