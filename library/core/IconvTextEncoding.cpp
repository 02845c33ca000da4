// Code page conversions through iconv.
#include "core/Platform.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <string>
#include <vector>

namespace KOLVO::Platform {

namespace {

// A code page without a case of its own gets a name built from its number, so 1252 becomes
// "CP1252". Whether iconv knows that name shows only when a converter is opened.
std::string IconvName(uint32_t codePage)
{
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 20127:
        return "ASCII";
    case 28591:
        return "ISO-8859-1";
    default:
        return "CP" + std::to_string(codePage);
    }
}

// One converter per direction and code page per thread; iconv_open is costly.
struct ConverterCache {
    std::map<std::pair<uint32_t, bool>, iconv_t> converters;
    // Runs when the thread ends. A failed open is stored as iconv_t(-1), which leaves nothing to
    // close.
    ~ConverterCache()
    {
        for (auto& entry : converters)
            if (entry.second != iconv_t(-1))
                iconv_close(entry.second);
    }
};

iconv_t Converter(uint32_t codePage, bool toWide)
{
    // An iconv_t carries conversion state between calls, so two threads must not use one at the
    // same time; thread_local gives each thread its own set.
    thread_local ConverterCache holder;
    auto& cache = holder.converters;
    auto key = std::make_pair(codePage, toWide);
    auto found = cache.find(key);
    if (found != cache.end()) {
        // A reused converter may still hold state from an earlier conversion; the call with null
        // buffers returns it to its initial state.
        iconv(found->second, nullptr, nullptr, nullptr, nullptr);
        return found->second;
    }
    std::string name = IconvName(codePage);
    // Naming the byte order keeps byte order marks out of the conversion. Callers pass char16_t
    // memory as raw bytes, which relies on a little-endian host.
    iconv_t cd = toWide ? iconv_open("UTF-16LE", name.c_str()) : iconv_open(name.c_str(), "UTF-16LE");
    cache.emplace(key, cd);
    return cd;
}

} // namespace

uint32_t SystemCodePage()
{
    return 1252;
}

ByteString EncodeCodePage(const char16_t* text, uint32_t count, uint32_t codePage)
{
    iconv_t cd = Converter(codePage, false);
    std::string out;
    if (cd == iconv_t(-1)) {
        // Without a converter, units below 0x100 keep their value as one byte: U+00E9 becomes
        // 0xE9, while U+20AC does not fit and becomes '?'.
        out.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            out.push_back(text[i] < 0x100 ? char(text[i]) : '?');
        return ByteString(out);
    }
    std::vector<char> input(reinterpret_cast<const char*>(text), reinterpret_cast<const char*>(text + count));
    char* in = input.data();
    size_t inLeft = input.size();
    // A first guess, 28 bytes for 3 units; the loop doubles it when iconv reports E2BIG.
    out.resize(size_t(count) * 4 + 16);
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        if (r != size_t(-1))
            break;
        if (errno == E2BIG) {
            // Resizing may move the buffer, so the write position is carried over as an offset.
            size_t used = size_t(outPtr - out.data());
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
        } else {
            // An unmappable or broken unit becomes '?', as the original's default character.
            if (outLeft < 1) {
                size_t used = size_t(outPtr - out.data());
                out.resize(out.size() * 2);
                outPtr = out.data() + used;
                outLeft = out.size() - used;
            }
            *outPtr++ = '?';
            --outLeft;
            // iconv stops at the start of the unit it could not convert; stepping over those two
            // bytes lets the loop go on with the rest.
            size_t skip = inLeft >= 2 ? 2 : inLeft;
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    out.resize(size_t(outPtr - out.data()));
    return ByteString(out);
}

String DecodeCodePage(const char* bytes, uint32_t count, uint32_t codePage)
{
    iconv_t cd = Converter(codePage, true);
    if (cd == iconv_t(-1)) {
        // With no converter, each byte becomes the unit of the same value, so the result has
        // exactly count units.
        String result;
        result.Resize(count);
        char16_t* out = result.MutableText();
        for (uint32_t i = 0; i < count; ++i)
            out[i] = char16_t(static_cast<unsigned char>(bytes[i]));
        return result;
    }
    std::vector<char> input(bytes, bytes + count);
    char* in = input.data();
    size_t inLeft = input.size();
    // 10 bytes start with room for 18 units. outLeft counts bytes, here 36, hence the factor 2
    // here and in grow.
    std::vector<char16_t> out(size_t(count) + 8);
    char* outPtr = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * 2;
    auto grow = [&] {
        size_t used = size_t(outPtr - reinterpret_cast<char*>(out.data()));
        out.resize(out.size() * 2);
        outPtr = reinterpret_cast<char*>(out.data()) + used;
        outLeft = out.size() * 2 - used;
    };
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        if (r != size_t(-1))
            break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // EINVAL means the input ends inside a character: a final E2 82 yields one U+FFFD for both
        // bytes. In other code pages such a tail is handled byte by byte below.
        if (errno == EINVAL && codePage == 65001) {
            // A truncated sequence at the end.
            if (outLeft < 2)
                grow();
            char16_t bad = 0xFFFD;
            std::memcpy(outPtr, &bad, 2);
            outPtr += 2;
            outLeft -= 2;
            break;
        }
        if (outLeft < 2)
            grow();
        // A byte without a mapping keeps its value, as Windows does for the
        // holes of its single-byte pages; broken UTF-8 becomes U+FFFD.
        char16_t unit = codePage == 65001 ? char16_t(0xFFFD) : char16_t(static_cast<unsigned char>(*in));
        std::memcpy(outPtr, &unit, 2);
        outPtr += 2;
        outLeft -= 2;
        // Only one byte is dropped, so in the broken UTF-8 sequence E2 28 the first byte becomes
        // U+FFFD and the second still decodes as '('.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    size_t units = size_t(outPtr - reinterpret_cast<char*>(out.data())) / 2;
    return String(out.data(), uint32_t(units));
}

} // namespace KOLVO::Platform
