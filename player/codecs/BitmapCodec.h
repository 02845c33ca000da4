#pragma once

#include "codecs/BitmapInfo.h"
#include "codecs/BitmapStream.h"
#include "core/Colour.h"
#include "core/Containers.h"
#include "core/ObjectFactory.h"
#include "core/RefPointer.h"
#include "core/String.h"

#include <cstdint>
#include <string>

namespace KOLVO {

// Larger images are refused at the header, whatever their file says.
constexpr uint32_t kMaxImageDimension = 16384;

// Reads one image stream: tells its size and pixel format from the header and
// decodes its pixels into any target, converting to the target's format.
// Made per image load by the codec factory and released once the bitmap is
// made; holds the stream it reads, the decoded palette and the header.
class BitmapCodec : public virtual Object {
public:
    // What the file header tells. Codecs derive their own with the fields of
    // their format. Held by the codec that read it and by whoever asked.
    class Header : public virtual Object {
    public:
        float width { 1 };
        float height { 1 };
        // Pixel format code of the image; bit 31 set for palette images.
        uint32_t format { 0 };
    };

    // A request to the codec factory for the codec that reads a stream.
    class LoadArgs : public ObjectFactoryArgs {
    public:
        uint32_t flags { 0 };
        RefPointer<BitmapStream> stream;
        // Carried along for the caller; no codec reads it.
        Colour colour { 0, 0, 0, 1 };
        // Filled by the factory when no codec reads the stream: why the first
        // codec that took it for its own kind refused it.
        String refusal;
    };

    // A request to the codec factory for a codec that writes a stream.
    class SaveArgs : public ObjectFactoryArgs {
    public:
        RefPointer<BitmapStream> stream;
    };

    // Stores the stream and forgets any header read before; always true.
    virtual bool Attach(BitmapStream* stream);
    // Reads and checks the file header; empty when the stream is not an image
    // this codec reads. The header is kept for the following calls.
    virtual RefPointer<Header> ReadHeader() = 0;
    // Decodes the whole image into the target, converting to its format, with
    // pixels of the key colour made transparent in targets with alpha. For
    // palette targets the palette is copied too.
    virtual bool Decode(BitmapInfo& target, const Colour* key) = 0;
    // Writes the image the source describes to the stream.
    virtual bool Encode(const BitmapInfo& source);

    // Why the last ReadHeader or Decode refused a stream this codec took for
    // its own kind ("its bit fields name no pixel format"); empty when it
    // did not take it or nothing was refused.
    const String& Refusal() const { return m_refusal; }

    BitmapStream* GetStream() const { return m_stream.Get(); }
    const RefPointer<Header>& GetHeader() const { return m_header; }
    // The palette of a palette image, once its header is read.
    const BasicArray<PaletteEntry>& GetPalette() const { return m_palette; }

protected:
    // Whether the target has what a decode needs and room for the image.
    static bool TargetTakes(const BitmapInfo& target, uint32_t width, uint32_t height);
    // Copies the palette into a palette target, padded to the target's size.
    void CopyPaletteTo(BitmapInfo& target) const;
    // Notes why a stream of this codec's kind is refused (UTF-8); answers
    // false.
    bool Refuse(const std::string& reason);

    RefPointer<BitmapStream> m_stream;
    BasicArray<PaletteEntry> m_palette;
    RefPointer<Header> m_header;
    String m_refusal;
};

} // namespace KOLVO
