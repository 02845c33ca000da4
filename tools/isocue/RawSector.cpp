/*
 * Builds raw CD sectors around user data: sync pattern, address, mode, checksum and error
 * correction codes. MakeRawSector fills the parts in order of dependence, since each code covers
 * bytes written before it. The checksum and correction loops share lookup tables built on first
 * use.
 */
#include "RawSector.h"

#include <cstring>

namespace KOLVO {

namespace {

struct Tables {
    uint32_t edc[256];
    uint8_t forward[256];
    uint8_t backward[256];

    Tables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value >> 1) ^ ((value & 1) ? 0xD8018001u : 0u);
            edc[i] = value;
            // Multiplication by the field's generator, and its inverse.
            uint32_t doubled = (i << 1) ^ ((i & 0x80) ? 0x11Du : 0u);
            forward[i] = uint8_t(doubled);
            // This undoes x ^ 2x, not the doubling alone: for i = 1 doubled is 2, so backward[3]
            // is 1.
            backward[i ^ doubled] = uint8_t(i);
        }
    }
};

const Tables& Lookup()
{
    static const Tables tables;
    return tables;
}

// One of the two Reed-Solomon product codes over the header and data.
void ComputeEcc(const uint8_t* source, uint32_t majorCount, uint32_t minorCount, uint32_t majorMultiplier,
    uint32_t minorIncrement, uint8_t* destination)
{
    const Tables& tables = Lookup();
    uint32_t size = majorCount * minorCount;
    for (uint32_t major = 0; major < majorCount; ++major) {
        uint32_t index = (major >> 1) * majorMultiplier + (major & 1);
        uint8_t a = 0, b = 0;
        for (uint32_t minor = 0; minor < minorCount; ++minor) {
            uint8_t value = source[index];
            index += minorIncrement;
            // One subtraction is enough, because the increments used, 86 and 88, are smaller than
            // size.
            if (index >= size)
                index -= size;
            a ^= value;
            b ^= value;
            a = tables.forward[a];
        }
        // The two parity bytes are chosen so that the XOR of all data bytes and both of them is
        // zero.
        a = tables.backward[tables.forward[a] ^ b];
        destination[major] = a;
        destination[major + majorCount] = uint8_t(a ^ b);
    }
}

uint8_t Bcd(uint32_t value)
{
    // Each decimal digit takes four bits, so 59 becomes 0x59; the value must stay below 100.
    return uint8_t((value / 10) << 4 | (value % 10));
}

void PutLittle32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

} // namespace

uint32_t SectorEdc(const uint8_t* bytes, uint32_t count)
{
    const Tables& tables = Lookup();
    uint32_t edc = 0;
    for (uint32_t i = 0; i < count; ++i)
        edc = (edc >> 8) ^ tables.edc[(edc ^ bytes[i]) & 0xFF];
    return edc;
}

void MakeRawSector(RawSectorMode mode, uint32_t sector, const uint8_t* data, uint8_t* raw)
{
    std::memset(raw, 0, kRawSectorSize);
    std::memset(raw + 1, 0xFF, 10);
    // The address counts the two-second lead-in before sector 0.
    uint32_t address = sector + 150;
    // Minutes, seconds and frames at 75 a second: sector 0 gives 00:02:00, and sector 4350 gives
    // 01:00:00.
    raw[12] = Bcd(address / (75 * 60));
    raw[13] = Bcd(address / 75 % 60);
    raw[14] = Bcd(address % 75);
    if (mode == RawSectorMode::Mode1) {
        raw[15] = 1;
        std::memcpy(raw + 16, data, kCookedSectorSize);
        PutLittle32(raw + 2064, SectorEdc(raw, 2064));
        // The first code must come before the second: it writes 172 bytes at 2076, and the second
        // reads 2236 bytes from 12, up to 2248, which includes them.
        ComputeEcc(raw + 12, 86, 24, 2, 86, raw + 2076);
        ComputeEcc(raw + 12, 52, 43, 86, 88, raw + 2248);
        return;
    }
    raw[15] = 2;
    // Subheader, twice: file 0, channel 0, a data sector, no coding.
    const uint8_t subheader[4] = { 0, 0, 0x08, 0 };
    std::memcpy(raw + 16, subheader, 4);
    std::memcpy(raw + 20, subheader, 4);
    std::memcpy(raw + 24, data, kCookedSectorSize);
    // The checksum starts at the subheader here, leaving out sync and header, and must be in place
    // before the codes that cover it.
    PutLittle32(raw + 2072, SectorEdc(raw + 16, 2056));
    // Form 1 computes its correction codes as if the header were zero.
    uint8_t header[4];
    std::memcpy(header, raw + 12, 4);
    std::memset(raw + 12, 0, 4);
    ComputeEcc(raw + 12, 86, 24, 2, 86, raw + 2076);
    ComputeEcc(raw + 12, 52, 43, 86, 88, raw + 2248);
    // The real address and mode go back only after both codes are done.
    std::memcpy(raw + 12, header, 4);
}

} // namespace KOLVO
