/*
 * Keeps a bitmap's pixels in one owned buffer and serves pixel queries, palette changes and buffer
 * exchanges from it. Allocate sets up the buffer together with m_info, and the two must change
 * together afterwards, because GetPixel finds its rows through m_info alone. Control bodies
 * register as users and are told of changes by InvalidateUsers. When the last reference goes,
 * FinalRelease takes the bitmap out of its factory's cache.
 */
#include "render/BaseBitmap.h"

#include "codecs/PixelFormat.h"
#include "render/BaseBitmapFactory.h"
#include "render/BaseControlBody.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace KOLVO {

BaseBitmap::BaseBitmap() = default;

BaseBitmap::~BaseBitmap() = default;

void BaseBitmap::FinalRelease()
{
    if (m_cache) {
        // The local reference keeps the factory alive until Forget has returned. Without Forget
        // the cache would go on offering a bitmap that is gone.
        RefPointer<BaseBitmapFactory> factory = std::move(m_cache);
        factory->Forget(this);
    }
    m_users.clear();
}

int64_t BaseBitmap::PaddedPitch(uint32_t format, uint32_t width)
{
    // Ten pixels of 24 bits are 240 bits, so 30 bytes, padded to 32. The 64-bit product cannot
    // overflow for large widths.
    int64_t bytes = (int64_t(BitsPerPixel(format)) * width + 7) / 8;
    return (bytes + 15) / 16 * 16;
}

bool BaseBitmap::Allocate(uint32_t flags, Size size, Size capacity, uint32_t format, const Colour& key)
{
    // Written as a negated test so that a NaN side is refused too. At the limit, 32-bit pixels
    // give a pitch of 65536 and a buffer of 2^30 bytes, which fit the types used below.
    if (!(capacity.width >= 1 && capacity.height >= 1 && capacity.width <= kMaxSide && capacity.height <= kMaxSide))
        return false;
    uint32_t bits = BitsPerPixel(format);
    if (bits == 0 || bits > 32)
        return false;
    auto width = uint32_t(std::ceil(capacity.width));
    auto height = uint32_t(std::ceil(capacity.height));
    int64_t pitch = PaddedPitch(format, width);
    auto bytes = size_t(pitch) * height;
    // The new buffer is obtained before any member changes, so a failure leaves the bitmap as it
    // was.
    PixelMemory buffer = PixelMemory::Zeroed(bytes);
    if (!buffer.Data())
        return false;
    m_buffer = std::move(buffer);
    // The capacity is rounded up to whole pixels, while m_info keeps the size as given. The caller
    // must pass a size that lies within the capacity.
    m_capacity = { float(width), float(height) };
    m_info.flags = flags;
    m_info.pixels = m_buffer.Data();
    m_info.width = size.width;
    m_info.height = size.height;
    m_info.pitch = int32_t(pitch);
    m_info.format = format;
    m_info.keyColour = key;
    m_info.palette.clear();
    if (IsPaletteFormat(format) && bits <= 8)
        m_info.palette.assign(size_t(1) << bits, PaletteEntry { 0, 0, 0, 1 });
    return true;
}

bool BaseBitmap::ExchangePixels(PixelMemory& memory, int32_t& pitch, uint32_t format)
{
    ObjectLock guard(*this);
    uint32_t bits = BitsPerPixel(format);
    if (!m_buffer.Data() || !memory.Data() || format != m_info.format || bits < 8 || IsPaletteFormat(format)
        || pitch <= 0)
        return false;
    auto rowBytes = size_t(m_capacity.width) * (bits / 8);
    auto rows = size_t(m_capacity.height);
    // A 100 by 50 capacity at 32 bits needs a pitch of at least 400; with a pitch of 512 the
    // memory must hold 25600 bytes. Dividing avoids an overflow of pitch times rows.
    if (size_t(pitch) < rowBytes || memory.Capacity() / size_t(pitch) < rows)
        return false;
    m_buffer.Swap(memory);
    std::swap(m_info.pitch, pitch);
    // Copies of the information taken before the exchange still point to the old memory, which now
    // belongs to the caller.
    m_info.pixels = m_buffer.Data();
    return true;
}

BitmapInfo BaseBitmap::GetInfo()
{
    ObjectLock guard(*this);
    return m_info;
}

bool BaseBitmap::Lock(uint32_t access)
{
    if (!access || (access & ~(kBitmapLockRead | kBitmapLockWrite)))
        return false;
    // All the requested rights must be granted by the flags: reading and writing together is
    // refused on a bitmap that is only readable. Nothing is held afterwards, so Unlock has nothing
    // to undo here.
    uint32_t allowed = m_info.flags & (kBitmapReadable | kBitmapWritable);
    return (access & allowed) == access;
}

void BaseBitmap::Unlock()
{
}

void BaseBitmap::InvalidateUsers()
{
    ObjectLock guard(*this);
    // Works on a copy, since a body may add or remove users while it handles the change.
    BasicArray<BaseControlBody*> users(m_users.begin(), m_users.end());
    for (BaseControlBody* body : users)
        body->BitmapChanged();
}

BasicArray<PaletteEntry> BaseBitmap::GetPalette()
{
    ObjectLock guard(*this);
    return m_info.palette;
}

void BaseBitmap::SetPalette(const PaletteEntry* entries, uint32_t first, uint32_t count)
{
    ObjectLock guard(*this);
    if (!entries)
        return;
    // The palette never grows: 10 entries from index 250 into a palette of 256 set the last 6 and
    // drop the rest.
    for (uint32_t i = 0; i < count && size_t(first) + i < m_info.palette.size(); ++i)
        m_info.palette[first + i] = entries[i];
}

int64_t BaseBitmap::GetPixel(Point point)
{
    ObjectLock guard(*this);
    // Failure is -1, which the 64-bit result keeps apart from a 32-bit pixel with all bits set. A
    // NaN coordinate fails this test as well.
    if (!(point.x >= 0 && point.x < m_info.width && point.y >= 0 && point.y < m_info.height))
        return -1;
    if (!(m_info.flags & kBitmapReadable) || !Lock(kBitmapLockRead))
        return -1;
    auto column = uint32_t(point.x);
    auto row = uint32_t(point.y);
    const uint8_t* line = m_info.pixels + int64_t(row) * m_info.pitch;
    int64_t value = -1;
    // Below 8 bits the leftmost pixel sits in the highest bits: at 1 bit, column 10 is in byte 1,
    // shifted down by 5. Above 8 bits the lowest byte comes first.
    switch (BitsPerPixel(m_info.format)) {
    case 1:
        value = (line[column / 8] >> (7 - column % 8)) & 1;
        break;
    case 2:
        value = (line[column / 4] >> (6 - 2 * (column % 4))) & 3;
        break;
    case 4:
        value = column % 2 ? line[column / 2] & 0x0F : line[column / 2] >> 4;
        break;
    case 8:
        value = line[column];
        break;
    case 16:
        value = line[2 * column] | line[2 * column + 1] << 8;
        break;
    case 24:
        value = line[3 * column] | line[3 * column + 1] << 8 | line[3 * column + 2] << 16;
        break;
    case 32: {
        const uint8_t* p = line + 4 * size_t(column);
        // Without the casts, a top byte of 128 or more would reach the sign bit of an int and
        // could make the result negative.
        value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        break;
    }
    default:
        break;
    }
    Unlock();
    return value;
}

void BaseBitmap::AddUser(BaseControlBody* body)
{
    ObjectLock guard(*this);
    // A body added twice is listed twice and RemoveUser takes out one entry, so the calls must be
    // paired.
    if (body)
        m_users.push_back(body);
}

void BaseBitmap::RemoveUser(BaseControlBody* body)
{
    ObjectLock guard(*this);
    auto found = std::find(m_users.begin(), m_users.end(), body);
    if (found != m_users.end())
        m_users.erase(found);
}

bool BaseNoDisplayBitmap::Create(uint32_t flags, Size size, uint32_t format, const Colour& key)
{
    // A width of 10.5 gets 11 columns, so a query at x = 10.2 still falls on memory the bitmap
    // owns.
    Size capacity { std::ceil(size.width), std::ceil(size.height) };
    return Allocate(flags, size, capacity, format, key);
}

} // namespace KOLVO
