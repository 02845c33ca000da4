#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>

namespace KOLVO {

// The error manager handed to the JPEG library. A fatal error never ends the
// program: it unwinds to the innermost Guard, which answers false. Warnings
// and trace messages are dropped. Lives on the decoding code's stack.
class JErrorManager {
public:
    JErrorManager();
    virtual ~JErrorManager() = default;
    JErrorManager(const JErrorManager&) = delete;
    JErrorManager& operator=(const JErrorManager&) = delete;

    virtual void ErrorExit();
    virtual void EmitMessage(int level);
    virtual void OutputMessage();
    virtual void FormatMessage(char* buffer);
    virtual void ResetErrorManager();

    jpeg_error_mgr* Get() { return &m_bridge.manager; }
    // The library's text for the last fatal error; empty before one.
    const char* Message() const { return m_message; }

    // Runs one call into the library. The call must own nothing that needs
    // destroying: a fatal error leaves it without unwinding its frame.
    template<class Call>
    bool Guard(Call&& call)
    {
        if (setjmp(m_landing))
            return false;
        call();
        return true;
    }

private:
    struct Bridge {
        jpeg_error_mgr manager;
        JErrorManager* self;
    };
    static JErrorManager& From(j_common_ptr info);

    Bridge m_bridge;
    std::jmp_buf m_landing;
    char m_message[JMSG_LENGTH_MAX] {};
};

// The source manager handed to the JPEG library. Lives on the decoding
// code's stack.
class JSourceManager {
public:
    JSourceManager();
    virtual ~JSourceManager() = default;
    JSourceManager(const JSourceManager&) = delete;
    JSourceManager& operator=(const JSourceManager&) = delete;

    virtual void InitSource() = 0;
    virtual bool FillInputBuffer() = 0;
    // Called only for a count above 0.
    virtual void SkipInputData(long count) = 0;
    virtual bool ResyncToRestart(j_decompress_ptr info, int desired);
    virtual void TermSource() = 0;

    jpeg_source_mgr* Get() { return &m_bridge.manager; }

private:
    struct Bridge {
        jpeg_source_mgr manager;
        JSourceManager* self;
    };
    static JSourceManager& From(j_decompress_ptr info);

    Bridge m_bridge;
};

// Feeds the library a block of memory that holds the whole file; it never
// has more, so a file that ends early stops the library as if suspended.
// Borrows the block.
class MemSourceManager : public JSourceManager {
public:
    MemSourceManager(const uint8_t* bytes, size_t count);

    void InitSource() override;
    bool FillInputBuffer() override;
    void SkipInputData(long count) override;
    void TermSource() override;

private:
    const uint8_t* m_bytes;
    size_t m_count;
};

// The base of the wrappers of the library's codec objects.
class JCommon {
public:
    virtual ~JCommon() = default;
    virtual j_common_ptr Common() = 0;
};

// Owns one decompression object, pointed at the given error and source
// managers, which must outlive it. Lives on the decoding code's stack.
class JDecompress : public JCommon {
public:
    JDecompress(JSourceManager& source, JErrorManager& errors, void* clientData = nullptr);
    ~JDecompress() override;
    JDecompress(const JDecompress&) = delete;
    JDecompress& operator=(const JDecompress&) = delete;

    // False when the library could not make the object.
    bool IsCreated() const { return m_created; }
    j_common_ptr Common() override { return reinterpret_cast<j_common_ptr>(&m_info); }
    j_decompress_ptr Get() { return &m_info; }

private:
    jpeg_decompress_struct m_info {};
    bool m_created { false };
};

} // namespace KOLVO
