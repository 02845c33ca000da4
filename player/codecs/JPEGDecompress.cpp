/*
 * Connects the C callbacks of the JPEG library to virtual methods. Each library struct sits in a
 * Bridge beside a pointer to its C++ object, which From recovers inside the callbacks. The memory
 * source hands over its block in one piece, and JDecompress ties both managers to a decompression
 * object.
 */
#include "codecs/JPEGDecompress.h"

#include <cstring>

namespace KOLVO {

JErrorManager::JErrorManager()
{
    // Fills in the whole table, so it has to run before the handlers below replace its entries.
    jpeg_std_error(&m_bridge.manager);
    m_bridge.self = this;
    m_bridge.manager.error_exit = [](j_common_ptr info) { From(info).ErrorExit(); };
    m_bridge.manager.emit_message = [](j_common_ptr info, int level) { From(info).EmitMessage(level); };
    m_bridge.manager.output_message = [](j_common_ptr info) { From(info).OutputMessage(); };
    m_bridge.manager.format_message = [](j_common_ptr info, char* buffer) { From(info).FormatMessage(buffer); };
    m_bridge.manager.reset_error_mgr = [](j_common_ptr info) { From(info).ResetErrorManager(); };
}

JErrorManager& JErrorManager::From(j_common_ptr info)
{
    // The cast holds only while manager is the first member of Bridge.
    return *reinterpret_cast<Bridge*>(info->err)->self;
}

void JErrorManager::ErrorExit()
{
    // The library's own wording, for the reason a picture is refused.
    jpeg_error_mgr standard;
    // A second, standard manager formats the text, because this object's own FormatMessage yields
    // an empty string.
    jpeg_std_error(&standard);
    standard.msg_code = m_bridge.manager.msg_code;
    std::memcpy(&standard.msg_parm, &m_bridge.manager.msg_parm, sizeof standard.msg_parm);
    jpeg_common_struct common {};
    common.err = &standard;
    standard.format_message(&common, m_message);
    // The library relies on error_exit not returning.
    std::longjmp(m_landing, 1);
}

void JErrorManager::EmitMessage(int)
{
}

void JErrorManager::OutputMessage()
{
}

void JErrorManager::FormatMessage(char* buffer)
{
    if (buffer)
        buffer[0] = '\0';
}

void JErrorManager::ResetErrorManager()
{
}

JSourceManager::JSourceManager()
{
    std::memset(&m_bridge.manager, 0, sizeof m_bridge.manager);
    m_bridge.self = this;
    m_bridge.manager.init_source = [](j_decompress_ptr info) { From(info).InitSource(); };
    m_bridge.manager.fill_input_buffer
        = [](j_decompress_ptr info) -> boolean { return From(info).FillInputBuffer() ? TRUE : FALSE; };
    m_bridge.manager.skip_input_data = [](j_decompress_ptr info, long count) {
        if (count > 0)
            From(info).SkipInputData(count);
    };
    m_bridge.manager.resync_to_restart = [](j_decompress_ptr info, int desired) -> boolean {
        return From(info).ResyncToRestart(info, desired) ? TRUE : FALSE;
    };
    m_bridge.manager.term_source = [](j_decompress_ptr info) { From(info).TermSource(); };
}

JSourceManager& JSourceManager::From(j_decompress_ptr info)
{
    return *reinterpret_cast<Bridge*>(info->src)->self;
}

bool JSourceManager::ResyncToRestart(j_decompress_ptr info, int desired)
{
    return jpeg_resync_to_restart(info, desired) != FALSE;
}

MemSourceManager::MemSourceManager(const uint8_t* bytes, size_t count)
    : m_bytes(bytes)
    , m_count(count)
{
}

void MemSourceManager::InitSource()
{
    Get()->next_input_byte = m_bytes;
    Get()->bytes_in_buffer = m_count;
}

bool MemSourceManager::FillInputBuffer()
{
    // Asks the library to suspend: header reading then reports it and row reading answers 0 rows,
    // which the decoder tests for.
    return false;
}

void MemSourceManager::SkipInputData(long count)
{
    // A skip past the end is cut: with 10 bytes left, a skip of 50 leaves 0.
    size_t skip = size_t(count) < Get()->bytes_in_buffer ? size_t(count) : Get()->bytes_in_buffer;
    Get()->next_input_byte += skip;
    Get()->bytes_in_buffer -= skip;
}

void MemSourceManager::TermSource()
{
}

JDecompress::JDecompress(JSourceManager& source, JErrorManager& errors, void* clientData)
{
    // Set before creation, which may already report an error through it.
    m_info.err = errors.Get();
    // The library checks the structure size against its own build.
    m_created = errors.Guard([&] { jpeg_CreateDecompress(&m_info, JPEG_LIB_VERSION, sizeof m_info); });
    if (!m_created)
        return;
    // Set after creation, which zeroes the structure's other fields.
    m_info.src = source.Get();
    if (clientData)
        m_info.client_data = clientData;
}

JDecompress::~JDecompress()
{
    if (m_created)
        jpeg_destroy(Common());
}

} // namespace KOLVO
