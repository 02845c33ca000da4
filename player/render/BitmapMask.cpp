/*
 * Loads run-length encoded 8-bit BMP files and answers pixel queries straight from the compressed
 * bytes. Load checks the header through Refusal, then LoadBytes checks the whole file and keeps
 * only the data from the pixel offset on, which GetPixel decodes afresh for each query. The
 * factory maps path text to live masks without owning them, so a mask takes itself out of the map
 * through Forget when its last reference goes.
 */
#include "render/BitmapMask.h"

#include "core/ErrorReporting.h"
#include "storage/File.h"
#include "storage/SaveFile.h"

#include <cmath>
#include <cstdlib>

namespace KOLVO {

namespace {

constexpr uint64_t kErrorMaskFile = MakeErrorCode(8, 7, 20, 1);
constexpr size_t kHeaderBytes = 58;

uint32_t Word(const uint8_t* p)
{
    // Assembles the little-endian value byte by byte, so neither alignment nor the host's byte
    // order matters.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Half(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

String BitmapMask::Refusal(const uint8_t* bytes, size_t count)
{
    if (!bytes || count < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return String(u"it is no BMP file");
    if (count < kHeaderBytes)
        return String(u"the file ends inside its header");
    if (Word(bytes + 2) != count)
        return String(u"its header gives another size than the file's");
    if (Word(bytes + 14) != 40)
        return String(u"its information header is not of 40 bytes");
    if (Half(bytes + 26) != 1 || Half(bytes + 28) != 8 || Word(bytes + 30) != 1)
        return String(u"it is no 8-bit run-length encoded picture");
    if (Word(bytes + 18) == 0 || Word(bytes + 22) == 0)
        return String(u"it has no pixels");
    if (Word(bytes + 10) > count)
        return String(u"its pixel data would begin past its end");
    return String();
}

bool BitmapMask::LoadBytes(const uint8_t* bytes, size_t count)
{
    if (!Refusal(bytes, count).IsEmpty())
        return false;
    uint32_t offset = Word(bytes + 10);
    auto width = int64_t(int32_t(Word(bytes + 18)));
    auto height = int64_t(int32_t(Word(bytes + 22)));
    // The absolute value is taken in 64 bits because the lowest 32-bit integer has no positive
    // 32-bit counterpart.
    m_width = uint32_t(std::llabs(width));
    m_height = uint32_t(std::llabs(height));
    m_data.assign(bytes + offset, bytes + count);
    return true;
}

bool BitmapMask::Load(const Path& path, String* reason)
{
    RefPointer<File> file = path.OpenFile(kOpenRead | kOpenShareRead, false);
    String why(u"it cannot be opened");
    if (file) {
        uint64_t size = file->GetSize();
        // The header is checked before the whole file is read.
        uint8_t header[kHeaderBytes] = {};
        size_t have = size < kHeaderBytes ? size_t(size) : kHeaderBytes;
        // The reason is set before each step that can fail, so whichever step stops the load
        // leaves its own message.
        why = u"it cannot be read";
        if (size > 0x7FFFFFFF)
            why = u"it is far too large for a mask";
        else if (file->ReadAt(0, have, header, nullptr)) {
            // With a full header in hand, the file's real size is passed although only the header
            // was read: Refusal compares it with the size field and reads nothing beyond the
            // header.
            why = Refusal(header, have < kHeaderBytes ? have : size_t(size));
            if (why.IsEmpty()) {
                std::vector<uint8_t> bytes(static_cast<size_t>(size));
                why = u"it cannot be read";
                if (file->ReadAt(0, size, bytes.data(), nullptr) && LoadBytes(bytes.data(), bytes.size()))
                    why = String();
            }
        }
    }
    if (!why.IsEmpty()) {
        if (reason)
            *reason = why;
        ReportError(kErrorMaskFile, String(u"the selection mask ") + DisplayName(path) + u" cannot be read: " + why);
        return false;
    }
    m_pathText = path.FullText(true);
    return true;
}

uint8_t BitmapMask::GetPixel(Point point) const
{
    // Written as a negated range test so that a NaN coordinate also gives 0.
    if (!(point.x >= 0 && point.x < float(m_width) && point.y >= 0 && point.y < float(m_height)))
        return 0;
    auto x = int64_t(point.x);
    auto y = int64_t(point.y);
    // The first encoded row is the bottom one.
    int64_t row = int64_t(m_height) - 1;
    int64_t column = 0;
    size_t at = 0;
    size_t size = m_data.size();
    while (at + 1 < size) {
        uint8_t count = m_data[at];
        uint8_t value = m_data[at + 1];
        at += 2;
        if (count > 0) {
            // With the pairs (5, 7) and (3, 9) at the start of row y, columns 0 to 4 are 7 and 5
            // to 7 are 9, so x = 6 returns 9. Runs on other rows only move column.
            if (row == y) {
                if (x < column)
                    return 0;
                if (x < column + count)
                    return value;
            }
            column += count;
            continue;
        }
        switch (value) {
        case 0: // end of row
            if (row == y)
                return 0;
            --row;
            column = 0;
            break;
        case 1: // end of bitmap
            return 0;
        case 2: { // move right and up
            if (at + 1 >= size)
                return 0;
            // From row 5, a jump with dy 2 lands on row 3. It ends the search if it leaves or
            // passes over row y, or lands on y to the right of x.
            int64_t dx = m_data[at], dy = m_data[at + 1];
            at += 2;
            // Pixels the jump passes over are 0.
            if (dy > 0 && row == y)
                return 0;
            if (row - dy < y)
                return 0;
            if (row - dy == y && x < column + dx)
                return 0;
            row -= dy;
            column += dx;
            break;
        }
        default: { // literal bytes, padded to an even count
            size_t literal = value;
            // The bound check covers data cut off inside a literal run.
            if (row == y && x >= column && x < column + int64_t(literal))
                return at + size_t(x - column) < size ? m_data[at + size_t(x - column)] : 0;
            if (row == y && x < column)
                return 0;
            column += int64_t(literal);
            // Three literal bytes take up four in the data; skipping the padding keeps the next
            // pair aligned.
            at += literal + (literal & 1);
            break;
        }
        }
        if (row < y)
            return 0;
    }
    return 0;
}

void BitmapMask::SetCache(BitmapMaskFactory* factory, const String& key)
{
    m_factory = factory;
    // Must be the very key the mask is mapped under, since FinalRelease looks it up by this text.
    m_pathText = key;
}

void BitmapMask::FinalRelease()
{
    if (m_factory) {
        // The local reference keeps the factory alive until Forget returns.
        RefPointer<BitmapMaskFactory> factory = std::move(m_factory);
        factory->Forget(m_pathText, this);
    }
}

BitmapMask* BitmapMaskFactory::CreateInstance(ObjectFactoryArgs* args)
{
    auto* load = dynamic_cast<BitmapMask::LoadArgs*>(args);
    if (!load)
        return nullptr;
    // The map ignores case, so paths differing only in case share one mask.
    String key = load->path.FullText(true);
    auto found = m_masks.find(key);
    if (found != m_masks.end())
        return found->second;
    // Handed back with a count of 0, as every factory does.
    auto* mask = new BitmapMask;
    mask->ShareLockOf(this);
    if (!mask->Load(load->path)) {
        // Taking and dropping a reference disposes of the failed mask. It has no factory yet, so
        // FinalRelease leaves the map alone, and a later request tries the file again.
        RefPointer<Object> discard(mask);
        return nullptr;
    }
    mask->SetCache(this, key);
    m_masks.emplace(key, mask);
    return mask;
}

void BitmapMaskFactory::Forget(const String& key, BitmapMask* mask)
{
    ObjectLock guard(*this);
    auto found = m_masks.find(key);
    // The pointer is compared as well, so a different mask stored under the same key stays in the
    // map.
    if (found != m_masks.end() && found->second == mask)
        m_masks.erase(found);
}

} // namespace KOLVO
